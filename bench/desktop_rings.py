#!/usr/bin/env python3
"""Traces rings in build mode and times each on the X display, straight
from the server, with the program's processor time while it traces.

  desktop_rings.py PID VIEW_X VIEW_Y VIEW_W VIEW_H RING_FILE...

VIEW_*: where the picture of the 640x480 screen is on the display. Each
RING_FILE holds the click's screen pixel on its first line ("x y") and
then every pixel the ring turns black, as the native headless machine
draws it (screen x y, one a line). For each ring: the pointer is moved to
the click's pixel through XTest and left to settle; the program's
processor time is read from its threads' nanoseconds
(/proc/PID/task/*/schedstat); the left button is clicked; the ring's pixels
next to the click's are watched until one turns black (the first traced
pixel shown: the walk begins beside the click and comes back to it last),
and then the ring's whole bounding box until every pixel of the ring has (the
ring closed). Each screen pixel is read at the display pixel that lies
most within it; between whole scales that pixel is the screen as it covers
it (a share o of the screen pixel's own colour, the rest its neighbours'),
so a black screen pixel shows at most 255 (1 - o) green and the grey or
white one it was at least 162 o: it counts as black below the middle of
the two. A picture whose pixels hold too little of their own (o of 0.61 or
less, a picture less than about 1.57 times the screen) cannot be read so.

Prints one line a ring: "PIXELS FIRST_MS CLOSED_MS CPU_NS SPAN_NS": the
click to the first pixel shown and to the ring closed, in milliseconds, and
the processor time and the time that passed from the moment before the
click to the ring closed, in nanoseconds.
"""
import ctypes
import glob
import os
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "window", "lib"))
from xdisplay import AllPlanes, ZPixmap, XImage, open_root, x11, xtst  # noqa: E402

pid = int(sys.argv[1])
view_x, view_y, view_w, view_h = map(int, sys.argv[2:6])
LimitS = 30
Grey = 162  # the lightest screen colour but white, green as the display shows it


def best_pixel(s, size, screen):
    """The picture pixel that lies most within screen pixel s, of a picture
    of size pixels made from screen pixels, and its share of s: (d, o)."""
    def share(d):
        # In units of 1 / size: picture pixel d spans screen units, screen
        # pixel s spans size of them.
        return max(0, min((d + 1) * screen, (s + 1) * size) - max(d * screen, s * size)) / screen
    first, last = s * size // screen, min(size - 1, ((s + 1) * size - 1) // screen)
    return max(((d, share(d)) for d in range(first, last + 1)), key=lambda p: p[1])


def at(x, y):
    """Where screen pixel (x, y) is read on the display, and the green level
    below which it counts as black."""
    dx, ox = best_pixel(x, view_w, 640)
    dy, oy = best_pixel(y, view_h, 480)
    o = ox * oy
    if 255 * (1 - o) >= Grey * o:
        sys.exit(f"desktop_rings: a {view_w}x{view_h} picture is too small to read a black pixel from")
    return view_x + dx, view_y + dy, (255 * (1 - o) + Grey * o) / 2


def cpu_ns():
    total = 0
    for path in glob.glob(f"/proc/{pid}/task/*/schedstat"):
        try:
            with open(path) as f:
                total += int(f.read().split()[0])
        except (OSError, ValueError, IndexError):
            pass
    return total


display, root = open_root("desktop_rings")


def dark_at(points):
    """Which of the display points are dark now: a list of booleans."""
    left, top = min(p[0] for p in points), min(p[1] for p in points)
    width, height = max(p[0] for p in points) - left + 1, max(p[1] for p in points) - top + 1
    image = x11.XGetImage(display, root, left, top, width, height, AllPlanes, ZPixmap)
    if not image:
        sys.exit("desktop_rings: cannot read the display")
    info = XImage.from_address(image)
    data = ctypes.string_at(info.data, info.bytes_per_line * info.height)
    pitch, step = info.bytes_per_line, info.bits_per_pixel // 8
    # Green: the second byte of a 32-bit pixel stored least significant
    # byte first, the third stored most significant first.
    green = 1 if info.byte_order == 0 else step - 2
    x11.XDestroyImage(image)
    return [data[(py - top) * pitch + (px - left) * step + green] < dark for px, py, dark in points]


for name in sys.argv[6:]:
    with open(name) as f:
        rows = [tuple(map(int, line.split())) for line in f if line.strip()]
    click, ring = rows[0], rows[1:]
    points = sorted({at(x, y) for x, y in ring})
    start = at(*click)
    # The walk plots its first pixel next to the click's and the click's
    # own when the ring closes.
    near = sorted({at(x, y) for x, y in ring if max(abs(x - click[0]), abs(y - click[1])) <= 2})
    xtst.XTestFakeMotionEvent(display, -1, start[0], start[1], 0)
    x11.XFlush(display)
    time.sleep(0.3)
    c0 = cpu_ns()
    t0 = time.monotonic_ns()
    xtst.XTestFakeButtonEvent(display, 1, 1, 0)
    xtst.XTestFakeButtonEvent(display, 1, 0, 0)
    x11.XFlush(display)
    first = None
    while first is None:
        if any(dark_at(near)):
            first = time.monotonic_ns()
        elif time.monotonic_ns() - t0 > LimitS * 1e9:
            sys.exit(f"desktop_rings: the click at {click} traced nothing within {LimitS} s")
    left = set(points)
    while left:
        now = [p for p, dark in zip(sorted(left), dark_at(sorted(left))) if dark]
        left.difference_update(now)
        if time.monotonic_ns() - t0 > LimitS * 1e9:
            sys.exit(f"desktop_rings: {len(left)} of the ring's {len(points)} pixels from {click} "
                     f"were not shown within {LimitS} s: {sorted(left)[:8]}")
    closed = time.monotonic_ns()
    c1 = cpu_ns()
    print(f"{len(ring)} {(first - t0) / 1e6:.2f} {(closed - t0) / 1e6:.2f} {c1 - c0} {closed - t0}", flush=True)
