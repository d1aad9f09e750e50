#!/usr/bin/env bash
# Builds the Debian packages and checks them as Debian's tools do (lintian,
# appstreamcli, desktop-file-validate), installs them, looks at what a user
# gets (manual pages, a stripped program with its debug symbols beside it),
# starts the installed program under Xvfb and leaves it with Alt-X; then
# removes the packages again.
# Usage: tests/package/run.sh [build-dir]
set -euo pipefail
build=${1:-build}
cd "$(dirname "$0")/../.."
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
fail() { echo "FAIL: $*"; exit 1; }

work=$(mktemp -d)
cleanup() { rm -rf "$work"; }
trap cleanup EXIT
quiet() { "$@" >"$work/log" 2>&1 || { cat "$work/log"; fail "$*"; }; }

quiet cpack --config "$build/CPackConfig.cmake" -B "$build" -G DEB
deb=$(ls -t "$build"/kalvero_*.deb | head -n1)
ddeb=$(dirname "$deb")/$(basename "$deb" .deb | sed 's/^kalvero_/kalvero-dbgsym_/').ddeb
[ -f "$ddeb" ] || fail "no debug-symbol package beside $deb"
echo "package: $deb, debug symbols: $ddeb"

# lintian: no error and no warning. While the maintainer's address is the
# placeholder, the two tags that say so are expected.
allowed='^$'
case "$(dpkg-deb -f "$deb" Maintainer)" in
  *@localhost\>) allowed='^(bogus-mail-host|bogus-mail-host-in-debian-changelog)$' ;;
esac
lintian --fail-on none "$deb" "$ddeb" >"$work/lintian" 2>"$work/lintian.err" ||
  { cat "$work/lintian.err"; fail "lintian did not run"; }
bad=$(awk '/^[EW]: /{print}' "$work/lintian" | while read -r _ _ tag _; do
  [[ $tag =~ $allowed ]] || echo "$tag"; done)
[ -z "$bad" ] || { cat "$work/lintian"; fail "lintian: $(echo $bad)"; }
echo "lintian: $(grep -c '^[EW]: ' "$work/lintian" || true) expected placeholder tags, nothing else at error or warning level"

# AppStream and the desktop entry, on the package's own tree.
dpkg-deb -x "$deb" "$work/root"
metainfo=$(ls "$work"/root/usr/share/metainfo/*.metainfo.xml)
appstreamcli validate --no-net "$metainfo" >"$work/as" 2>&1 || { cat "$work/as"; fail "appstreamcli validate"; }
appstreamcli validate-tree --no-net "$work/root" >"$work/as" 2>&1 || { cat "$work/as"; fail "appstreamcli validate-tree"; }
desktop-file-validate "$work/root/usr/share/applications/kalvero.desktop" >"$work/dfv" 2>&1 || true
[ ! -s "$work/dfv" ] || { cat "$work/dfv"; fail "desktop-file-validate"; }
grep -q '<project_license>MIT</project_license>' "$metainfo" || fail "the metadata names no MIT licence"
echo "appstream: $(basename "$metainfo") valid, licence MIT; desktop entry valid"
# The program's licence, with its text, and SDL's beside it.
copyright=$work/root/usr/share/doc/kalvero/copyright
awk '/^Files: \*$/{f=1} f&&/^License:/{print; exit}' "$copyright" | grep -qx 'License: Expat' ||
  fail "the copyright file does not give the program's files the Expat licence"
grep -q '^ Permission is hereby granted' "$copyright" && grep -q '^License: Zlib' "$copyright" ||
  fail "the copyright file lacks the Expat licence's text or SDL's zlib licence"

export DEBIAN_FRONTEND=noninteractive
quiet $sudo apt-get install -y -qq "./$deb"
cleanup() { rm -rf "$work"; $sudo apt-get remove -y -qq kalvero kalvero-dbgsym >/dev/null || true; }
quiet $sudo dpkg -i "$ddeb"

for f in /usr/bin/kalvero /usr/share/applications/kalvero.desktop /usr/share/icons/hicolor/scalable/apps/kalvero.svg \
         /usr/share/metainfo/"$(basename "$metainfo")" /usr/share/doc/kalvero/copyright /usr/share/doc/kalvero/changelog.gz; do
  [ -e "$f" ] || fail "$f not installed"
done

# The manual, as man finds and shows it, in English and in Russian.
[ "$(man -w kalvero)" = /usr/share/man/man1/kalvero.1.gz ] || fail "man -w kalvero: $(man -w kalvero)"
[ "$(man -L ru -w kalvero)" = /usr/share/man/ru/man1/kalvero.1.gz ] || fail "man -L ru -w kalvero: $(man -L ru -w kalvero)"
page=$(MANWIDTH=80 man --warnings kalvero 2>"$work/man.err" | col -b)
[ ! -s "$work/man.err" ] || { cat "$work/man.err"; fail "the English manual page has faults"; }
for text in "kalvero - teaching program" "KEYS" "Alt-X" "EXIT STATUS" "255"; do
  grep -qF -- "$text" <<<"$page" || fail "man kalvero does not show '$text'"
done
page=$(MANWIDTH=80 LC_ALL=C.UTF-8 man -L ru kalvero 2>/dev/null | col -b)
for text in "обучающая программа" "КЛАВИШИ" "Alt-X" "КОД ЗАВЕРШЕНИЯ" "255"; do
  grep -qF -- "$text" <<<"$page" || fail "man -L ru kalvero does not show '$text'"
done
echo "manual: man kalvero and man -L ru kalvero show their pages"

# A stripped program, and its debug symbols where the debugger looks for them.
file -b /usr/bin/kalvero | grep -q ', stripped' || fail "/usr/bin/kalvero is not stripped: $(file -b /usr/bin/kalvero)"
id=$(readelf -n /usr/bin/kalvero | awk '/Build ID:/{print $3}')
debug=/usr/lib/debug/.build-id/${id:0:2}/${id:2}.debug
[ -f "$debug" ] || fail "no debug symbols at $debug"
readelf -S "$debug" 2>/dev/null | grep -q '\.debug_info' || fail "$debug has no .debug_info"
echo "binary: stripped; debug symbols in $debug"

source tests/lib/xvfb.bash
trap 'xvfb_stop; cleanup' EXIT
xvfb_start 1024x768 || fail "no X server for the installed program"

/usr/bin/kalvero >"$work/out" 2>"$work/err" &
pid=$!
window=$(timeout 20 xdotool search --sync --name '^KALVERO$' | head -n1)
[ -n "$window" ] || { echo "FAIL: the installed program showed no window"; exit 1; }
sleep 0.5
xdotool key space      # past the opening screen
sleep 2                # its fade
xdotool key alt+x
status=0
timeout 10 tail --pid=$pid -f /dev/null || { echo "FAIL: did not end on Alt-X"; exit 1; }
wait $pid || status=$?
[ "$status" = 1 ] || { echo "FAIL: exit code $status, expected 1"; exit 1; }
[ "$(cat "$work/out")" = "320  200" ] || { echo "FAIL: printed '$(cat "$work/out")'"; exit 1; }
echo "package test: installed, started and left with Alt-X (exit 1)"
