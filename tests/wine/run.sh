#!/usr/bin/env bash
# The Windows build's tests, on Debian under Wine: what the zip holds, the
# headless suite cross-compiled, its picture against the Linux build's,
# kalvero.exe in a window on Xvfb, and the Windows Installer package
# installed, upgraded and removed. Wine runs in a fresh prefix of its own
# in the build folder (the package's test in another of its own).
# Usage: tests/wine/run.sh [build-win [linux-build]]
set -euo pipefail
win=$(realpath "${1:-build-win}")
linux=${2:-}
[ -n "$linux" ] && linux=$(realpath "$linux")
here=$(dirname "$(realpath "$0")")
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$win/CMakeCache.txt")
zip=$win/kalvero-$version-win64.zip
msi=$win/kalvero-$version-x64.msi
keep=
fail() {
  echo "FAIL: $*" >&2
  [ -n "${tmp:-}" ] && keep=1 && echo "  the test's folder is kept: $tmp" >&2
  exit 1
}

export WINEPREFIX=$win/wineprefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
echo "Wine: a fresh prefix in $WINEPREFIX"
[ -d "$WINEPREFIX" ] && WINEPREFIX=$WINEPREFIX wineserver -k 2>/dev/null || true
rm -rf "$WINEPREFIX"
wineboot -i >"$win/wineboot.log" 2>&1 || { tail -n 20 "$win/wineboot.log"; fail "wineboot"; }
wineserver -w
# One server for every program below, kept running between them: a program
# started while the last one's server is going away may fail to start.
wineserver -p || fail "the Wine server did not start"
trap 'wineserver -k 2>/dev/null || true' EXIT
tmp=$(mktemp -d "${TMPDIR:-/tmp}/kalvero-wine.XXXXXX")
trap 'wineserver -k 2>/dev/null || true; [ -n "$keep" ] || rm -rf "$tmp"' EXIT

# The zip: the program and its text, the program a window program that
# needs nothing beside it, with its icon and version inside.
[ -f "$zip" ] || fail "no $zip"
unzip -q "$zip" -d "$tmp/zip"
[ "$(cd "$tmp/zip" && ls | sort | tr '\n' ' ')" = "README.txt kalvero.exe " ] ||
  fail "the zip holds: $(cd "$tmp/zip" && ls | tr '\n' ' ')"
exe=$tmp/zip/kalvero.exe
x86_64-w64-mingw32-objdump -p "$exe" >"$tmp/headers"
grep -q 'Subsystem.*(Windows GUI)' "$tmp/headers" || fail "kalvero.exe is not a window program"
# Windows' own libraries only.
system='ADVAPI32|CFGMGR32|GDI32|IMM32|KERNEL32|MSVCRT|OLE32|OLEAUT32|SETUPAPI|SHELL32|USER32|VERSION|WINMM'
own=$(sed -n 's/^\tDLL Name: //p' "$tmp/headers" | tr 'a-z' 'A-Z' | sed 's/\.DLL$//' | grep -vxE "$system" || true)
[ -z "$own" ] || fail "kalvero.exe needs DLLs that Windows lacks: $own"
x86_64-w64-mingw32-windres -i "$exe" -O rc -o "$tmp/resources.rc" 2>/dev/null || fail "the resources of kalvero.exe cannot be read"
grep -q 'RT_GROUP_ICON' "$tmp/resources.rc" || fail "kalvero.exe carries no icon"
grep -q "VALUE \"ProductVersion\", \"$version" "$tmp/resources.rc" || fail "kalvero.exe carries no version $version"
grep -q 'RT_MANIFEST' "$tmp/resources.rc" || fail "kalvero.exe carries no manifest"
grep -q 'VALUE "LegalCopyright", L".*the kalvero developers; licence: MIT"' "$tmp/resources.rc" ||
  fail "kalvero.exe names no copyright and licence: $(grep LegalCopyright "$tmp/resources.rc")"
