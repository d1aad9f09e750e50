#!/usr/bin/env bash
# The web site for a school's own web host, made from a browser build
# (make web): OUT_DIR gets index.html (the one-file page, which links its
# manifest and carries iPadOS's tags for the home screen), the manifest
# (src/platform/web/manifest.webmanifest), the icons drawn at build time
# (WEB_BUILD/site-icons), service-worker.js, the worker of
# src/platform/web/kalvero_worker.js with the version and the SHA-256 of
# every file written into it, and web.config, which gives IIS the
# manifest's type (the host reads it; no browser asks for it, and the
# worker keeps nothing of it). Every address in it is relative: the site
# works from any folder of any static host. make dist calls it with
# --zip; the browser tests make their sites with it.
#
# --version V makes the site as a release V would be, the same files
# saying V, for the update test's next version.
# Usage: site.sh [--version V] [--zip FILE] WEB_BUILD OUT_DIR
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
fail() { echo "site: $*" >&2; exit 1; }
as_version= zip=
while [ $# -gt 2 ]; do
  case "$1" in
    --version) as_version=$2; shift 2 ;;
    --zip) zip=$2; shift 2 ;;
    *) fail "unknown option $1" ;;
  esac
done
[ $# -eq 2 ] || fail "usage: site.sh [--version V] [--zip FILE] WEB_BUILD OUT_DIR"
web=$1 out=$2
page=$web/kalvero.html icons=$web/site-icons web_src=$top/src/platform/web
[ -f "$web/CMakeCache.txt" ] || fail "$web is not configured (make web builds it)"
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$web/CMakeCache.txt")
[ -f "$page" ] || fail "no $page (make web builds it)"
grep -q "^KALVERO $version: " "$page" || fail "$page is not for version $version"
icon_files=(icon-192.png icon-512.png icon-maskable-512.png apple-touch-icon.png)
for f in "${icon_files[@]}"; do
  [ -f "$icons/$f" ] || fail "no $icons/$f (make web draws it)"
done

rm -rf "$out"
mkdir -p "$out"
# The page, as V where asked, with its manifest and the home screen's tags
# before the end of its head.
from=$version
[ -n "$as_version" ] && version=$as_version
awk -v from="KALVERO $from: " -v to="KALVERO $version: " '
  index($0, from) == 1 { $0 = to substr($0, length(from) + 1) }
  /<\/head>/ && !done {
    print "<link rel=\"manifest\" href=\"manifest.webmanifest\">"
    print "<link rel=\"apple-touch-icon\" href=\"apple-touch-icon.png\">"
    print "<meta name=\"theme-color\" content=\"#000000\">"
    print "<meta name=\"mobile-web-app-capable\" content=\"yes\">"
    print "<meta name=\"apple-mobile-web-app-capable\" content=\"yes\">"
    print "<meta name=\"apple-mobile-web-app-status-bar-style\" content=\"black\">"
    print "<meta name=\"apple-mobile-web-app-title\" content=\"KALVERO\">"
    done = 1
  }
  { print }
  END { if (!done) exit 1 }' "$page" >"$out/index.html" || fail "$page has no </head>"
grep -q "^KALVERO $version: " "$out/index.html" || fail "the page in $out does not say version $version"
cp "$web_src/manifest.webmanifest" "$web_src/web.config" "$out/"
for f in "${icon_files[@]}"; do cp "$icons/$f" "$out/"; done

# The worker, which keeps exactly these files, each as it is now. Its
# caches are named by a digest of the files and of the worker itself.
files=(index.html manifest.webmanifest "${icon_files[@]}")
list= all=
for f in "${files[@]}"; do
  sum=$(sha256sum "$out/$f" | cut -d' ' -f1)
  list+="${list:+, }[\"$f\", \"$sum\"]"
  all+=$sum
done
all+=$(sha256sum "$web_src/kalvero_worker.js" | cut -d' ' -f1)
digest=$(printf %s "$all" | sha256sum | cut -c1-12)
sed -e "s/{{{ VERSION }}}/$version/" -e "s/{{{ FILES }}}/[$list]/" -e "s/{{{ DIGEST }}}/$digest/" \
  "$web_src/kalvero_worker.js" >"$out/service-worker.js"
! grep -q '{{{' "$out/service-worker.js" || fail "service-worker.js is not filled in"

# The zip as the same files always make it: in this order, dated with the
# release's time (the build's source-date-epoch, cmake/reproducible.cmake).
if [ -n "$zip" ]; then
  rm -f "$zip"
  epoch=$(cat "$web/source-date-epoch") || fail "$web has no source-date-epoch (configure it again)"
  python3 "$top/tools/reproducible_zip.py" "$zip" "$epoch" "$out" index.html service-worker.js "${files[@]:1}" web.config ||
    fail "cannot write $zip"
fi
