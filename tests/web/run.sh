#!/usr/bin/env bash
# The browser build's tests: build-web/kalvero.html in Debian's Chromium,
# Firefox ESR and WebKitGTK, driven by the packages pinned in
# tests/web/package-lock.json (none downloads a browser), compared with the
# native headless machine in build/. "run.sh soak [SECONDS]" plays the
# long random session instead (soak.mjs).
set -euo pipefail
cd "$(dirname "$0")"
export PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 PUPPETEER_SKIP_DOWNLOAD=1
# The test runner and drivers from the committed lock file; npm's cache first.
if [ ! -f node_modules/.package-lock.json ] || [ package-lock.json -nt node_modules/.package-lock.json ]; then
  npm ci --prefer-offline --no-audit --no-fund
fi
if [ "${1:-}" = soak ]; then
  shift
  exec node soak.mjs "$@"
fi
exec npx playwright test "$@"
