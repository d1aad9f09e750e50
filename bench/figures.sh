#!/bin/bash
# The desktop build's figures in Xvfb: processor use while the program
# waits for the user in each of its places, the time from launch to the
# opening screen, peak memory, and the tracer benchmark beside it.
# Usage: figures.sh [path/to/kalvero]   (default build/kalvero)
set -u
program=${1:-build/kalvero}
[ -x "$program" ] || { echo "figures: no program at $program" >&2; exit 1; }
source "$(dirname "$0")/../tests/window/lib/common.bash"

measure_seconds=${KALVERO_FIGURES_SECONDS:-8}
budget=2.0
ticks_per_second=$(getconf CLK_TCK)
summary=()
failures=0

# idle_figure NAME: processor use over measure_seconds, after a second to
# settle, as a percentage of one core against the budget.
idle_figure() {
  sleep 1
  local before after line verdict
  before=$(cpu_ticks)
  sleep "$measure_seconds"
  after=$(cpu_ticks)
  line=$(awk -v t=$((after - before)) -v hz="$ticks_per_second" -v s="$measure_seconds" -v b="$budget" -v n="$1" \
    'BEGIN { p = 100 * t / hz / s; printf "%-22s %5.2f%% of one core over %d s  %s", n, p, s, p < b ? "PASS" : "FAIL" }')
  echo "$line"
  summary+=("$line")
  [[ $line == *FAIL ]] && failures=$((failures + 1))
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

start_x

echo "== launch to the opening screen =="
splash=$(splash_times 5) || fail "could not time the opening screen"
read -r -a ms <<<"$(sort -n <<<"$splash" | tr '\n' ' ')"
line=$(printf 'launch to splash        median %d ms (min %d, max %d, 5 launches)' "${ms[2]}" "${ms[0]}" "${ms[4]}")
echo "$line"
summary+=("$line")

echo "== processor use while waiting for the user (budget ${budget}% of one core) =="
launch
past_splash
idle_figure "main loop"
open_menu
idle_figure "menu"
keys Escape
until_shown 5 placement_shown || fail "ESC did not close the menu"
keys Return
expect_shown dialog
idle_figure "charge dialog"
type_text 5
keys Return
until_shown 5 placement_shown || fail "the charge was not placed"
enter_build
idle_figure "build mode"
keys Escape
until_shown 5 placement_shown || fail "ESC did not leave build mode"
enter_delete
idle_figure "delete mode"
keys Escape
until_shown 5 placement_shown || fail "ESC did not leave delete mode"
enter_description
idle_figure "description page"
# Through the demonstration and back, for the memory figure.
keys space
expect_shown demo
sleep 3
# ESC: a Space would go on to place a charge.
keys Escape
sleep 0.5

hwm=$(awk '/^VmHWM/ { print $2, $3 }' "/proc/$program_pid/status")
line="peak memory (VmHWM)    $hwm"
echo "$line"
summary+=("$line")
keys alt+x
expect_exit 1 5 "Alt-X"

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
[ "$failures" = 0 ] || { echo "figures: $failures figure(s) over budget" >&2; exit 1; }
