#!/usr/bin/env bash
# Installs the Debian packages the build needs when any is missing: with
# --check also the headless suite's test library (make check), with --test
# everything every test needs (make test), with --web or --windows what
# those builds need. Uses sudo when not root.
set -euo pipefail
packages=(cmake make g++ pkg-config gzip libsdl2-dev console-setup-linux dpkg-dev file)
# The browser build (--web) and its tests in a headless browser.
web_packages=(emscripten nodejs chromium)
# The browser tests' other two engines: Firefox ESR, and WebKitGTK's
# MiniBrowser with its WebDriver (on Xvfb).
engine_packages=(firefox-esr webkit2gtk-driver libwebkit2gtk-4.1-0)
# Debian's npm, unless a Node.js that carries its own is installed.
command -v npm >/dev/null 2>&1 || web_packages+=(npm)
if [ "${1:-}" = "--web" ]; then
  packages+=("${web_packages[@]}")
fi
if [ "${1:-}" = "--check" ]; then
  packages+=(googletest libgtest-dev)
fi
if [ "${1:-}" = "--test" ]; then
  packages+=(googletest libgtest-dev libbenchmark-dev xvfb xdotool imagemagick x11-utils openbox lintian appstream desktop-file-utils man-db bsdextrautils clang libclang-rt-14-dev python3)
  # The Nu HTML Checker, which the browser tests run on the page, is Java;
  # the page printed is read with poppler's tools.
  packages+=(default-jre-headless poppler-utils)
  # The WebAssembly suite and the browser's tests: the compiler, Node and Chromium.
  packages+=("${web_packages[@]}" "${engine_packages[@]}")
fi
# The Windows build with its Installer package, and Wine to test them.
case "${1:-}" in
  --windows) packages+=(g++-mingw-w64-x86-64-posix googletest wixl msitools python3) ;;
  --test) packages+=(g++-mingw-w64-x86-64-posix wixl msitools wine64 wine unzip) ;;
esac
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
echo "Installing: ${missing[*]}"
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
