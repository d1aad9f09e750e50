#!/usr/bin/env python3
"""Reads screen pixels out of a screenshot of the window: for each, the
window's pixel at the screen pixel's middle.

  screen_area.py SHOT VIEW_X VIEW_Y VIEW_W VIEW_H SNAP pixels X,Y ...
      RRGGBB for each screen pixel, one a line.
  screen_area.py SHOT VIEW_X VIEW_Y VIEW_W VIEW_H SNAP area X,Y,W,H
      The rectangle's pixels as RGB bytes, row by row.

SHOT is the shot's raw RGB bytes, with SHOT.size holding its "WIDTH HEIGHT".
VIEW_*: where the picture is in the window. With SNAP 1 (a picture that is
not a whole scale, smoothed between screen pixels), each pixel is taken as
the nearest of the colours the screen shows.
"""
import sys

Colours = [(0x00, 0x00, 0x00), (0x51, 0x51, 0x51), (0xA2, 0xA2, 0xA2), (0xFF, 0xFF, 0xFF)]

shot = sys.argv[1]
vx, vy, vw, vh = map(int, sys.argv[2:6])
snap = sys.argv[6] == "1"
mode = sys.argv[7]
width, height = map(int, open(shot + ".size").read().split())
data = open(shot, "rb").read()


def at(x, y):
    wx = min(width - 1, max(0, vx + (2 * x + 1) * vw // 1280))
    wy = min(height - 1, max(0, vy + (2 * y + 1) * vh // 960))
    i = 3 * (wy * width + wx)
    rgb = tuple(data[i:i + 3])
    if snap:
        rgb = min(Colours, key=lambda c: sum((a - b) ** 2 for a, b in zip(c, rgb)))
    return bytes(rgb)


if mode == "pixels":
    for p in sys.argv[8:]:
        x, y = map(int, p.split(","))
        print(at(x, y).hex().upper())
elif mode == "area":
    x0, y0, w, h = map(int, sys.argv[8].split(","))
    sys.stdout.buffer.write(b"".join(at(x, y) for y in range(y0, y0 + h) for x in range(x0, x0 + w)))
else:
    sys.exit(__doc__)
