#!/usr/bin/env bash
# The Debian package and its debug-symbol package from a native build:
# BUILD/kalvero_<version>_<arch>.deb and kalvero-dbgsym_<version>_<arch>.ddeb.
# CPack packs them in a UTF-8 locale whatever the caller's: in none (LANG
# unset) it cannot read the files it packs from a folder whose path is not
# ASCII ("Can't lstat"). The packages' bytes do not depend on it.
# Usage: scripts/deb.sh BUILD
set -euo pipefail
build=${1:?usage: scripts/deb.sh BUILD}
LC_ALL=C.UTF-8 cpack --config "$build/CPackConfig.cmake" -B "$build" -G DEB
