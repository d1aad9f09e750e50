#!/bin/bash
# The window resized and switched to full screen and back while a line is
# traced: the line goes on growing and the picture follows the window (at
# whole scales and between them), ESC still stops the line and Alt-X still
# leaves.
# Usage: resize_fullscreen.sh path/to/kalvero
set -u
program=${1:?usage: resize_fullscreen.sh path/to/kalvero}
source "$(dirname "$0")/lib/common.bash"

resize() {
  timeout 5 xdotool windowsize "$window" "$1" "$2" || fail "xdotool windowsize $1 $2"
  wait_window "$1x$2" "xdotool windowsize"
}

# A display large enough for a window at twice the size.
start_x 1600x1200
launch
[ "$scale" = 2 ] || fail "a ${win_w}x${win_h} window on a 1600x1200 display, expected 1280x960"
past_splash

# The ring through (470, 200) around a charge at (320, 200) takes half a
# second to trace; its far side is drawn after the resize.
case_name="a resize during a trace"
place_charge 5
enter_build
move_to 470 200
keys Return
resize 1100 825
ring_shown() {
  build_shown &&
    [ "$(pixels 170,200 320,50 320,350 214,306 426,94 | tr '\n' ' ')" = "$Black $Black $Black $Black $Black " ]
}
until_shown 5 ring_shown || fail "the ring traced across the resize is not whole in the ${win_w}x${win_h} window"
main_screen_shown || fail "the main screen is not where a ${win_w}x${win_h} window shows it"
echo "PASS: $case_name"

# With no charges a line never closes, so the trace lasts through every
# change below.
case_name="resizes and full screen during an endless trace"
keys Escape
until_shown 5 placement_shown || fail "ESC did not leave build mode"
open_menu
choose 3
charge_cleared() { [ "$(pixel 320 200)" = "$White" ]; }
until_shown 5 charge_cleared || fail "the charge was not cleared"
enter_build
move_to 300 250
keys Return
expect_shown tracing
resize 320 240
sleep 0.3
alive || fail "the program ended in a 320x240 window"
resize 1400 1000
expect_shown tracing
main_screen_shown || fail "the main screen is not where a 1400x1000 window shows it"
# Full screen covers the display, whether a window manager does it or,
# as here, the program itself; the window comes back to its place after.
read_view
windowed="${win_w}x${win_h}+${win_x}+${win_y}"
keys F11
wait_window 1600x1200+0+0 "full screen with F11"
expect_shown tracing
main_screen_shown || fail "the main screen is not where the full screen shows it"
keys alt+Return
wait_window "$windowed" "back from full screen with Alt+Enter"
expect_shown tracing
main_screen_shown || fail "the main screen is not where the ${win_w}x${win_h} window shows it after full screen and back"
keys alt+Return
wait_window 1600x1200+0+0 "full screen with Alt+Enter"
expect_shown tracing
keys F11
wait_window "$windowed" "back from full screen with F11"
expect_shown tracing
# The line drawn before all this, up and to the left from (300, 250).
[ "$(pixels 299,249 250,200 | tr '\n' ' ')" = "$Black $Black " ] || fail "the line traced before the changes is gone"
keys Escape
expect_shown build
keys Escape
until_shown 5 placement_shown || fail "ESC did not leave build mode after the trace"
at=$(pointer_at)
keys alt+x
expect_exit 1 3 "Alt-X"
printf '%s  %s' $at | cmp -s - "$work/stdout" || fail "printed '$(cat "$work/stdout")' on Alt-X, expected the pointer at $at"
echo "PASS: $case_name"
