#!/bin/bash
# The picture on a dense screen, 3840x2160 (a 4K monitor, or a laptop at
# two device pixels a point), where it is made in blocks of pixels
# (screen_fit.h): in full screen 2880x2160 in blocks of 3, drawn by SDL's
# own renderer and through OpenGL, and in a 2400x1400 window 1864x1398 in
# blocks of 2; every block of one colour and the field's grid crisp and
# even in the blocks, and the pointer landing on the right screen pixel.
# Usage: fill_dense_screen.sh path/to/kalvero
set -u
program=${1:?usage: fill_dense_screen.sh path/to/kalvero}
source "$(dirname "$0")/lib/common.bash"

# The picture where the view says, in blocks of $1, its grid crisp and even
# (lib/grid_crisp.py); prints how many edges it crossed.
grid_in_blocks() {
  python3 "$(dirname "$0")/lib/grid_crisp.py" "$work/shot.rgb" $(cat "$work/shot.rgb.size") \
    "$view_x" "$view_y" "$view_w" "$view_h" "$1"
}

start_x 3840x2160
start_window_manager

for renderer in software opengl; do
  case_name="full screen on a 3840x2160 screen, drawn by $renderer"
  SDL_RENDER_DRIVER=$renderer launch
  past_splash
  keys F11
  wait_window 3840x2160 "F11"
  until_shown 5 main_screen_shown || fail "the main screen is not shown in full screen"
  [ "${view_w}x${view_h}+${view_x}+${view_y}" = 2880x2160+480+0 ] || fail "the view is ${view_w}x${view_h}+${view_x}+${view_y}"
  until_shown 5 grid_in_blocks 3 >/dev/null || fail "the grid is not crisp and even in blocks of 3: $(grid_in_blocks 3 2>&1)"
  edges=$(grid_in_blocks 3)
  [ "$edges" -ge 550 ] || fail "only $edges grey-white edges crossed, expected 570"
  pointer_lands 601 17
  echo "PASS: $case_name (2880x2160 in blocks of 3, $edges edges at most one block soft)"
  finish_case
done

case_name="a 2400x1400 window on that screen"
launch
past_splash
timeout 5 xdotool windowsize "$window" 2400 1400 || fail "xdotool windowsize"
wait_window 2400x1400 "xdotool windowsize"
until_shown 5 main_screen_shown || fail "the main screen is not shown in the resized window"
[ "${view_w}x${view_h}+${view_x}+${view_y}" = 1864x1398+268+1 ] || fail "the view is ${view_w}x${view_h}+${view_x}+${view_y}"
until_shown 5 grid_in_blocks 2 >/dev/null || fail "the grid is not crisp and even in blocks of 2: $(grid_in_blocks 2 2>&1)"
pointer_lands 37 455
echo "PASS: $case_name (1864x1398 in blocks of 2)"
finish_case
