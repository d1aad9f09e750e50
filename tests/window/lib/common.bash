# Shared pieces of the window tests: an X server of their own, the program
# in it, screenshots read pixel by pixel, and bounded waits throughout so
# that a hang fails the test instead of stopping the run. Each wait is for
# a condition (a window, a picture, a pointer, an end); its bound is only
# a ceiling that a working program never comes near, times $patience (1,
# more for a host as slow to answer as Wine on a busy machine).
# Source it after setting program=path/to/kalvero.
#
# Everything a test writes is in its own folder, $work: the program's
# output and error output (Wine's with it), the screenshots, the X
# server's and window manager's logs. A failure keeps the folder, with a
# picture of the window as it was, and names it.

source "$(dirname "${BASH_SOURCE[0]}")/../../lib/xvfb.bash"
work=$(mktemp -d "${TMPDIR:-/tmp}/kalvero-window.XXXXXX")
keep_work=
xvfb_dir=$work
patience=${patience:-1}
wm_pid=
program_pid=
window=

# A word for sh, quoted: for paths in the little scripts that tests write
# to start the program (a folder may be named with spaces, quotes, "&" or
# "$").
sh_quote() { printf "'%s'" "${1//\'/\'\\\'\'}"; }

cleanup() {
  [ -n "$program_pid" ] && kill -9 "$program_pid" 2>/dev/null
  [ -n "${other_pid:-}" ] && kill "$other_pid" 2>/dev/null
  [ -n "$wm_pid" ] && kill "$wm_pid" 2>/dev/null
  xvfb_stop
  [ -n "$keep_work" ] || rm -rf "$work"
}
trap cleanup EXIT

# The case under way, for the failure message.
case_name=
fail() {
  echo "FAIL${case_name:+ [$case_name]}: $*" >&2
  keep_work=1
  if [ -n "$window" ] && [ -n "$program_pid" ]; then
    timeout 10 import -window "$window" "$work/failure.png" 2>/dev/null &&
      echo "  the window at the failure: $work/failure.png" >&2
  fi
  if [ -s "$work/stderr" ]; then
    echo "  the program's stderr:" >&2
    sed 's/^/    /' "$work/stderr" | tail -n 20 >&2
  fi
  if [ -s "${xvfb_log:-}" ]; then
    echo "  the X server's log:" >&2
    sed 's/^/    /' "$xvfb_log" | tail -n 10 >&2
  fi
  echo "  the test's folder is kept: $work" >&2
  exit 1
}

# An X server of its own (tests/lib/xvfb.bash), of SIZE (default 1024x768).
start_x() {
  xvfb_start "${1:-}" 2>"$work/xvfb.err" || fail "$(cat "$work/xvfb.err")"
}

# A window manager on that server, as a desktop has (Openbox): it frames
# windows, places them and makes them full screen when asked.
start_window_manager() {
  XDG_CONFIG_HOME=$work XDG_CACHE_HOME=$work openbox --sm-disable >"$work/wm.log" 2>&1 &
  wm_pid=$!
  for _ in $(seq 100); do
    xprop -root _NET_SUPPORTED 2>/dev/null | grep -q _NET_WM_STATE_FULLSCREEN && return 0
    sleep 0.1
  done
  fail "the window manager did not start: $(cat "$work/wm.log")"
}

# Starts the program (with the options given) and waits for its window,
# focused; its standard output goes to $work/stdout, or to the file that
# output_to names (output_to=/dev/full launch ...). The sanitizer build's
# SDL leaks inside system libraries: leaks are not this test's.
launch() {
  [ -z "$program_pid" ] || fail "launch: a program is still running"
  [ -z "${exit_code_file:-}" ] || rm -f "$exit_code_file"
  ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" "$program" "$@" >"${output_to:-$work/stdout}" 2>"$work/stderr" &
  program_pid=$!
  local bound=$((${window_wait:-20} * patience))
  window=$(visible_window '^KALVERO$' "$bound")
  if [ -z "$window" ]; then
    alive || fail "the program ended before its window appeared ($(exit_code_of "$program_pid"); the display $(
      timeout 10 xdpyinfo >/dev/null 2>&1 && echo answers || echo does not answer); its output: $(
      [ -n "${output_to:-}" ] || head -c 300 "$work/stdout" | tr -s '\r\n ' ' '))"
    fail "no window titled KALVERO appeared within $bound s (windows: $(timeout 5 xdotool search --name . getwindowname %@ 2>/dev/null | tr '\n' ';'))"
  fi
  focus_program
  read_view
}

