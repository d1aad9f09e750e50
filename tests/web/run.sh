#!/usr/bin/env bash
# The browser build's tests: build-web/kalvero.html, and the web site that
# scripts/site.sh makes of it, in Debian's Chromium, Firefox ESR and
# WebKitGTK, driven by the packages pinned in
# tests/web/package-lock.json (none downloads a browser), compared with the
# native headless machine in build/. "run.sh soak [SECONDS]" plays the
# long random session instead (soak.mjs).
set -euo pipefail
cd "$(dirname "$0")"
bash packages.sh
if [ "${1:-}" = soak ]; then
  shift
  exec node soak.mjs "$@"
fi
exec npx playwright test "$@"
