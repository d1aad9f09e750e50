#!/bin/bash
# The desktop build's figures in Xvfb. For each place where the program
# waits for the user: how often it wakes (context switches of all its
# threads) and its processor use; the caret's blink period and the time from
# a key to its effect, read off the display; the time from launch to the
# opening screen; peak memory; and the tracer benchmark.
#
# With --baseline REV, the program as it was at git revision REV is built
# beside it (in build-baseline/) and measured in the same run, and each
# figure is printed with the ratio between them. With --laptop, on a
# 1366x768 screen with a window manager, the window in full screen (F11),
# as on the commonest school laptop; else in a 640x480 window.
# Usage: figures.sh [--baseline REV] [--laptop] [path/to/kalvero]   (default build/kalvero)
# A baseline is taken to show whole scales only, as builds did before the
# picture filled the screen; KALVERO_BASELINE_WHOLE_SCALES=0 for a later one.
set -u
top=$(cd "$(dirname "$0")/.." && pwd)
source "$top/bench/lib/desktop_bench.bash"
bench_options "$@"
set -- "${bench_args[@]}"
program=${1:-build/kalvero}
[ -x "$program" ] || { echo "figures: no program at $program" >&2; exit 1; }
source "$top/tests/window/lib/common.bash"

measure_seconds=${KALVERO_FIGURES_SECONDS:-8}
most_wakeups=25
most_cpu=0.3
summary=()
failures=0

build_baseline figures

