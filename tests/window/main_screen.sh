#!/bin/bash
# The desktop build in a real X server: the main screen as the user sees
# it, the window's icon, the pointer following warps, keys and the hand,
# and Alt-X leaving with the pointer's position on the terminal.
# Usage: main_screen.sh path/to/kalvero
set -u
program=${1:?usage: main_screen.sh path/to/kalvero}
source "$(dirname "$0")/lib/common.bash"

start_x 1024x768
launch
[ "$win_w" = 640 ] && [ "$win_h" = 480 ] || fail "window is ${win_w}x${win_h}, expected 640x480 on a 1024x768 display"
past_splash   # also waits for the main loop's warp to (320, 200)

shot
expect_main_screen_pixels

# The window's icon, as task bars and window switchers read it: the
# 48-pixel picture of the exe's icon, the desktop entry's picture.
ico=$(dirname "$0")/../../data/kalvero.ico
frame=$(identify -format '%p %w %h\n' "$ico" | awk '$2 == 48 && $3 == 48 { print $1; exit }')
[ -n "$frame" ] || fail "no 48-pixel picture in $ico"
icon=$(xprop -id "$window" -notype 32c _NET_WM_ICON | sed 's/^_NET_WM_ICON = //; s/, /\n/g')
expected=$({ echo 48; echo 48; convert "$ico[$frame]" bgra:- | od -An -v -tu4 | tr -s ' ' '\n' | sed '/^$/d'; })
[ "$icon" = "$expected" ] || fail "the window's _NET_WM_ICON is not the 48-pixel picture of $ico: $(head -c 80 <<<"$icon")"

# A cursor key moves the pointer on by 5 pixels.
keys Right
wait_pointer 325 200 "the Right key"

# The hand moves the pointer; Alt-X leaves and reports where it is.
move_to 100 150
sleep 0.2
keys alt+x
expect_exit 1 10 "Alt-X"
# Exactly that, with no line end.
printf '100  150' | cmp -s - "$work/stdout" ||
  fail "printed '$(cat "$work/stdout")' ($(wc -c <"$work/stdout") bytes), expected '100  150' (8 bytes, no line end)"
echo "PASS: main screen, icon, pointer and Alt-X"
