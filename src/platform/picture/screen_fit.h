// Where a host shows the 640x480 screen in the area it has for it, in the
// host's device pixels, and how the picture is made that size.
//
// By default the picture is the largest 4:3 size the area holds, at any
// scale, and crisp (smooth_picture.h): each of its pixels is the screen as
// the pixel covers it, so an edge between two screen pixels is at most one
// of its pixels soft. Where the picture is a whole multiple, it is the
// plain nearest-neighbour picture.
//
// A picture made on the processor costs by its pixels, not by the
// screen's: memory (on the page some 15 MiB a million, in the canvas and
// the compositor's copies of it) and work at every frame (a browser that
// composites on the processor copies every pixel of every canvas on the
// page at each frame, some 2.5 ms for 6 million). So it is made in
// blocks, by this rule:
// - Up to 1600x1200 device pixels (a monitor of up to 1920x1200 at one
//   device pixel a point, a classroom's common case) it is made pixel for
//   pixel. There a device pixel is large enough to see, and blocks of two
//   would make every edge twice as soft; the picture has at most 1.9
//   million pixels.
// - Larger, the display is a dense one (a high-density screen, a 4K
//   monitor): the picture is made at a whole fraction of its device
//   pixels, 1/block in each direction, block the smallest whole number
//   that brings it to a million pixels or fewer (about what a 1366x768
//   laptop's picture has), and each of its pixels is shown as a block of
//   block x block device pixels, by nearest neighbour. Lines stay even in
//   device pixels, an edge is one block soft (at most about a point and a
//   half), and the picture costs what a small one does whatever the
//   display's density: 960x720 made for a 3840x2160 display, 1080x810
//   for 2880x1620. Its size goes in steps of a block, so it may be a few
//   device pixels smaller than the largest 4:3 size; a whole multiple at
//   least as large is shown in its place.
// Where the host asks, the picture made on the processor goes in steps of
// its unit too: a page's is a whole number of CSS pixels across and down,
// as a browser draws a canvas over whole ones.
//
// With whole scales only (the user's choice), the picture is the largest
// whole multiple of the screen in device pixels that fits, as on a
// pixel-exact monitor; where even the screen's own size does not fit, the
// screen is shrunk to fit.
#pragma once

struct ScreenFit {
  int x = 0, y = 0;  // the picture's top left corner in the area
  int w = 0, h = 0;  // its size
  // Unless smooth, the picture is the screen stretched to w x h by nearest
  // neighbour (a whole multiple, or smaller than the screen).
  bool smooth = false;
  // When smooth: the picture is made at w / block x h / block, each of its
  // pixels shown as block x block device pixels.
  int block = 1;
};

// areaW x areaH: the host's area in device pixels; unit: unless a whole
// multiple, the picture's width and height are whole multiples of unit
// device pixels.
ScreenFit FitScreen(int areaW, int areaH, bool wholeOnly, int unit = 1);
