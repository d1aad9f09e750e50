#!/bin/bash
# The browser build's figures: size, navigation to the splash, idle
# processor use in each waiting place and the line tracing rate in headless
# Chromium (web_figures.mjs); the pace of a traced line with Chromium's
# processor throttled 1, 4, 8 and 16 times (web_pace.mjs); and idle
# processor use in each engine beside a blank page (web_engines.mjs).
# Usage: web_figures.sh [build-web/kalvero.html]
set -eu
root="$(cd "$(dirname "$0")/.." && pwd)"
page=${1:-$root/build-web/kalvero.html}
[ -f "$page" ] || { echo "web_figures: no page at $page (make web)" >&2; exit 1; }
[ -x "$root/build/kalvero_session_screen" ] || { echo "web_figures: no native build in build/ (make build)" >&2; exit 1; }
bash "$root/tests/web/packages.sh"
status=0
node "$root/bench/web_figures.mjs" "$page" || status=1
node "$root/bench/web_pace.mjs" "$page" || status=1
node "$root/bench/web_engines.mjs" "$page" || status=1
exit $status