head -c 3 "$tmp/zip/README.txt" | cmp -s - <(printf '\xef\xbb\xbf') || fail "README.txt has no byte-order mark"
grep -q 'kalvero.exe' "$tmp/zip/README.txt" || fail "README.txt does not say how to start kalvero.exe"
grep -q 'Permission is hereby granted' "$tmp/zip/README.txt" && grep -q 'Copyright (c) .* the kalvero developers' "$tmp/zip/README.txt" ||
  fail "README.txt does not carry the MIT licence's notice"
# Every line in CR LF, the licences' too, for Notepad before Windows 10 1809.
lf_only=$(grep -c $'[^\r]$' "$tmp/zip/README.txt" || true)
[ "$lf_only" = 0 ] || fail "README.txt has $lf_only lines that end in LF alone: $(grep -n -m3 $'[^\r]$' "$tmp/zip/README.txt" | cut -c1-40 | tr '\n' ' ')"
# The notices of what is linked in beside the program: SDL's licence named,
# winpthreads' (mingw-w64's, and Lockless Inc.'s for its header) in full.
grep -q 'SDL 2.32.10' "$tmp/zip/README.txt" && grep -q 'Copyright (c) 2011-2016 mingw-w64 project' "$tmp/zip/README.txt" &&
  grep -q 'Copyright (c) 2010 Lockless Inc.' "$tmp/zip/README.txt" ||
  fail "README.txt lacks SDL's or winpthreads' notices"
# The entries are dated with the release's time (cmake/reproducible.cmake),
# written as UTC, with the modes of a program and a text.
epoch=$(cat "$win/source-date-epoch")
release=$(date -u -d "@$epoch")
want=$(date -u -d "@$epoch" +%Y%m%d.%H%M%S)
want=${want%?}$(( ${want: -1} / 2 * 2 ))   # DOS times count seconds in twos
dates=$(TZ=UTC zipinfo -T "$zip" | awk '$1 ~ /^-/ { print $7 }' | sort -u)
[ "$dates" = "$want" ] || fail "the zip's entries are dated $(echo $dates), the release $want ($release)"
modes=$(zipinfo "$zip" | awk '$1 ~ /^-/ { print $1, $NF }' | tr '\n' ' ')
[ "$modes" = "-rwxr-xr-x kalvero.exe -rw-r--r-- README.txt " ] || fail "the zip's entries are: $modes"
echo "PASS: $zip holds kalvero.exe (window program, system DLLs only, icon, manifest, version $version, licence) and README.txt (CR LF throughout, the licence, SDL's and winpthreads' notices), dated $release"

# The headless suite, built for Windows.
wine "$win/tests/kalvero_tests.exe" --gtest_brief=1 >"$win/tests-wine.log" 2>&1 ||
  { tail -n 60 "$win/tests-wine.log"; fail "the headless suite under Wine"; }
grep -E '^\[  PASSED  \]' "$win/tests-wine.log"
echo "PASS: the headless suite under Wine (log: $win/tests-wine.log)"

# The same session drawn by both builds, pixel for pixel.
if [ -n "$linux" ]; then
  (cd "$tmp" && wine "$win/kalvero_screenshot.exe" windows.png >"$tmp/screenshot.log" 2>&1) ||
    { tail -n 20 "$tmp/screenshot.log"; fail "kalvero_screenshot.exe"; }
  "$linux/kalvero_screenshot" "$tmp/linux.png" >"$tmp/linux-screenshot.log" 2>&1 ||
    { tail -n 20 "$tmp/linux-screenshot.log"; fail "the Linux build's kalvero_screenshot"; }
  convert "$tmp/windows.png" rgb:- | cmp -s - <(convert "$tmp/linux.png" rgb:-) ||
    fail "the Windows build draws the screenshot session otherwise than the Linux build"
  echo "PASS: the Windows build draws the screenshot session pixel for pixel as the Linux build"
fi

# The window, under Wine on Xvfb (the zip's own exe).
bash "$here/window.sh" "$exe" ${linux:+"$linux/kalvero"}

# The Windows Installer package, as an administrator deploys it.
[ -f "$msi" ] || fail "no $msi"
bash "$here/installer.sh" "$msi"
echo "tests/wine/run.sh: every Windows check passed"
