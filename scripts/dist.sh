#!/usr/bin/env bash
# make dist: everything a release publishes, written anew into dist/: the
# Debian package and its debug symbols, the Windows zip and Installer
# package, the page as kalvero-<version>.html, the web site for a school's
# host as kalvero-<version>-site.zip (and unpacked in dist/site/, which
# scripts/site.sh writes), the release's notes from the
# changelog, and SHA256SUMS over them. The version is the project's
# (CMakeLists.txt): each build must have been made for it, and every file
# is named for it and says it inside.
# Usage: dist.sh [linux-build windows-build web-build] (the Makefile builds them)
set -euo pipefail
cd "$(dirname "$0")/.."
linux=${1:-build} win=${2:-build-win} web=${3:-build-web}
dist=dist
fail() { echo "dist: $*" >&2; exit 1; }

version_of() {
  [ -f "$1/CMakeCache.txt" ] || fail "$1 is not configured (make dist builds it)"
  sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$1/CMakeCache.txt"
}
version=$(version_of "$linux")
[ -n "$version" ] || fail "$linux has no project version"
for build in "$win" "$web"; do
  [ "$(version_of "$build")" = "$version" ] || fail "$build is built for version $(version_of "$build"), $linux for $version"
done
# The changelog's newest entry is this release's.
newest=$(sed -n '1s/^kalvero (\([^)]*\)).*/\1/p' packaging/changelog.in)
[ "$newest" = "$version" ] ||
  fail "packaging/changelog.in's newest entry is for '$newest', the project is at $version: write the release's entry"
if git rev-parse --git-dir >/dev/null 2>&1 && [ -n "$(git status --porcelain --untracked-files=no)" ]; then
  echo "dist: note: the working tree has changes that are not committed; this release is not the commit's"
fi

arch=$(dpkg --print-architecture)
deb=$linux/kalvero_${version}_$arch.deb
ddeb=$linux/kalvero-dbgsym_${version}_$arch.ddeb
zip=$win/kalvero-$version-win64.zip
msi=$win/kalvero-$version-x64.msi
page=$web/kalvero.html
rm -f "$deb" "$ddeb"
bash scripts/deb.sh "$linux" >"$linux/cpack.log" 2>&1 ||
  { cat "$linux/cpack.log"; fail "cpack"; }
for f in "$deb" "$ddeb" "$zip" "$msi" "$page"; do
  [ -f "$f" ] || fail "no $f"
done

# The version inside each file.
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "$deb is version $(dpkg-deb -f "$deb" Version)"
[ "$(dpkg-deb -f "$ddeb" Version)" = "$version" ] || fail "$ddeb is version $(dpkg-deb -f "$ddeb" Version)"
unzip -q "$zip" -d "$tmp/zip"
grep -q "^.*KALVERO $version: " "$tmp/zip/README.txt" || fail "$zip's README.txt is not for version $version"
x86_64-w64-mingw32-windres -i "$tmp/zip/kalvero.exe" -O rc -o "$tmp/resources.rc" 2>/dev/null ||
  fail "the resources of $zip's kalvero.exe cannot be read"
grep -q "VALUE \"ProductVersion\", \"$version\"" "$tmp/resources.rc" || fail "$zip's kalvero.exe is not version $version"
msi_version=$(msiinfo export "$msi" Property | tr -d '\r' | awk -F'\t' '$1 == "ProductVersion" { print $2 }')
[ "$msi_version" = "$version" ] || fail "$msi is version $msi_version"
grep -q "^KALVERO $version: " "$page" || fail "$page is not for version $version"

rm -rf "$dist"
mkdir -p "$dist"
cp "$deb" "$ddeb" "$zip" "$msi" "$dist/"
cp "$page" "$dist/kalvero-$version.html"
bash scripts/site.sh --zip "$dist/kalvero-$version-site.zip" "$web" "$dist/site" || fail "the web site"
# The release's notes: the changelog's newest entry, as its reader writes it.
notes=$dist/kalvero-$version-release-notes.txt
{
  echo "KALVERO $version"
  echo
  awk 'NR > 1 && /^ -- / { exit } NR > 2' packaging/changelog.in | sed -e 's/^  //' -e '${/^$/d}'
} >"$notes"
(cd "$dist" && find . -maxdepth 1 -type f ! -name SHA256SUMS -printf '%P\0' | sort -z | xargs -0 sha256sum -- >SHA256SUMS &&
  sha256sum --quiet -c SHA256SUMS) || fail "SHA256SUMS does not check"
echo "dist: release $version in $dist/:"
(cd "$dist" && ls -l --time-style=+ | tail -n +2 | awk '{ printf "  %10s  %s\n", $5, $NF }')
