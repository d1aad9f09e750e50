#!/bin/bash
# The tracer's unpaced step in WebAssembly under Node beside the native
# build, in the same run: both timings alternate, the best of each case is
# kept, and the ratio wasm / native is printed for the lanes each build
# takes (goal: within 2x) and for the two-wide lanes both have. The walked
# pixels' checksums must agree, or the script fails. The WebAssembly build
# is the page's: without vector instructions, so it takes the scalar lanes.
# Usage: wasm_tracer.sh [native-build-dir] [wasm-build-dir]   (default build, build-wasm)
# KALVERO_BENCH_SCALE multiplies the steps (default 0.25), KALVERO_BENCH_RUNS
# sets the alternations (default 3).
set -euo pipefail
cd "$(dirname "$0")/.."
native_dir=${1:-build}
wasm_dir=${2:-build-wasm}
scale=${KALVERO_BENCH_SCALE:-0.25}
runs=${KALVERO_BENCH_RUNS:-3}
jobs=${JOBS:-6}
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}

[ -f "$native_dir/CMakeCache.txt" ] || cmake -S . -B "$native_dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
[ -f "$wasm_dir/CMakeCache.txt" ] || emcmake cmake -S . -B "$wasm_dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$native_dir" -j "$jobs" --target walk_timing >/dev/null
cmake --build "$wasm_dir" -j "$jobs" --target walk_timing >/dev/null

native=$(find "$native_dir" -name walk_timing -type f -perm -u+x | head -n 1)
wasm=$(find "$wasm_dir" -name walk_timing.js -type f | head -n 1)
[ -n "$native" ] && [ -n "$wasm" ] || { echo "wasm_tracer: walk_timing not built" >&2; exit 1; }

results=$(mktemp)
trap 'rm -f "$results"' EXIT
for ((r = 0; r < runs; ++r)); do
  "$native" "$scale" | sed 's/^/native /' >>"$results"
  node --no-experimental-fetch "$wasm" "$scale" | sed 's/^/wasm /' >>"$results"
done

echo "tracer step, best of $runs runs (ns a step; ratio = wasm / native)"
awk '
  # build field lanes widest ns checksum
  {
    key = $1 " " $2 " " $3
    if (!(key in best) || $5 < best[key]) best[key] = $5
    if ($4 == "widest") widest[$1 " " $2] = $3
    sum[$2 " " $3 " " $1] = $6
    if (!($2 in fields)) order[++nfields] = $2
    fields[$2] = 1; lanes[$3] = 1
  }
  END {
    bad = 0
    for (f in fields) for (l in lanes) {
      n = sum[f " " l " native"]; w = sum[f " " l " wasm"]
      if (n != "" && w != "" && n != w) { printf "checksum differs: %s %s native %s wasm %s\n", f, l, n, w; bad = 1 }
    }
    for (i = 1; i <= nfields; ++i) {
      f = order[i]
      nl = widest["native " f]; wl = widest["wasm " f]
      n = best["native " f " " nl]; w = best["wasm " f " " wl]
      ratio = w / n
      printf "%-14s widest: native %-6s %8.2f  wasm %-6s %8.2f  ratio %.2f  %s\n", f, nl, n, wl, w, ratio,
             ratio <= 2 ? "within 2x" : "OVER 2x"
      if (("native " f " sse2") in best && ("wasm " f " sse2") in best)
        printf "%-14s two-wide: native %8.2f  wasm %8.2f  ratio %.2f\n", f, best["native " f " sse2"],
               best["wasm " f " sse2"], best["wasm " f " sse2"] / best["native " f " sse2"]
      printf "%-14s scalar:   native %8.2f  wasm %8.2f  ratio %.2f\n", f, best["native " f " scalar"],
             best["wasm " f " scalar"], best["wasm " f " scalar"] / best["native " f " scalar"]
    }
    if (!bad) print "checksums of the walked pixels agree in every build and lane set"
    exit bad ? 1 : 0
  }' "$results"
