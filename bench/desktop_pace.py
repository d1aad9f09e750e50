#!/usr/bin/env python3
"""Times a traced ring on the X display, straight from the server.

  desktop_pace.py VIEW_X VIEW_Y VIEW_W VIEW_H CLICK_X CLICK_Y RING_PIXELS SAMPLES

VIEW_*: where the picture of the 640x480 screen is on the display.
RING_PIXELS is a file of the ring's pixels (screen x y, one a line) as the
native headless machine draws them. Clicks the left button at screen pixel
(CLICK_X, CLICK_Y) through XTest, then reads the ring's bounding box from
the root window as fast as it can and notes when each of SAMPLES pixels
spread along the ring turns black (at a scale that is not whole, nearly
black: the display's pixel at a screen pixel's middle is then at least
seven eighths of its colour). Sorted by that time, the k-th sample
stands for the (k N / S)-th of the ring's N pixels; a line fitted through
the middle 80% gives the pace. Prints "PIXELS PIXELS_PER_SECOND".
"""
import os
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "window", "lib"))
from xdisplay import AllPlanes, ZPixmap, open_root, x11, xtst  # noqa: E402

view_x, view_y, view_w, view_h, click_x, click_y = map(int, sys.argv[1:7])
ring = [tuple(map(int, line.split())) for line in open(sys.argv[7]) if line.strip()]
count = int(sys.argv[8])
sample = [ring[int(k * len(ring) / count)] for k in range(count)]
at = lambda x, y: (view_x + (2 * x + 1) * view_w // 1280, view_y + (2 * y + 1) * view_h // 960)
Dark = 0x30
points = [at(x, y) for x, y in sample]
left, top = min(p[0] for p in points), min(p[1] for p in points)
width, height = max(p[0] for p in points) - left + 1, max(p[1] for p in points) - top + 1

display, root = open_root("desktop_pace")
xtst.XTestFakeMotionEvent(display, -1, *at(click_x, click_y), 0)
x11.XFlush(display)
time.sleep(0.3)
xtst.XTestFakeButtonEvent(display, 1, 1, 0)
xtst.XTestFakeButtonEvent(display, 1, 0, 0)
x11.XFlush(display)

seen = {}
limit = time.monotonic() + 20
while len(seen) < len(points) and time.monotonic() < limit:
    image = x11.XGetImage(display, root, left, top, width, height, AllPlanes, ZPixmap)
    now = time.monotonic()
    for i, (px, py) in enumerate(points):
        if i not in seen and (x11.XGetPixel(image, px - left, py - top) >> 8) & 0xFF < Dark:
            seen[i] = now
    x11.XDestroyImage(image)
if len(seen) < len(points):
    sys.exit(f"desktop_pace: only {len(seen)} of {len(points)} sampled pixels turned black")

times = sorted(seen.values())
pts = [(t, (k + 0.5) * len(ring) / len(times)) for k, t in enumerate(times)]
pts = pts[len(pts) // 10:-(len(pts) // 10) or None]
mt = sum(p[0] for p in pts) / len(pts)
mi = sum(p[1] for p in pts) / len(pts)
slope = sum((t - mt) * (i - mi) for t, i in pts) / sum((t - mt) ** 2 for t, _ in pts)
print(f"{len(ring)} {slope:.0f}")
