#!/bin/bash
# Processor use of the desktop build while its main loop waits for the
# user, measured from the kernel's accounting over ten seconds in Xvfb.
# Usage: idle_cpu.sh [path/to/kalvero]
set -u

program=${1:-build/kalvero}
seconds=10
work=$(mktemp -d)
xvfb_pid=
program_pid=

cleanup() {
  [ -n "$program_pid" ] && kill "$program_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "idle_cpu: $*" >&2
  exit 1
}

[ -x "$program" ] || fail "no program at $program"

Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 100); do
  [ -s "$work/display" ] && break
  sleep 0.1
done
[ -s "$work/display" ] || fail "Xvfb did not start"
export DISPLAY=:$(head -n1 "$work/display")

"$program" >"$work/stdout" 2>"$work/stderr" &
program_pid=$!
window=$(timeout 20 xdotool search --sync --name '^KALVERO$' | head -n1)
[ -n "$window" ] || fail "no window titled KALVERO appeared"
eval "$(xdotool getwindowgeometry --shell "$window")"
win_x=$X win_y=$Y
xdotool windowfocus "$window" 2>/dev/null

main_screen_shown() {
  import -window root "$work/shot.png" || return 1
  local hex
  hex=$(convert "$work/shot.png" -format "%[hex:u.p{$((win_x + 2)),$((win_y + 2))}]" info:)
  [ "${hex:0:6}" = A2A2A2 ]
}
wait_main_screen() {
  for _ in $(seq "$1"); do
    main_screen_shown && return 0
    sleep 0.25
  done
  return 1
}
# Past the opening screen, which waits for a key and then fades.
if ! wait_main_screen 6; then
  xdotool key space
  wait_main_screen 32 || fail "the main screen did not come up"
fi
sleep 1

# utime + stime, fields 14 and 15; the name in field 2 may hold spaces.
cpu_ticks() {
  local stat
  stat=$(<"/proc/$program_pid/stat") || fail "the program is gone"
  stat=${stat##*) }
  read -r -a f <<<"$stat"
  echo $((f[11] + f[12]))
}
ticks_per_second=$(getconf CLK_TCK)
before=$(cpu_ticks)
sleep "$seconds"
after=$(cpu_ticks)

xdotool key alt+x
for _ in $(seq 50); do
  kill -0 "$program_pid" 2>/dev/null || break
  sleep 0.1
done
wait "$program_pid" 2>/dev/null
program_pid=

awk -v t=$((after - before)) -v hz="$ticks_per_second" -v s="$seconds" \
  'BEGIN { printf "idle main loop: %.1f%% of one core over %d s\n", 100 * t / hz / s, s }'
