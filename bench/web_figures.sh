#!/bin/bash
# The browser build's figures: size, navigation to the splash, idle
# processor use in each waiting place, and the line tracing rate, in
# headless Chromium. Usage: web_figures.sh [build-web/kalvero.html]
set -eu
root="$(cd "$(dirname "$0")/.." && pwd)"
page=${1:-$root/build-web/kalvero.html}
[ -f "$page" ] || { echo "web_figures: no page at $page (make web)" >&2; exit 1; }
[ -d "$root/tests/web/node_modules/playwright" ] ||
  (cd "$root/tests/web" && PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm ci --prefer-offline --no-audit --no-fund)
exec node "$root/bench/web_figures.mjs" "$page"
