#!/usr/bin/env python3
"""The saved pictures for the desktop's tests, Linux's and Windows's.

  picture_files.py write DIR
      Writes the files a user might give --charges for a saved picture:
      good.png (a picture with the layout's chunk, as kalvero writes it:
      200,100,10;400,300,10;200,300,-5) and the ones it refuses: text.png
      (no PNG at all), foreign.png (another program's, with no layout),
      cut.png (good.png cut short), long.png (a chunk longer than a layout
      can be), notutf8.png (a chunk that is not UTF-8) and many.png (a
      layout of 60 charges).
  picture_files.py check SCREEN.png PRINT.png SHOT LAYOUT
      Checks a pair of pictures the program saved against the screen: both
      1920x1440, each screen pixel a square of 3x3; the screen's picture
      pixel for pixel the screen (SHOT: its 640x480 pixels as RGB bytes),
      the ink picture each screen colour mapped as the program maps it;
      both saying kalvero made them, with charges=LAYOUT.
"""
import os
import struct
import sys
import zlib

Layout = "200,100,10;400,300,10;200,300,-5"
# The screen's colours on the main screen, and the ink picture's for each.
Ink = {"a2a2a2": "ffffff", "ffffff": "c8c8c8", "000000": "000000", "515151": "808080"}


def chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))


def png(texts):
    header = struct.pack(">IIBBBBB", 2, 2, 8, 2, 0, 0, 0)
    rows = bytes([0, 255, 0, 0, 0, 255, 0, 0, 0, 0, 255, 255, 255, 255])
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
            b"".join(chunk(b"tEXt", k.encode("latin-1") + b"\0" + t) for k, t in texts) +
            chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b""))


def write(folder):
    os.makedirs(folder, exist_ok=True)
    good = png([("Software", b"kalvero 1.0"), ("kalvero layout", ("charges=" + Layout).encode())])
    files = {
        "good.png": good,
        "text.png": (Layout + "\n").encode(),
        "foreign.png": png([("Software", b"another program")]),
        "cut.png": good[: len(good) - 20],
        "long.png": png([("kalvero layout", b"charges=" + b"1" * 2000)]),
        "notutf8.png": png([("kalvero layout", b"charges=\xff\xfe")]),
        "many.png": png([("kalvero layout", ("charges=" + ";".join(["300,200,5"] * 60)).encode())]),
    }
    for name, data in files.items():
        with open(os.path.join(folder, name), "wb") as f:
            f.write(data)


def read(path):
    """The picture's size, its pixels as RRGGBB strings and its text chunks."""
    data = open(path, "rb").read()
    assert data[:8] == b"\x89PNG\r\n\x1a\n", path + ": not a PNG"
    at, idat, texts, palette = 8, b"", {}, []
    while at < len(data):
        n, kind = struct.unpack(">I4s", data[at:at + 8])
        body = data[at + 8:at + 8 + n]
        if kind == b"IHDR":
            w, h, depth, colour = struct.unpack(">IIBB", body[:10])
        elif kind == b"PLTE":
            palette = [body[i:i + 3].hex() for i in range(0, n, 3)]
        elif kind == b"IDAT":
            idat += body
        elif kind == b"tEXt":
            keyword, _, text = body.partition(b"\0")
            texts[keyword.decode("latin-1")] = text.decode()
        at += 12 + n
    assert depth == 4 and colour == 3, path + ": not 4-bit palette colours"
    raw = zlib.decompress(idat)
    row = (w + 1) // 2
    pixels = []
    for y in range(h):
        line = raw[y * (row + 1) + 1:(y + 1) * (row + 1)]
        pixels.append([palette[(line[x // 2] >> (0 if x % 2 else 4)) & 15] for x in range(w)])
    return w, h, pixels, texts


def check(screen_png, print_png, shot, layout):
    raw = open(shot, "rb").read()
    screen = [[raw[3 * (y * 640 + x):3 * (y * 640 + x) + 3].hex() for x in range(640)] for y in range(480)]
    for path, mapped in ((screen_png, lambda c: c), (print_png, lambda c: Ink.get(c, "?"))):
        w, h, pixels, texts = read(path)
        if (w, h) != (1920, 1440):
            sys.exit(f"{path} is {w}x{h}, not 1920x1440")
        wrong = sum(pixels[y][x] != mapped(screen[y // 3][x // 3]) for y in range(h) for x in range(w))
        if wrong:
            sys.exit(f"{path}: {wrong} pixels are not the screen's pixel under them, mapped")
        if not texts.get("Software", "").startswith("kalvero "):
            sys.exit(f"{path} does not say kalvero made it: {texts}")
        if texts.get("kalvero layout") != "charges=" + layout:
            sys.exit(f"{path} carries the layout {texts.get('kalvero layout')!r}, not {layout!r}")


if __name__ == "__main__":
    if sys.argv[1] == "write":
        write(sys.argv[2])
    else:
        check(*sys.argv[2:6])
