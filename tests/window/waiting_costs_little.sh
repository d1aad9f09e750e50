#!/bin/bash
# A program waiting for the user wakes only a few times a second, its
# threads all counted, and the value box's caret still blinks about once a
# second on the screen.
# Usage: waiting_costs_little.sh path/to/kalvero
set -u
program=${1:?usage: waiting_costs_little.sh path/to/kalvero}
source "$(dirname "$0")/lib/common.bash"
most_wakeups_per_second=25

start_x
launch
past_splash
sleep 1
before=$(wakeups)
sleep 5
after=$(wakeups)
rate=$(((after - before) / 5))
echo "main loop: $rate wake-ups a second"
[ "$rate" -le "$most_wakeups_per_second" ] || fail "the waiting main loop woke $rate times a second"

keys Return
expect_shown dialog
# The caret of the value box at the pointer.
read -r caret_x caret_y <<<"$(root_of $((dialog_x + 10 + 205)) $((dialog_y + 10 + 29)))"
read -r period changes <<<"$(screen_watch blink "$caret_x" "$caret_y" 4.5)" || fail "could not watch the caret"
echo "caret: period $period ms over $changes changes"
[ "$changes" -ge 6 ] || fail "the caret changed only $changes times in 4.5 s"
[ "$period" -ge 900 ] && [ "$period" -le 1100 ] || fail "the caret's period is $period ms"

keys Escape
keys alt+x
expect_exit 1 5 "Alt-X"
