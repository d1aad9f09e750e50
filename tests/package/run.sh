#!/usr/bin/env bash
# Builds the Debian packages and checks them as Debian's tools do (lintian,
# pedantic and with its informational tags, appstreamcli,
# desktop-file-validate), installs them with dpkg into a system root of
# the test's own, looks at what a user gets (the files, the menu entry,
# the manual pages as man finds them, a stripped and hardened program with
# its debug symbols beside it), and starts the installed program under
# Xvfb as the menu entry starts it (its main screen, and Alt-X leaving it;
# tests/window/main_screen.sh). The root starts with this machine's dpkg
# database, so that dpkg checks the package's dependencies against what is
# installed here and its files against every other package's; the machine
# itself is never touched, and two runs at once share nothing. Everything
# is in the test's own folder, which a failure keeps and names.
# Usage: tests/package/run.sh [build-dir]
set -euo pipefail
build=${1:-build}
cd "$(dirname "$0")/../.."

work=$(mktemp -d "${TMPDIR:-/tmp}/kalvero-package.XXXXXX")
trap 'rm -rf "$work"' EXIT
fail() {
  echo "FAIL: $*"
  trap - EXIT
  echo "  the test's folder is kept: $work"
  exit 1
}
quiet() { "$@" >"$work/log" 2>&1 || { cat "$work/log"; fail "$*"; }; }

quiet bash scripts/deb.sh "$build"
deb=$(ls -t "$build"/kalvero_*.deb | head -n1)
ddeb=$(dirname "$deb")/$(basename "$deb" .deb | sed 's/^kalvero_/kalvero-dbgsym_/').ddeb
[ -f "$ddeb" ] || fail "no debug-symbol package beside $deb"
echo "package: $deb, debug symbols: $ddeb"

# lintian, pedantic and with its informational tags: nothing at all. While
# the maintainer's address is the placeholder, the two tags that say so are
# expected. A tag that is no fault is overridden in the package, with its
# reason (packaging/kalvero.lintian-overrides).
allowed='^$'
case "$(dpkg-deb -f "$deb" Maintainer)" in
  *@localhost\>) allowed='^(bogus-mail-host|bogus-mail-host-in-debian-changelog)$' ;;
esac
lintian --pedantic -I --fail-on none "$deb" "$ddeb" >"$work/lintian" 2>"$work/lintian.err" ||
  { cat "$work/lintian.err"; fail "lintian did not run"; }
bad=$(awk '/^[A-Z]: /{print}' "$work/lintian" | while read -r _ _ tag _; do
  [[ $tag =~ $allowed ]] || echo "$tag"; done)
[ -z "$bad" ] || { cat "$work/lintian"; fail "lintian: $(echo $bad)"; }
echo "lintian --pedantic -I: $(grep -c '^[A-Z]: ' "$work/lintian" || true) expected placeholder tags, nothing else"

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
# winpthreads, which the Windows build links in beside SDL, with its notices.
awk '/^License: winpthreads$/{f=1} f' "$copyright" | grep -q '^ Copyright (c) 2011-2016 mingw-w64 project' &&
  awk '/^License: winpthreads$/{f=1} f' "$copyright" | grep -q '^ Copyright (c) 2010 Lockless Inc.' ||
  fail "the copyright file lacks winpthreads' notices"

