#!/bin/bash
# Keys and buttons held while the window loses the focus: the release then
# goes to another window, so the program must let go of them itself, with
# no key repeating and no button down for ever.
# Usage: focus_loss.sh path/to/kalvero
set -u
program=${1:?usage: focus_loss.sh path/to/kalvero}
source "$(dirname "$0")/lib/common.bash"

leave_with_alt_x() {
  focus_program
  local at
  at=$(pointer_at)
  keys alt+x
  expect_exit 1 3 "Alt-X"
  printf '%s  %s' $at | cmp -s - "$work/stdout" || fail "printed '$(cat "$work/stdout")' on Alt-X, expected the pointer at $at"
}

start_x
open_other_window

case_name="a cursor key held"
launch
past_splash
timeout 5 xdotool keydown Right || fail "xdotool keydown"
# The key repeats after 250 ms, 5 pixels a step, 30 steps a second.
for _ in $(seq 40); do
  read -r px py <<<"$(pointer_at)"
  [ "$px" -ge 360 ] && break
  sleep 0.05
done
[ "$px" -ge 360 ] || fail "holding Right moved the pointer only to ($px, $py)"
focus_other_window
sleep 0.2
read -r lost_x lost_y <<<"$(pointer_at)"
# Far from the bound at which the steering stops by itself.
[ "$lost_x" -lt 560 ] || fail "the pointer was at $lost_x already when the focus went"
sleep 0.8
read -r px py <<<"$(pointer_at)"
[ "$px $py" = "$lost_x $lost_y" ] || fail "the pointer went on from ($lost_x, $lost_y) to ($px, $py) after the focus went"
timeout 5 xdotool keyup Right
# Back in the window a single press is a single step.
focus_program
sleep 0.2
keys Right
sleep 0.6
read -r px py <<<"$(pointer_at)"
[ "$px $py" = "$((lost_x + 5)) $lost_y" ] || fail "one Right after the focus came back took the pointer from ($lost_x, $lost_y) to ($px, $py)"
leave_with_alt_x
echo "PASS: $case_name stops repeating when the focus goes"
finish_case

# In delete mode the held button picks on every pass: a button still down
# would remove the charge that the pointer passes over.
case_name="the left button held"
launch
past_splash
place_charge 5
charge_area=312,192,18,18
shot
[ "$(count_colour $charge_area "$Black")" -gt 0 ] || fail "no charge glyph at (320, 200)"
enter_delete
entry_hints=$(hint_sum)
move_to 420 300
timeout 5 xdotool mousedown 1 || fail "xdotool mousedown"
until_shown 3 hints_changed_from "$entry_hints" || fail "the held button brought no no-charge hints"
miss_hints=$(hint_sum)
focus_other_window
sleep 0.2
move_to 320 200
sleep 0.6
shot
[ "$(count_colour $charge_area "$Black")" -gt 0 ] || fail "the charge was removed by a button held when the focus went"
hints_are "$miss_hints" || fail "the hints changed after the focus went"
timeout 5 xdotool mouseup 1
# A fresh click in the window picks as ever.
focus_program
sleep 0.2
timeout 5 xdotool click 1 || fail "xdotool click"
until_shown 3 placement_shown || fail "a click on the charge after the focus came back did not remove it"
[ "$(count_colour $charge_area "$Black")" = 0 ] || fail "the charge glyph is still shown after its removal"
leave_with_alt_x
echo "PASS: $case_name is let go when the focus goes"
finish_case
