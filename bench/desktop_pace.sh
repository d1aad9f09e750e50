#!/bin/bash
# The pace of a traced line on the desktop: the SDL build under Xvfb, in
# build mode around one charge, rings traced from clicks and timed from the
# X server (desktop_pace.py), against the ring pixels of the same session on
# the native headless machine. With --baseline REV, the program as it was at
# revision REV is built beside it (build-baseline/) and measured in the same
# run. With --laptop, on a 1366x768 screen with a window manager, the
# window in full screen (F11); else in a 1280x960 window.
# Usage: desktop_pace.sh [--baseline REV] [--laptop] [path/to/kalvero]
# KALVERO_PACE_RUNS: sessions of four rings each (default 3). A baseline is
# taken to show whole scales only, as builds did before the picture filled
# the screen; KALVERO_BASELINE_WHOLE_SCALES=0 for a later one.
set -u
top=$(cd "$(dirname "$0")/.." && pwd)
source "$top/bench/lib/desktop_bench.bash"
bench_options "$@"
set -- "${bench_args[@]}"
main_program=$(realpath "${1:-$top/build/kalvero}")
native=$top/build/kalvero_session_screen
runs=${KALVERO_PACE_RUNS:-3}
[ -x "$native" ] || { echo "desktop_pace: no $native (make build)" >&2; exit 1; }
program=$main_program
source "$top/tests/window/lib/common.bash"

build_baseline desktop_pace

# A charge of +9 where the main loop puts the pointer, (320, 200); rings
# from (320 + r, 200), wholly inside the plotting bounds.
radii=(165 140 115 90)
session="k:32 w:1500 k:13 t:9 k:13 x:68 k:13"
"$native" "$work/ring0" "$session" >/dev/null
for i in "${!radii[@]}"; do
  session+=" c:$((320 + radii[i])),200 w:2000"
  "$native" "$work/ring$((i + 1))" "$session" >/dev/null
  # The pixels that turned black: x y, one a line.
  python3 - "$work/ring$i.screen" "$work/ring$((i + 1)).screen" >"$work/pixels$i" <<'PY'
import sys
a, b = open(sys.argv[1], 'rb').read(), open(sys.argv[2], 'rb').read()
for i in range(0, len(b), 3):
    if b[i:i + 3] == b'\0\0\0' and a[i:i + 3] != b'\0\0\0':
        print((i // 3) % 640, (i // 3) // 640)
PY
done

start_display 1400x1100
# measure PROGRAM NAME: "PIXELS RATE" a line, one a ring; the picture's
# size in $work/picture-NAME.
measure() {
  program=$1
  launch
  laptop_full_screen
  past_splash
  echo "${view_w}x${view_h} in a ${win_w}x${win_h} window" >"$work/picture-$2"
  place_charge 9
  enter_build
  for i in "${!radii[@]}"; do
    python3 "$top/bench/desktop_pace.py" $((win_x + view_x)) $((win_y + view_y)) "$view_w" "$view_h" \
      $((320 + radii[i])) 200 "$work/pixels$i" 64 || fail "ring $i"
    sleep 0.3
  done
  kill "$program_pid" 2>/dev/null
  wait "$program_pid" 2>/dev/null
  program_pid=
}

median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
for ((r = 0; r < runs; ++r)); do
  measure "$main_program" now >>"$work/now"
  # A baseline from before the picture filled the screen shows whole
  # scales only; the helpers must look for it there.
  [ -n "$baseline" ] && whole_scales=${KALVERO_BASELINE_WHOLE_SCALES:-1} measure "$baseline" before >>"$work/before"
done
echo "the picture: $(cat "$work/picture-now")${baseline:+ (before: $(cat "$work/picture-before"))}"
rings=$(awk '{ printf "%s%s", sep, $1; sep = ", " } NR == 4 { exit }' "$work/now")
echo "rings of $rings pixels, $runs session(s) of four"
echo "now:    $(awk '{ print $2 }' "$work/now" | median) plotted pixels a second (median; $(awk '{ print $2 }' "$work/now" | sort -n | sed -n '1p;$p' | paste -sd-) )"
[ -n "$baseline" ] &&
  echo "before: $(awk '{ print $2 }' "$work/before" | median) plotted pixels a second (median; $(awk '{ print $2 }' "$work/before" | sort -n | sed -n '1p;$p' | paste -sd-) )"
exit 0