# Installed by dpkg into the test's own root, which holds this machine's
# list of installed packages and their files (no triggers: the machine's
# man-db and desktop caches are not the root's). dpkg takes a .ddeb only
# by its .deb name.
root=$work/root
mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates" "$root/var/lib/dpkg/triggers"
cp /var/lib/dpkg/status "$root/var/lib/dpkg/status"
# (A package that apt removes meanwhile takes its list with it.)
cp /var/lib/dpkg/info/*.list "$root/var/lib/dpkg/info/" 2>/dev/null || true
touch "$root/var/lib/dpkg/available"
cp "$ddeb" "$work/kalvero-dbgsym.deb"
quiet dpkg --root="$root" --log="$work/dpkg.log" -i "$(realpath "$deb")" "$work/kalvero-dbgsym.deb"
for p in kalvero kalvero-dbgsym; do
  [ "$(dpkg-query --root="$root" -W -f='${Status}' "$p")" = "install ok installed" ] || fail "dpkg did not install $p"
done

program=$root/usr/bin/kalvero
for f in /usr/bin/kalvero /usr/share/applications/kalvero.desktop /usr/share/icons/hicolor/scalable/apps/kalvero.svg \
         /usr/share/metainfo/"$(basename "$metainfo")" /usr/share/doc/kalvero/copyright /usr/share/doc/kalvero/changelog.gz; do
  [ -e "$root$f" ] || fail "$f not installed"
  dpkg-query --root="$root" -S "$f" >/dev/null 2>&1 || fail "dpkg does not list $f as the package's"
done

# The menu entry: its command is the installed program on the path, its
# icon the installed one.
desktop=$root/usr/share/applications/kalvero.desktop
command=$(sed -n 's/^Exec=//p' "$desktop" | sed 's/ *%[a-zA-Z]//g')
[ "$(PATH=$root/usr/bin command -v "${command%% *}")" = "$program" ] ||
  fail "the menu entry's command '$command' is not $program on the path"
icon=$(sed -n 's/^Icon=//p' "$desktop")
[ -f "$root/usr/share/icons/hicolor/scalable/apps/$icon.svg" ] || fail "the menu entry's icon '$icon' is not installed"
echo "installed into the test's own root: $(dpkg-query --root="$root" -L kalvero | wc -l) paths; the menu entry runs $command, its icon $icon"

# The manual, as man finds and shows it, in English and in Russian.
export MANPATH=$root/usr/share/man
[ "$(man -w kalvero)" = "$root/usr/share/man/man1/kalvero.1.gz" ] || fail "man -w kalvero: $(man -w kalvero)"
[ "$(man -L ru -w kalvero)" = "$root/usr/share/man/ru/man1/kalvero.1.gz" ] || fail "man -L ru -w kalvero: $(man -L ru -w kalvero)"
# Each page shown in a UTF-8 locale, as a terminal shows it: the English
# page names the program's Russian texts, and in a locale of ASCII alone
# man leaves them out (warning of each letter) and col drops them.
shown_page() { MANWIDTH=80 LC_ALL=C.UTF-8 man "$@" | LC_ALL=C.UTF-8 col -b; }
page=$(shown_page --warnings kalvero 2>"$work/man.err")
[ ! -s "$work/man.err" ] || { cat "$work/man.err"; fail "the English manual page has faults"; }
for text in "kalvero - teaching program" "KEYS" "Alt-X" "EXIT STATUS" "255"; do
  grep -qF -- "$text" <<<"$page" || fail "man kalvero does not show '$text'"
done
page=$(shown_page -L ru kalvero 2>"$work/man-ru.err")
for text in "обучающая программа" "КЛАВИШИ" "Alt-X" "КОД ЗАВЕРШЕНИЯ" "255"; do
  grep -qF -- "$text" <<<"$page" || { cat "$work/man-ru.err"; fail "man -L ru kalvero does not show '$text'"; }
done
unset MANPATH
echo "manual: man kalvero and man -L ru kalvero show their pages"

# A stripped program, and its debug symbols where the debugger looks for them.
file -b "$program" | grep -q ', stripped' || fail "$program is not stripped: $(file -b "$program")"
id=$(readelf -n "$program" | awk '/Build ID:/{print $3}')
debug=$root/usr/lib/debug/.build-id/${id:0:2}/${id:2}.debug
[ -f "$debug" ] || fail "no debug symbols at $debug"
readelf -S "$debug" 2>/dev/null | grep -q '\.debug_info' || fail "$debug has no .debug_info"
[ "$(stat -c %a "$debug")" = 644 ] || fail "$debug has mode $(stat -c %a "$debug"), not 644"
echo "binary: stripped; debug symbols in ${debug#"$root"} (mode 644)"

# Built with Debian's hardening flags (dpkg-buildflags): the stack
# protector's check imported, relocations read-only and bound at start,
# control-flow protection's landing pads in the code; the compiler's
# options, as the debug symbols record them; and fortified calls, which
# lintian's hardening check looks for (above).
# (Each read whole before it is searched: grep -q would end the pipe early.)
grep -q ' __stack_chk_fail@' <<<"$(readelf --dyn-syms -W "$program")" || fail "$program has no stack protector"
grep -q GNU_RELRO <<<"$(readelf -lW "$program")" || fail "$program has no read-only relocations"
grep -q 'FLAGS.*BIND_NOW' <<<"$(readelf -dW "$program")" || fail "$program is not bound at start"
grep -q endbr64 <<<"$(objdump -d --no-show-raw-insn "$program")" || fail "$program has no control-flow protection"
producer=$(readelf --debug-dump=info "$debug" 2>/dev/null | awk '/DW_AT_producer/ { print; exit }' || true)
for option in -fstack-protector-strong -fcf-protection; do
  grep -q -- "$option" <<<"$producer" || fail "the program was not compiled with $option: $producer"
done
# No folder of the build in the debug symbols: the same sources give the
# same package wherever they are built.
! grep -qaF "$PWD" "$debug" || fail "$debug names the source's folder $PWD"
echo "hardening: stack protector, relro and bind-now, CET; no fortifiable call left unchecked (lintian)"

# The installed program, as the menu entry starts it (its command found on
# the path): the main screen, and Alt-X.
printf '#!/bin/sh\nexec %s\n' "$command" >"$work/menu-entry"
chmod +x "$work/menu-entry"
PATH=$root/usr/bin:$PATH bash tests/window/main_screen.sh "$work/menu-entry" >"$work/window.log" 2>&1 ||
  { cat "$work/window.log"; fail "the installed program"; }
grep '^PASS' "$work/window.log"
echo "package test: installed, started from the menu entry's command and left with Alt-X (exit 1)"
