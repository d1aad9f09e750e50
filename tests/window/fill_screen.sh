#!/bin/bash
# The picture as large as the screen allows, on a 1366x768 laptop's screen
# with a window manager: the window opens at the largest whole scale that
# fits; full screen shows the picture at 1024x768, centred, every edge
# between two screen pixels at most one pixel soft; a window resized by
# hand is filled the same way; the pointer lands on the right screen pixel
# at these scales; --pixel-perfect keeps whole scales (640x480 in the full
# screen).
# Usage: fill_screen.sh path/to/kalvero
set -u
program=${1:?usage: fill_screen.sh path/to/kalvero}
source "$(dirname "$0")/lib/common.bash"

# The box of the shot's pixels that are not black, "WxH+X+Y": where the
# picture is (the screen's edge is grey all round).
picture_box() {
  convert "$work/shot.png" -bordercolor black -border 1 -trim -format '%w %h %X %Y' info: |
    awk '{ printf "%dx%d+%d+%d\n", $1, $2, $3 - 1, $4 - 1 }'
}

expect_picture() {
  local box
  read_view
  shot
  box=$(picture_box)
  [ "$box" = "$1" ] || fail "the picture is at $box in the ${win_w}x${win_h} window, expected $1 ($2)"
  [ "${view_w}x${view_h}+${view_x}+${view_y}" = "$1" ] || fail "the tests' own view is ${view_w}x${view_h}+${view_x}+${view_y}"
}

# The field's grid crisp and even at this scale (lib/grid_crisp.py):
# prints how many edges it crossed.
grid_crisp_and_even() {
  python3 "$(dirname "$0")/lib/grid_crisp.py" "$work/shot.rgb" $(cat "$work/shot.rgb.size") \
    "$view_x" "$view_y" "$view_w" "$view_h"
}

start_x 1366x768
start_window_manager

case_name="the window as it opens"
launch
[ "${win_w}x${win_h}" = 640x480 ] || fail "the window opened at ${win_w}x${win_h}, expected 640x480 on a 1366x768 screen"
past_splash
expect_picture 640x480+0+0 "the window's own size"
echo "PASS: $case_name"

case_name="full screen on a 1366x768 screen"
keys F11
wait_window 1366x768 "F11"
until_shown 5 main_screen_shown || fail "the main screen is not shown in full screen"
# The hint strip as this scale shows it, each of its pixels a mix of the
# screen pixels it covers.
placement_hints=$(hint_sum)
expect_picture 1024x768+171+0 "the largest 4:3 picture"
edges=$(grid_crisp_and_even) || fail "the grid is not crisp and even"
[ "$edges" -ge 550 ] || fail "only $edges grey-white edges crossed, expected 570"
# A click lands where it is aimed: the value box opens beside it, and the
# charge placed there shows its glyph.
timeout 5 xdotool mousemove --window "$window" "$(at_x 200)" "$(at_y 100)" click 1 || fail "xdotool click"
dialog_x=200 dialog_y=100
expect_shown dialog
type_text 5
keys Return
until_shown 5 placement_shown || fail "the placement hints did not come back"
[ "$(pixel 200 100)" = "$Black" ] || fail "no glyph where the click was"
pointer_lands 601 17
echo "PASS: $case_name (the picture 1024x768, $edges edges at most one pixel soft, every line as wide as its screen pixels)"
finish_case

# The same through OpenGL, as on a machine with a graphics driver, which
# draws the picture made on the processor where SDL's own renderer (the
# default here, with no graphics driver) keeps the window's last frame.
case_name="full screen drawn by OpenGL"
SDL_RENDER_DRIVER=opengl launch
past_splash
keys F11
wait_window 1366x768 "F11"
until_shown 5 main_screen_shown || fail "the main screen is not shown in full screen"
expect_picture 1024x768+171+0 "the largest 4:3 picture"
edges=$(grid_crisp_and_even) || fail "the grid is not crisp and even"
pointer_lands 601 17
echo "PASS: $case_name"
finish_case

case_name="a window resized by hand"
launch
past_splash
timeout 5 xdotool windowsize "$window" 1000 700 || fail "xdotool windowsize"
wait_window 1000x700 "xdotool windowsize"
until_shown 5 main_screen_shown || fail "the main screen is not shown in the resized window"
expect_picture 932x699+34+0 "the largest 4:3 picture in 1000x700"
edges=$(grid_crisp_and_even) || fail "the grid is not crisp and even"
# Awkward widths, just above the screen's (where a picture enlarged to
# twice the screen and brought down linearly had lines of uneven width)
# and on the way to twice it: each drawn again where expected, crisp and even.
# (Below 1.6 times the screen a pixel there is too much a mix of its
# neighbours for the main screen's few pixels to be read: the grid tells.)
grid_shown_at() { read_view; [ "$(picture_box)" = "$1" ] && grid_crisp_and_even >/dev/null 2>&1; }
for size in 700x600:700x525+0+37 760x600:760x570+0+15 853x700:852x639+0+30 1000x740:984x738+8+1; do
  window_size=${size%%:*}
  timeout 5 xdotool windowsize "$window" "${window_size%x*}" "${window_size#*x}" || fail "xdotool windowsize $window_size"
  wait_window "$window_size" "xdotool windowsize"
  until_shown 5 grid_shown_at "${size#*:}" ||
    fail "in a $window_size window the picture is at $(picture_box), expected ${size#*:}, or its grid is not crisp and even: $(grid_crisp_and_even 2>&1)"
done
pointer_lands 37 455
echo "PASS: $case_name (and at 700, 760, 853 and 1000 wide)"
finish_case

case_name="kalvero --pixel-perfect in full screen"
whole_scales=1
launch --pixel-perfect
past_splash
keys F11
wait_window 1366x768 "F11"
until_shown 5 main_screen_shown || fail "the main screen is not shown in full screen"
expect_picture 640x480+363+144 "the largest whole scale"
[ "$(count_colour 0,0,640,480 "$Grey")" -gt 0 ] || fail "no grey"
pointer_lands 320 240
echo "PASS: $case_name"
