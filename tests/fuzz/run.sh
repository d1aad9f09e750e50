#!/usr/bin/env bash
# Builds the session fuzzer with clang and runs it for SECONDS (default 60)
# on a fresh copy of the seed corpus; exits non-zero when it finds a crash
# or a broken invariant. Everything it writes goes under build-fuzz/fuzzer/
# (or $KALVERO_FUZZ_DIR). Further arguments go to libFuzzer.
#   tests/fuzz/run.sh [SECONDS] [libFuzzer options...]   e.g. -fork=8 for 8 processes
set -euo pipefail
seconds=${1:-60}
[ $# -gt 0 ] && shift
here=$(cd "$(dirname "$0")" && pwd)
out=${KALVERO_FUZZ_DIR:-$here/../../build-fuzz/fuzzer}
cxx=${KALVERO_FUZZ_CXX:-$(command -v clang++ || command -v clang++-14 || true)}
if [ -z "$cxx" ]; then
  echo "tests/fuzz/run.sh: clang++ not found (Debian: apt-get install clang libclang-rt-14-dev)" >&2
  exit 1
fi
# A tree configured from another source folder is made anew: cmake refuses it.
cache=$out/build/CMakeCache.txt
if [ -f "$cache" ] && ! grep -qxF "CMAKE_HOME_DIRECTORY:INTERNAL=$here" "$cache"; then
  rm -rf "$out/build"
fi
cmake -S "$here" -B "$out/build" -DCMAKE_CXX_COMPILER="$cxx" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$out/build" -j "$(nproc)" --target session_fuzzer
rm -rf "$out/corpus"
mkdir -p "$out/corpus" "$out/artifacts"
cp "$here"/corpus/* "$out/corpus/"
# A session is a few hundred steps at most; a run that takes a minute of
# real time is a hang. Leaks are looked for at every input.
"$out/build/session_fuzzer" \
  -max_total_time="$seconds" -max_len=2048 -timeout=60 -rss_limit_mb=4096 \
  -artifact_prefix="$out/artifacts/" -print_final_stats=1 "$@" "$out/corpus"