# visible_window NAME-PATTERN SECONDS: the first visible window so named,
# once there is one, within SECONDS (nothing after them). Asked again and
# again rather than once with xdotool's --sync, which under Wine has come
# back at once with nothing (seemingly an X error from a window that went
# while xdotool read the tree, as a Wine program's windows come and go
# while it starts), long before its bound.
visible_window() {
  local pattern=$1 end=$((SECONDS + $2)) found
  while [ "$SECONDS" -le "$end" ]; do
    found=$(timeout 10 xdotool search --onlyvisible --name "$pattern" 2>/dev/null | head -n1)
    [ -n "$found" ] && { echo "$found"; return 0; }
    sleep 0.1
  done
  return 1
}

focus_program() {
  timeout 5 xdotool windowfocus --sync "$window" 2>/dev/null || timeout 5 xdotool windowfocus "$window" 2>/dev/null
}

# Where the 640x480 screen sits in the window, as the program puts it
# (screen_fit.h): the largest 4:3 picture that fits, centred; with
# whole_scales=1 (a test of --pixel-perfect), the largest whole scale.
# view_x, view_y, view_w, view_h: the picture in the window; scale: its
# whole scale, 0 where it is not whole (a smooth picture, or one smaller
# than the screen).
whole_scales=0
read_view() {
  # xwininfo, for the place on the display of a window that a window
  # manager has framed.
  local info
  info=$(timeout 5 xwininfo -id "$window") || fail "xwininfo -id $window"
  read -r win_x win_y win_w win_h < <(awk -F: '/Absolute upper-left X/ { x = $2 } /Absolute upper-left Y/ { y = $2 }
    /^ *Width/ { w = $2 } /^ *Height/ { h = $2 } END { print x, y, w, h }' <<<"$info")
  local s k
  if [ "$whole_scales" = 1 ]; then
    s=$((win_w / 640 < win_h / 480 ? win_w / 640 : win_h / 480))
    view_w=$((640 * s)) view_h=$((480 * s))
  else
    k=$((win_w / 4 < win_h / 3 ? win_w / 4 : win_h / 3))
    view_w=$((4 * k)) view_h=$((3 * k))
  fi
  view_x=$(((win_w - view_w) / 2))
  view_y=$(((win_h - view_h) / 2))
  scale=0
  [ "$view_w" -gt 0 ] && [ $((view_w % 640)) = 0 ] && scale=$((view_w / 640))
}

# The window's pixel at the middle of screen pixel X (or Y): at_x X, at_y Y.
# Waits up to TENTHS tenths of a second (default 30) for the window to be
# WANT, "WxH" or "WxH+X+Y"; fails with WHY when it does not come.
wait_window() {
  local want=$1 why=${2:-} tenths=${3:-30}
  for _ in $(seq $((tenths * patience))); do
    read_view
    [ "${win_w}x${win_h}" = "$want" ] || [ "${win_w}x${win_h}+${win_x}+${win_y}" = "$want" ] && return 0
    sleep 0.1
  done
  fail "the window is ${win_w}x${win_h}+${win_x}+${win_y}, expected $want${why:+ ($why)}"
}

at_x() { echo $((view_x + (2 * $1 + 1) * view_w / 1280)); }
at_y() { echo $((view_y + (2 * $1 + 1) * view_h / 960)); }

alive() { kill -0 "$program_pid" 2>/dev/null; }
# "exit code N" of an ended child, for a failure's message.
exit_code_of() {
  wait "$1"
  local got=$?
  if [ -n "${exit_code_file:-}" ]; then
    if [ -s "$exit_code_file" ]; then
      echo "exit status $got, Windows exit code $(tr -d '\r\n ' <"$exit_code_file")"
    else
      echo "exit status $got and no Windows exit code kept (the program did not end as a child of exit_code.exe)"
    fi
  else
    echo "exit code $got"
  fi
}

# The program's processor time so far in clock ticks: utime + stime, fields
# 14 and 15 of its stat line (the name in field 2 may hold spaces).
cpu_ticks() {
  local stat f
  stat=$(<"/proc/$program_pid/stat") || fail "the program is gone"
  stat=${stat##*) }
  read -r -a f <<<"$stat"
  echo $((f[11] + f[12]))
}

# How often the program has woken so far: the context switches, voluntary
# and not, of all its threads.
wakeups() {
  cat /proc/"$program_pid"/task/*/status 2>/dev/null |
    awk '/^(voluntary|nonvoluntary)_ctxt_switches/ { n += $2 } END { print n + 0 }'
}

# Where screen pixel X,Y is on the display, for tools that read the
# display itself: "ROOT_X ROOT_Y".
root_of() {
  echo $((win_x + $(at_x "$1"))) $((win_y + $(at_y "$2")))
}
screen_watch() { python3 "$(dirname "${BASH_SOURCE[0]}")/screen_watch.py" "$@"; }

# A screenshot of the window, then the colours of screen pixels in it.
shot() {
  timeout 10 import -window "$window" "$work/shot.png" 2>/dev/null || fail "screenshot failed"
  convert "$work/shot.png" -depth 8 -format '%w %h' -write info:"$work/shot.rgb.size" rgb:"$work/shot.rgb" ||
    fail "could not read the screenshot"
}
# The last shot's screen pixels (screen_area.py): each is the window's pixel
# at the screen pixel's middle. In a picture that is not a whole scale,
# smoothed between screen pixels, that is taken as the screen's colour
# nearest to it: at scales of 1.6 and up it is within an eighth of the way
# to a neighbour's colour, even on a line one screen pixel wide.
read_shot() {
  [ "$view_w" -ge 640 ] || fail "no pixels can be read in a ${win_w}x${win_h} window"
  python3 "$(dirname "${BASH_SOURCE[0]}")/screen_area.py" "$work/shot.rgb" "$view_x" "$view_y" "$view_w" "$view_h" \
    $((scale == 0)) "$@" || fail "could not read the shot"
}
# pixels X,Y ...: the colour of each screen pixel, as RRGGBB, one a line.
pixels() { read_shot pixels "$@"; }
pixel() { pixels "$1,$2"; }
# The count of pixels of colour RRGGBB in screen rectangle X,Y,W,H.
count_colour() { read_shot area "$1" | od -An -v -tx1 -w3 | tr -d ' ' | tr a-f A-F | grep -c "^$2$"; }
# A checksum of screen rectangle X,Y,W,H, the same at every scale.
area_sum() { read_shot area "$1" | md5sum | cut -c1-32; }

# until_shown SECONDS COMMAND...: takes shots until COMMAND holds.
until_shown() {
  local seconds=$(($1 * patience))
  shift
  local end=$((SECONDS + seconds + 1))
  while [ "$SECONDS" -lt "$end" ]; do
    alive || fail "the program ended early, with $(exit_code_of "$program_pid") (waiting for: $*)"
    shot
    "$@" && return 0
    sleep 0.1
  done
  return 1
}

# Colours as the screen shows them.
Black=000000 Grey=A2A2A2 DarkGrey=515151 White=FFFFFF

# expect_glyphs X,Y,SIGN ...: a charge's glyph in the last shot at each
# point: a black centre, and above it a black upright stroke for a positive
# charge ("+") and none for a negative one ("-").
expect_glyphs() {
  local c x y sign above
  for c in "$@"; do
    IFS=, read -r x y sign <<<"$c"
    [ "$(pixel "$x" "$y")" = "$Black" ] || fail "no glyph at ($x, $y): the centre is $(pixel "$x" "$y")"
    above=$(pixel "$x" $((y - 2)))
    if [ "$sign" = + ]; then
      [ "$above" = "$Black" ] || fail "the charge at ($x, $y) shows no plus"
    else
      [ "$above" != "$Black" ] || fail "the charge at ($x, $y) shows a plus"
    fi
  done
}

main_screen_shown() {
  [ "$(pixels 2,2 6,23 633,420 | tr '\n' ' ')" = "$Grey $White $DarkGrey " ]
}

# The main screen in the last shot, pixel by pixel: the background, the
# field frame's lit and shaded edges, and a grid line each way with the
# background beside it.
expect_main_screen_pixels() {
  local table="2,2 Grey screen background
6,23 White field frame, lit edge
633,420 DarkGrey field frame, shaded edge
40,100 White grid line x=40
41,100 Grey beside the grid line x=40
100,62 White grid line y=62
100,63 Grey beside the grid line y=62"
  local points got point colour what i=0
  points=$(awk '{ print $1 }' <<<"$table")
  # shellcheck disable=SC2086
  mapfile -t got < <(pixels $points)
  while read -r point colour what; do
    [ "${got[i]}" = "${!colour}" ] || fail "pixel ($point) is ${got[i]}, expected ${!colour} ($what)"
    i=$((i + 1))
  done <<<"$table"
}

# From launch to the main loop: a key ends the opening screen, which then
# fades for 1.3 s; the main loop puts the pointer at (320, 200).
past_splash() {
  sleep 0.2
  keys space
  until_shown 15 main_screen_shown || fail "the main screen did not come up"
  wait_pointer 320 200 "the main loop's warp"
  placement_hints=$(hint_sum)
  menu_item=1
}

keys() { timeout 5 xdotool key --delay 40 "$@" || fail "xdotool key $*"; }
type_text() { timeout 5 xdotool type --delay 40 "$1" || fail "xdotool type $1"; }

# The pointer in screen pixels.
pointer_at() {
  local X Y SCREEN WINDOW
  eval "$(timeout 5 xdotool getmouselocation --shell)"
  echo "$(((X - win_x - view_x) * 640 / view_w)) $(((Y - win_y - view_y) * 480 / view_h))"
}
wait_pointer() {
  local got
  for _ in $(seq $((30 * patience))); do
    got=$(pointer_at)
    [ "$got" = "$1 $2" ] && return 0
    sleep 0.1
  done
  fail "pointer at $got, expected $1 $2 ($3)"
}
# Puts the system pointer over screen pixel X,Y.
move_to() {
  timeout 5 xdotool mousemove --window "$window" "$(at_x "$1")" "$(at_y "$2")" ||
    fail "xdotool mousemove"
  wait_pointer "$1" "$2" "a move of the hand"
}

# The hint strip's contents, to tell one set of hints from another.
hint_sum() { area_sum 10,430,616,41; }
hints_are() { [ "$(hint_sum)" = "$1" ]; }
hints_changed_from() { [ "$(hint_sum)" != "$1" ]; }

# The exit code of a program that ended with Unix exit status STATUS. Under
# Wine (tests/wine/lib/wine.bash) a status of 137 is Wine's server killing
# the Unix side of a process whose Windows side had ended: the code the
# Windows side ended with is then the one in $exit_code_file, when the way
# it was started keeps one there.
windows_exit_code() {
  if [ "$1" = 137 ] && [ -n "${exit_code_file:-}" ] && [ -s "$exit_code_file" ]; then
    tr -d '\r\n ' <"$exit_code_file"
  else
    echo "$1"
  fi
}

# Waits for the program to end; fails unless it ends within SECONDS with
# exit code CODE.
expect_exit() {
  local code=$1 seconds=$(($2 * patience)) what=$3
  for _ in $(seq $((seconds * 20))); do
    alive || break
    sleep 0.05
  done
  if alive; then
    fail "the program still runs ${seconds} s after $what"
  fi
  wait "$program_pid"
  local got=$?
  program_pid=
  window=
  got=$(windows_exit_code "$got")
  [ "$got" = "$code" ] || fail "exit code $got after $what, expected $code"
}

# Alt-X writes the pointer's screen pixel: the pointer put on screen pixel
# X,Y by the hand is read there, and the program ends.
pointer_lands() {
  move_to "$1" "$2"
  keys alt+x
  expect_exit 1 5 "Alt-X"
  printf '%s  %s' "$1" "$2" | cmp -s - "$work/stdout" || fail "Alt-X printed '$(cat "$work/stdout")', expected '$1  $2'"
}

# Ends the case's program if a failure left it; for the next case.
finish_case() {
  if [ -n "$program_pid" ]; then
    kill -9 "$program_pid" 2>/dev/null
    wait "$program_pid" 2>/dev/null
  fi
  program_pid=
  window=
  case_name=
}

# Asks the window to close as a window manager does when the user clicks
# its close button: a WM_DELETE_WINDOW message. There is no window manager
# here, so the message goes straight from a client of our own.
request_close() {
  python3 - "$1" <<'PY' || fail "could not send WM_DELETE_WINDOW"
import ctypes, sys

x11 = ctypes.CDLL("libX11.so.6")
x11.XOpenDisplay.restype = ctypes.c_void_p
x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
x11.XInternAtom.restype = ctypes.c_ulong
x11.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
x11.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long, ctypes.c_void_p]
x11.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
x11.XCloseDisplay.argtypes = [ctypes.c_void_p]

class ClientMessage(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong), ("message_type", ctypes.c_ulong),
                ("format", ctypes.c_int), ("data", ctypes.c_long * 5)]

class XEvent(ctypes.Union):
    _fields_ = [("xclient", ClientMessage), ("pad", ctypes.c_long * 24)]

display = x11.XOpenDisplay(None)
if not display:
    sys.exit("no display")
window = int(sys.argv[1], 0)
event = XEvent()
event.xclient.type = 33  # ClientMessage
event.xclient.window = window
event.xclient.message_type = x11.XInternAtom(display, b"WM_PROTOCOLS", 0)
event.xclient.format = 32
event.xclient.data[0] = x11.XInternAtom(display, b"WM_DELETE_WINDOW", 0)
event.xclient.data[1] = 0  # CurrentTime
x11.XSendEvent(display, window, 0, 0, ctypes.byref(event))
x11.XSync(display, 0)
x11.XCloseDisplay(display)
PY
}

# What each place in the program shows. The menu bar with one item lit:
menu_shown() { [ "$(count_colour 12,5,384,13 "$DarkGrey")" -gt 0 ] && hints_changed_from "$placement_hints"; }
# The value box beside the point at dialog_x, dialog_y: its frame's top,
# left and right edges.
dialog_x=320 dialog_y=200
dialog_shown() {
  [ "$(pixels $((dialog_x + 130)),$((dialog_y + 10)) $((dialog_x + 10)),$((dialog_y + 35)) \
    $((dialog_x + 259)),$((dialog_y + 35)) | tr '\n' ' ')" = "$Black $Black $Black " ]
}
# Build mode keeps the first item lit; a trace writes two lines of hints.
build_shown() { [ "$(pixel 12 8)" = "$DarkGrey" ] && [ "$(count_colour 20,455,600,8 "$Black")" -gt 0 ]; }
# Build mode's choosing hints, whichever way it was entered (a choice with
# the mouse leaves the bar plain).
choosing_shown() {
  [ "$(count_colour 12,5,384,13 "$DarkGrey")" = 0 ] && [ "$(count_colour 20,455,600,8 "$Black")" -gt 0 ] &&
    hints_changed_from "$placement_hints"
}
tracing_shown() {
  [ "$(pixel 12 8)" = "$DarkGrey" ] && [ "$(count_colour 20,435,600,8 "$Black")" -gt 0 ] &&
    [ "$(count_colour 20,455,600,8 "$Black")" = 0 ]
}
delete_shown() { [ "$(pixel 95 8)" = "$DarkGrey" ] && hints_changed_from "$placement_hints"; }
# The description page's sunken title box.
description_shown() { [ "$(pixels 16,33 12,8 | tr '\n' ' ')" = "$DarkGrey $White " ]; }
# The demonstration's first charge.
demo_shown() { [ "$(pixels 200,100 16,33 | tr '\n' ' ')" = "$Black $Grey " ]; }
placement_shown() { main_screen_shown && hints_are "$placement_hints"; }

expect_shown() {
  local what=$1
  until_shown "${2:-5}" "${what}_shown" || fail "$what not shown"
}
# The menu opens on the item chosen last, the first in a new program.
menu_item=1
open_menu() { keys F10; expect_shown menu; }
choose() {
  local n
  for ((n = 0; n < ($1 - menu_item + 5) % 5; ++n)); do keys Right; done
  keys Return
  menu_item=$1
}
# A charge of VALUE where the pointer is.
place_charge() {
  keys Return
  expect_shown dialog
  type_text "$1"
  keys Return
  until_shown 5 placement_shown || fail "the placement hints did not come back after placing $1"
}
enter_build() { open_menu; choose 1; expect_shown build; }
enter_delete() { open_menu; choose 2; expect_shown delete; }
enter_description() { open_menu; choose 4; expect_shown description; }

# Another client's window, away from the program's, to take the focus.
other_pid=
open_other_window() {
  xmessage -geometry +0+0 -name other-window "another window" >/dev/null 2>&1 &
  other_pid=$!
  other_window=$(timeout 10 xdotool search --sync --onlyvisible --classname '^other-window$' 2>/dev/null | head -n1)
  [ -n "$other_window" ] || fail "the other window did not appear"
}
focus_other_window() {
  timeout 5 xdotool windowfocus --sync "$other_window" 2>/dev/null || fail "could not focus the other window"
}
close_other_window() {
  [ -n "$other_pid" ] && kill "$other_pid" 2>/dev/null && wait "$other_pid" 2>/dev/null
  other_pid=
}
