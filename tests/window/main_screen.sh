#!/bin/bash
# The desktop build in a real X server: the main screen as the user sees
# it, the pointer following warps, keys and the hand, and Alt-X leaving
# with the pointer's position on the terminal.
# Usage: main_screen.sh path/to/kalvero
set -u

program=${1:?usage: main_screen.sh path/to/kalvero}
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
  echo "FAIL: $*" >&2
  exit 1
}

# A free display number, chosen by the server itself.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 100); do
  [ -s "$work/display" ] && break
  sleep 0.1
done
[ -s "$work/display" ] || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
export DISPLAY=:$(head -n1 "$work/display")

"$program" >"$work/stdout" 2>"$work/stderr" &
program_pid=$!

window=$(timeout 20 xdotool search --sync --name '^KALVERO$' | head -n1)
[ -n "$window" ] || fail "no window titled KALVERO appeared"
eval "$(xdotool getwindowgeometry --shell "$window")"
win_x=$X win_y=$Y
[ "$WIDTH" = 640 ] && [ "$HEIGHT" = 480 ] || fail "window is ${WIDTH}x${HEIGHT}, expected 640x480 on a 1024x768 display"
xdotool windowfocus "$window" 2>/dev/null

shot() { import -window root "$work/shot.png" || fail "screenshot failed"; }
# Colour of screen pixel (x, y) in the last shot, as RRGGBB.
pixel() {
  local hex
  hex=$(convert "$work/shot.png" -format "%[hex:u.p{$((win_x + $1)),$((win_y + $2))}]" info:)
  echo "${hex:0:6}"
}
# The main screen's light grey background and its field panel's frame.
main_screen_shown() {
  shot
  [ "$(pixel 2 2)" = A2A2A2 ] && [ "$(pixel 6 23)" = FFFFFF ] && [ "$(pixel 633 420)" = 515151 ]
}
wait_main_screen() {
  local tries=$1
  for _ in $(seq "$tries"); do
    main_screen_shown && return 0
    kill -0 "$program_pid" 2>/dev/null || fail "the program ended early: $(cat "$work/stderr")"
    sleep 0.25
  done
  return 1
}

# An opening screen waits for a key and then fades out.
if ! wait_main_screen 6; then
  xdotool key space
  wait_main_screen 32 || fail "main screen not shown: (2,2)=$(pixel 2 2) (6,23)=$(pixel 6 23) (633,420)=$(pixel 633 420)"
fi

check_pixel() {
  local got
  got=$(pixel "$1" "$2")
  [ "$got" = "$3" ] || fail "pixel ($1,$2) is $got, expected $3 ($4)"
}
check_pixel 2 2 A2A2A2 "screen background"
check_pixel 6 23 FFFFFF "field frame, lit edge"
check_pixel 633 420 515151 "field frame, shaded edge"
check_pixel 40 100 FFFFFF "grid line x=40"
check_pixel 41 100 A2A2A2 "beside the grid line x=40"
check_pixel 100 62 FFFFFF "grid line y=62"
check_pixel 100 63 A2A2A2 "beside the grid line y=62"

# Where the system pointer is, in window coordinates.
pointer_at() {
  eval "$(xdotool getmouselocation --shell)"
  echo "$((X - win_x)) $((Y - win_y))"
}
wait_pointer() {
  local want=$1 got
  for _ in $(seq 20); do
    got=$(pointer_at)
    [ "$got" = "$want" ] && return 0
    sleep 0.1
  done
  fail "pointer at $got, expected $want ($2)"
}

# The main loop puts the pointer at (320, 200); a cursor key moves it on.
wait_pointer "320 200" "the program's warp on entering the main loop"
xdotool key Right
for _ in $(seq 20); do
  read -r px py <<<"$(pointer_at)"
  [ "$px" -gt 320 ] && break
  sleep 0.1
done
[ "$px" -gt 320 ] && [ "$py" = 200 ] || fail "Right moved the pointer to ($px, $py), expected right of (320, 200)"

# The hand moves the pointer; Alt-X leaves and reports where it is.
xdotool mousemove --window "$window" 100 150
wait_pointer "100 150" "xdotool's move"
sleep 0.2
xdotool key alt+x

for _ in $(seq 100); do
  kill -0 "$program_pid" 2>/dev/null || break
  sleep 0.1
done
kill -0 "$program_pid" 2>/dev/null && fail "the program did not end after Alt-X"
wait "$program_pid"
code=$?
program_pid=
[ "$code" = 1 ] || fail "exit code $code after Alt-X, expected 1"
# Exactly that, with no line end.
printf '100  150' | cmp -s - "$work/stdout" || fail "printed '$(cat "$work/stdout")' ($(wc -c <"$work/stdout") bytes), expected '100  150' (8 bytes, no line end)"
echo "PASS: main screen, pointer and Alt-X"
