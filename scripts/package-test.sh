#!/usr/bin/env bash
# Builds the Debian package, installs it, starts the installed program under
# Xvfb and leaves it with Alt-X; then removes the package again.
# Usage: package-test.sh [build-dir]
set -euo pipefail
build=${1:-build}
cd "$(dirname "$0")/.."
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"

(cd "$build" && cpack -G DEB >/dev/null)
deb=$(ls -t "$build"/kalvero_*.deb | head -n1)
echo "package: $deb"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get install -y -qq "./$deb" >/dev/null
trap '$sudo apt-get remove -y -qq kalvero >/dev/null || true' EXIT

for f in /usr/bin/kalvero /usr/share/applications/kalvero.desktop /usr/share/icons/hicolor/scalable/apps/kalvero.svg; do
  [ -e "$f" ] || { echo "FAIL: $f not installed"; exit 1; }
done

work=$(mktemp -d)
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
xvfb=$!
trap 'kill $xvfb 2>/dev/null; rm -rf "$work"; $sudo apt-get remove -y -qq kalvero >/dev/null || true' EXIT
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=:$(head -n1 "$work/display")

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
