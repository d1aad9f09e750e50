#!/usr/bin/env python3
"""Whether the picture of the main screen's field is crisp and even, at
the scale it is shown: a check of the desktop's window and the page alike.

  grid_crisp.py RGB_FILE WIDTH HEIGHT VIEW_X VIEW_Y VIEW_W VIEW_H [BLOCK]

RGB_FILE: a screenshot as RGB bytes, WIDTH x HEIGHT; VIEW_*: where the
picture of the 640x480 screen is in it; BLOCK (default 1): the picture is
made of blocks of BLOCK x BLOCK pixels of the shot, each of which must be of
one colour, and the check below is made in the blocks. Along rows through the middle of
the grid's cells, and columns likewise, every edge between grey and white
(the grid's lines and axes) must be at most one pixel soft: between a run of
grey and a run of white at most one pixel of neither, and where a line shows
no pixel of its own colour at most two. And every line must be as wide as
its screen pixels at this scale (its whiteness summed across it within a
fifth of a whole number of screen pixels), which a picture stretched by
nearest neighbour alone, its lines one or two pixels wide, is not. Nothing
else may lie on those rows and columns (keep the pointer away). Prints the
number of edges crossed; exits non-zero with the faults found.
"""
import sys

shot = sys.argv[1]
width, height, vx, vy, vw, vh = map(int, sys.argv[2:8])
block = int(sys.argv[8]) if len(sys.argv) > 8 else 1
data = open(shot, "rb").read()
Grey, White = 0xA2, 0xFF
# In blocks: the picture's own pixels, bw x bh of them.
bw, bh = vw // block, vh // block
scale = bw / 640
at_x = lambda x: (2 * x + 1) * bw // 1280
at_y = lambda y: (2 * y + 1) * bh // 960
rgb = lambda x, y: data[3 * (y * width + x):3 * (y * width + x) + 3]

edges, faults = 0, []
def px(bx, by):
    """The green of block (bx, by), once its pixels are found all alike."""
    x0, y0 = vx + bx * block, vy + by * block
    first = rgb(x0, y0)
    if block > 1 and any(rgb(x0 + i, y0 + j) != first for j in range(block) for i in range(block)):
        faults.append(f"the block at ({x0}, {y0}) is not of one colour")
    return first[1]

def check(values, where):
    global edges
    runs = []
    for v in values:
        kind = "G" if v == Grey else "W" if v == White else "M" if Grey < v < White else "X"
        if kind == "X":
            faults.append(f"{where}: a pixel of {v:#x}, neither grey nor white nor between")
            return
        if runs and runs[-1][0] == kind:
            runs[-1][1].append(v)
        else:
            runs.append([kind, [v]])
    for i in range(1, len(runs) - 1):
        before, (kind, vs), after = runs[i - 1][0], runs[i], runs[i + 1][0]
        if kind == "M" and len(vs) > (1 if before != after else 2):
            faults.append(f"{where}: {len(vs)} soft pixels between {before} and {after}")
    # A line: what lies between two runs of grey.
    line = []
    for kind, vs in runs:
        if kind != "G":
            line += vs
            continue
        if line:
            pixels = sum((v - Grey) / (White - Grey) for v in line) / scale
            if abs(pixels - round(pixels)) > 0.2 or round(pixels) < 1:
                faults.append(f"{where}: a line {pixels:.2f} screen pixels wide")
            edges += 2
        line = []

# The grid's lines are 40 pixels apart, at x = 40 to 600 and y = 62 to 382.
for y in range(42, 410, 40):
    check([px(x, at_y(y)) for x in range(at_x(12), at_x(628))], f"screen row {y}")
for x in range(20, 620, 40):
    check([px(at_x(x), y) for y in range(at_y(30), at_y(415))], f"screen column {x}")
if faults:
    sys.exit("; ".join(dict.fromkeys(faults[:5])))
print(edges)
