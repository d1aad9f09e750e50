#!/bin/bash
# A program waiting for the user wakes for nothing: its threads' context
# switches, all counted, while it waits in the main loop, and in the value
# box only for the caret's changes, which still show on the screen; and
# nothing wakes it while its window is minimised.
# Usage: waiting_costs_little.sh path/to/kalvero
set -u
program=${1:?usage: waiting_costs_little.sh path/to/kalvero}
source "$(dirname "$0")/lib/common.bash"

# Wake-ups while the program waits for seconds: at most the caret's (two
# a second, one switch each, and as many to present each change) and a few
# for what the display server sends. "COUNT MS": the wake-ups, and the
# milliseconds they were counted over, which on a busy machine may be more
# than were asked for.
wakeups_in() {
  local before after start end
  start=$(date +%s%N)
  before=$(wakeups)
  sleep "$1"
  after=$(wakeups)
  end=$(date +%s%N)
  echo $((after - before)) $(((end - start) / 1000000))
}

start_x
# Minimising is a window manager's.
start_window_manager
launch
past_splash
sleep 1
read -r n ms <<<"$(wakeups_in 4)"
echo "main loop: $n wake-ups in $ms ms"
[ "$n" -le 4 ] || fail "the waiting main loop woke $n times in $ms ms"

keys Return
expect_shown dialog
# The caret of the value box at the pointer.
read -r caret_x caret_y <<<"$(root_of $((dialog_x + 10 + 205)) $((dialog_y + 10 + 29)))"
read -r period changes <<<"$(screen_watch blink "$caret_x" "$caret_y" 4.5)" || fail "could not watch the caret"
echo "caret: period $period ms over $changes changes"
[ "$changes" -ge 6 ] || fail "the caret changed only $changes times in 4.5 s"
[ "$period" -ge 900 ] && [ "$period" -le 1100 ] || fail "the caret's period is $period ms"
read -r n ms <<<"$(wakeups_in 4)"
echo "value box: $n wake-ups in $ms ms"
[ "$n" -le $(((ms * 2 * 2 + 999) / 1000 + 4)) ] || fail "the value box woke $n times in $ms ms"

timeout 5 xdotool windowminimize --sync "$window" || fail "xdotool windowminimize"
sleep 0.5
read -r n ms <<<"$(wakeups_in 3)"
echo "minimised: $n wake-ups in $ms ms"
[ "$n" -le 2 ] || fail "the minimised value box woke $n times in $ms ms"
timeout 5 xdotool windowactivate --sync "$window" 2>/dev/null || timeout 5 xdotool windowmap --sync "$window"
focus_program

keys Escape
keys alt+x
expect_exit 1 5 "Alt-X"
