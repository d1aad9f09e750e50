#!/usr/bin/env bash
# The browser tests' packages (the test runner, the three drivers and the
# two validators) into tests/web/node_modules, from the committed lock
# file, when they are missing or older than it; npm's cache first. None
# downloads a browser, and the Nu HTML Checker's jar runs on Debian's Java
# (its own install step fetches a runtime only where none is installed).
# Used by run.sh, the page's benches and its screenshot.
set -euo pipefail
cd "$(dirname "$0")"
if [ ! -f node_modules/.package-lock.json ] || [ package-lock.json -nt node_modules/.package-lock.json ]; then
  PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 PUPPETEER_SKIP_DOWNLOAD=1 npm ci --prefer-offline --no-audit --no-fund
fi
