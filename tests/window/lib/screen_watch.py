#!/usr/bin/env python3
"""Watches one pixel of the X display, straight from the server.

  screen_watch.py blink X Y SECONDS
      Polls the root window's pixel (X, Y) for SECONDS and prints the mean
      time between a change and the change after next (one blink period),
      in milliseconds, and how many changes it saw: "PERIOD_MS CHANGES".
  screen_watch.py latency KEY UNDO X Y RUNS
      RUNS times: presses KEY (an X keysym name) through XTest and times
      how long the pixel (X, Y) takes to change; then presses UNDO and waits
      for the pixel to come back. Prints the median and the largest time in
      milliseconds: "MEDIAN_MS MAX_MS".
"""
import statistics
import sys
import time

from xdisplay import AllPlanes, ZPixmap, open_root, x11, xtst

display, root = open_root("screen_watch")


def pixel(x, y):
    image = x11.XGetImage(display, root, x, y, 1, 1, AllPlanes, ZPixmap)
    if not image:
        sys.exit("screen_watch: cannot read the display")
    value = x11.XGetPixel(image, 0, 0) & 0xFFFFFF
    x11.XDestroyImage(image)
    return value


def press(name):
    code = x11.XKeysymToKeycode(display, x11.XStringToKeysym(name.encode()))
    if not code:
        sys.exit(f"screen_watch: no key {name}")
    xtst.XTestFakeKeyEvent(display, code, 1, 0)
    xtst.XTestFakeKeyEvent(display, code, 0, 0)
    x11.XFlush(display)


def until_changed(x, y, start_colour, limit_s=5.0):
    start = time.monotonic()
    while pixel(x, y) == start_colour:
        if time.monotonic() - start > limit_s:
            sys.exit(f"screen_watch: ({x}, {y}) did not change within {limit_s} s")
    return time.monotonic()


def blink(x, y, seconds):
    changes = []
    last = pixel(x, y)
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        now = pixel(x, y)
        if now != last:
            changes.append(time.monotonic())
            last = now
        time.sleep(0.002)
    periods = [changes[i + 2] - changes[i] for i in range(len(changes) - 2)]
    mean = 1000 * statistics.mean(periods) if periods else 0
    print(f"{mean:.0f} {len(changes)}")


def latency(key, undo, x, y, runs):
    times = []
    for _ in range(runs):
        before = pixel(x, y)
        sent = time.monotonic()
        press(key)
        times.append(1000 * (until_changed(x, y, before) - sent))
        time.sleep(0.3)
        shown = pixel(x, y)
        press(undo)
        until_changed(x, y, shown)
        while pixel(x, y) != before:
            time.sleep(0.01)
        # A random phase against the program's rests.
        time.sleep(0.2 + 0.1 * (len(times) % 7) / 7)
    print(f"{statistics.median(times):.1f} {max(times):.1f}")


mode = sys.argv[1]
if mode == "blink":
    blink(int(sys.argv[2]), int(sys.argv[3]), float(sys.argv[4]))
elif mode == "latency":
    latency(sys.argv[2], sys.argv[3], int(sys.argv[4]), int(sys.argv[5]), int(sys.argv[6]))
else:
    sys.exit(__doc__)
