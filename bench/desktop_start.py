#!/usr/bin/env python3
"""The time from starting the program to the opening screen shown, read
straight from the X server.

  desktop_start.py RUNS PROGRAM [OPTION...]

A first start finds where the opening screen's white shows, reading the
whole display (which takes some milliseconds a look); it is not counted.
Then RUNS starts are timed, each from the moment before the process is
started to the first look at which a small box around that place shows
white, looked at without pause. Each program is ended with SIGTERM and
the display left black before the next. Prints the median in
milliseconds.
"""
import ctypes
import os
import signal
import statistics
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "window", "lib"))
from xdisplay import AllPlanes, ZPixmap, XImage, open_root, x11  # noqa: E402

runs, command = int(sys.argv[1]), sys.argv[2:]
display, root = open_root("desktop_start")
x11.XDisplayWidth.argtypes = x11.XDisplayHeight.argtypes = [ctypes.c_void_p, ctypes.c_int]
width, height = x11.XDisplayWidth(display, 0), x11.XDisplayHeight(display, 0)
env = dict(os.environ)
env["ASAN_OPTIONS"] = (env.get("ASAN_OPTIONS", "") + ":detect_leaks=0").lstrip(":")
LimitS = 20
Box = 16


def white_in(left, top, w, h):
    """The first white pixel of the display's area, (x, y), or None."""
    image = x11.XGetImage(display, root, left, top, w, h, AllPlanes, ZPixmap)
    if not image:
        sys.exit("desktop_start: cannot read the display")
    info = XImage.from_address(image)
    data = ctypes.string_at(info.data, info.bytes_per_line * info.height)
    step, pitch = info.bits_per_pixel // 8, info.bytes_per_line
    x11.XDestroyImage(image)
    at = data.find(b"\xff\xff\xff")
    while at >= 0:
        if at % step == 0 and (at % pitch) // step < w:
            return left + (at % pitch) // step, top + at // pitch
        at = data.find(b"\xff\xff\xff", at + 1)
    return None


def start(look):
    """Starts the program and looks until look() finds white: the time in
    ms and the place."""
    t0 = time.monotonic()
    child = subprocess.Popen(command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, env=env)
    found = None
    while found is None and time.monotonic() - t0 < LimitS and child.poll() is None:
        found = look()
    shown = time.monotonic()
    child.send_signal(signal.SIGTERM)
    child.wait(10)
    if found is None:
        sys.exit("desktop_start: the opening screen did not show")
    # Until the window has gone from the display.
    while white_in(0, 0, width, height):
        time.sleep(0.01)
    return 1000 * (shown - t0), found


if white_in(0, 0, width, height):
    sys.exit("desktop_start: the display shows white before the program starts")
_, (x, y) = start(lambda: white_in(0, 0, width, height))
left, top = max(0, x - Box // 2), max(0, y - Box // 2)
w, h = min(Box, width - left), min(Box, height - top)
times = [start(lambda: white_in(left, top, w, h))[0] for _ in range(runs)]
print(f"{statistics.median(times):.1f}")