# The processor time of all the program's threads so far, in nanoseconds.
cpu_ns() {
  cat /proc/"$program_pid"/task/*/schedstat 2>/dev/null | awk '{ n += $1 } END { printf "%d\n", n }'
}

# waiting NAME: wake-ups a second and processor use (percent of one core)
# over measure_seconds, after a second to settle: "RATE PERCENT".
waiting() {
  sleep 1
  local w0 c0 t0 w1 c1 t1
  w0=$(wakeups) c0=$(cpu_ns) t0=$(date +%s%N)
  sleep "$measure_seconds"
  w1=$(wakeups) c1=$(cpu_ns) t1=$(date +%s%N)
  awk -v w=$((w1 - w0)) -v c=$((c1 - c0)) -v t=$((t1 - t0)) 'BEGIN { printf "%.1f %.3f\n", w / (t / 1e9), 100 * c / t }'
}

# One session through every waiting place; prints "PLACE RATE PERCENT" lines,
# then "caret PERIOD_MS" and "key MEDIAN_MS MAX_MS".
session() {
  program=$1
  launch
  laptop_full_screen
  echo "picture ${view_w}x${view_h} ${win_w}x${win_h}"
  echo "splash $(waiting)"
  past_splash
  echo "main-loop $(waiting)"
  local at
  at=$(root_of 12 8)
  echo "key $(screen_watch latency F10 Escape $at 15)"
  until_shown 5 placement_shown || fail "ESC did not close the menu"
  open_menu
  echo "menu $(waiting)"
  keys Escape
  until_shown 5 placement_shown || fail "ESC did not close the menu"
  keys Return
  expect_shown dialog
  echo "dialog $(waiting)"
  read -r period _ <<<"$(screen_watch blink $(root_of $((dialog_x + 215)) $((dialog_y + 39))) 6)"
  echo "caret $period"
  type_text 5
  keys Return
  until_shown 5 placement_shown || fail "the charge was not placed"
  enter_build
  echo "build $(waiting)"
  keys Escape
  until_shown 5 placement_shown || fail "ESC did not leave build mode"
  enter_delete
  echo "delete $(waiting)"
  keys Escape
  until_shown 5 placement_shown || fail "ESC did not leave delete mode"
  enter_description
  echo "description $(waiting)"
  # Through the demonstration and back, for the memory figure.
  keys space
  expect_shown demo
  sleep 3
  keys Escape  # a Space would go on to place a charge
  sleep 0.5
  echo "memory $(awk '/^VmHWM/ { print $2 }' "/proc/$program_pid/status")"
  keys alt+x
  expect_exit 1 5 "Alt-X"
  menu_item=1
}

# The time from starting the program to the first white pixel of the
# opening screen on the display, polled straight from the X server.
splash_times() {
  python3 - "$program" "$1" <<'PY'
import ctypes, os, signal, subprocess, sys, time

x11 = ctypes.CDLL("libX11.so.6")
x11.XOpenDisplay.restype = ctypes.c_void_p
x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
x11.XDefaultRootWindow.restype = ctypes.c_ulong
x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
x11.XDisplayWidth.argtypes = x11.XDisplayHeight.argtypes = [ctypes.c_void_p, ctypes.c_int]
x11.XGetImage.restype = ctypes.c_void_p
x11.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int, ctypes.c_uint,
                          ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
x11.XGetSubImage.restype = ctypes.c_void_p
x11.XGetSubImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int, ctypes.c_uint,
                             ctypes.c_uint, ctypes.c_ulong, ctypes.c_int, ctypes.c_void_p, ctypes.c_int,
                             ctypes.c_int]

class XImage(ctypes.Structure):
    _fields_ = [("width", ctypes.c_int), ("height", ctypes.c_int), ("xoffset", ctypes.c_int),
                ("format", ctypes.c_int), ("data", ctypes.c_void_p), ("byte_order", ctypes.c_int),
                ("bitmap_unit", ctypes.c_int), ("bitmap_bit_order", ctypes.c_int), ("bitmap_pad", ctypes.c_int),
                ("depth", ctypes.c_int), ("bytes_per_line", ctypes.c_int), ("bits_per_pixel", ctypes.c_int)]

ZPixmap, AllPlanes = 2, 0xFFFFFFFF
program, runs = sys.argv[1], int(sys.argv[2])
d = x11.XOpenDisplay(None)
root = x11.XDefaultRootWindow(d)
w, h = x11.XDisplayWidth(d, 0), x11.XDisplayHeight(d, 0)
image = x11.XGetImage(d, root, 0, 0, w, h, AllPlanes, ZPixmap)
info = XImage.from_address(image)
size = info.bytes_per_line * info.height
env = dict(os.environ)
env["ASAN_OPTIONS"] = (env.get("ASAN_OPTIONS", "") + ":detect_leaks=0").lstrip(":")

def white_shown():
    x11.XGetSubImage(d, root, 0, 0, w, h, AllPlanes, ZPixmap, image, 0, 0)
    data = ctypes.string_at(info.data, size)
    at = data.find(b"\xff\xff\xff")
    while at >= 0:
        if at % 4 == 0:
            return True
        at = data.find(b"\xff\xff\xff", at + 1)
    return False

if white_shown():
    sys.exit("the display shows white before the program starts")
for _ in range(runs):
    start = time.monotonic()
    child = subprocess.Popen([program], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, env=env)
    shown = None
    while time.monotonic() - start < 20 and child.poll() is None:
        if white_shown():
            shown = time.monotonic()
            break
    if shown is None:
        child.kill()
        sys.exit("the opening screen did not show")
    print(int((shown - start) * 1000 + 0.5))
    child.send_signal(signal.SIGTERM)
    child.wait(10)
    # Until the window has gone from the display.
    while white_shown():
        time.sleep(0.01)
PY
}

start_display

echo "== waiting for the user (goal: at most $most_wakeups wake-ups a second and $most_cpu% of one core) =="
program_now=$(realpath "$program")
session "$program_now" >"$work/now" || exit 1
# A baseline from before the picture filled the screen shows whole scales
# only; the helpers must look for it there.
[ -n "$baseline" ] && { whole_scales=${KALVERO_BASELINE_WHOLE_SCALES:-1} session "$baseline" >"$work/before" || exit 1; }
value() { awk -v k="$2" -v f="$3" '$1 == k { print $f }' "$work/$1"; }
ratio() { [ -n "$baseline" ] && awk -v a="$1" -v b="$2" 'BEGIN { if (a > 0) printf "  (%.1fx fewer)", b / a; else printf "  (from %s)", b }'; }
for place in splash main-loop menu dialog build delete description; do
  rate=$(value now $place 2) cpu=$(value now $place 3)
  verdict=$(awk -v r="$rate" -v c="$cpu" -v mr=$most_wakeups -v mc=$most_cpu 'BEGIN { print (r <= mr && c <= mc) ? "PASS" : "FAIL" }')
  line=$(printf '%-12s %6.1f wake-ups/s  %6.3f%% of one core  %s' "$place" "$rate" "$cpu" "$verdict")
  if [ -n "$baseline" ]; then
    line+=$(printf '   before: %6.1f wake-ups/s %6.3f%%' "$(value before $place 2)" "$(value before $place 3)")
    line+=$(ratio "$rate" "$(value before $place 2)")
    line+=$(awk -v a="$cpu" -v b="$(value before $place 3)" 'BEGIN { if (a > 0) printf ", %.1fx less processor", b / a }')
  fi
  echo "$line"
  summary+=("$line")
  [ "$verdict" = PASS ] || failures=$((failures + 1))
done
period=$(value now caret 2)
verdict=$(awk -v p="$period" 'BEGIN { print (p >= 900 && p <= 1100) ? "PASS" : "FAIL" }')
line="caret period  $period ms (goal 1000 ms, within 10%)  $verdict"
[ -n "$baseline" ] && line+="   before: $(value before caret 2) ms"
echo "$line"
summary+=("$line")
[ "$verdict" = PASS ] || failures=$((failures + 1))
line="key to screen (F10 to the menu)  median $(value now key 2) ms, max $(value now key 3) ms"
if [ -n "$baseline" ]; then
  line+="   before: median $(value before key 2) ms, max $(value before key 3) ms"
  line+=$(awk -v a="$(value now key 2)" -v b="$(value before key 2)" 'BEGIN { printf "  (%.2fx)", a / b }')
fi
echo "$line"
summary+=("$line")
line="the picture  $(value now picture 2) in a $(value now picture 3) window"
[ -n "$baseline" ] && line+="   before: $(value before picture 2)"
echo "$line"
summary+=("$line")
line="peak memory (VmHWM)  $(value now memory 2) kB"
[ -n "$baseline" ] && line+="   before: $(value before memory 2) kB"
echo "$line"
summary+=("$line")
program=$program_now

echo "== launch to the opening screen =="
splash=$(splash_times 5) || fail "could not time the opening screen"
read -r -a ms <<<"$(sort -n <<<"$splash" | tr '\n' ' ')"
line=$(printf 'launch to splash  median %d ms (min %d, max %d, 5 launches)' "${ms[2]}" "${ms[0]}" "${ms[4]}")
echo "$line"
summary+=("$line")

bench="$(dirname "$program")/bench/tracer_bench"
if [ -x "$bench" ]; then
  echo "== tracer benchmark ($bench) =="
  "$bench" --benchmark_min_time=0.2 2>&1 | grep -v '^\*\*\*'
else
  echo "== tracer benchmark: none at $bench =="
fi

echo
echo "== summary =="
echo "machine: $(nproc) cores, $(awk -F': ' '/^model name/ { print $2; exit }' /proc/cpuinfo)"
echo "program: $program"
printf '%s\n' "${summary[@]}"
[ "$failures" = 0 ] || { echo "figures: $failures figure(s) off their goal" >&2; exit 1; }
