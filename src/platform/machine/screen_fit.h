// Where a host shows the 640x480 screen in the area it has for it, in the
// host's device pixels, and how the picture is made that size.
//
// By default the picture is the largest 4:3 size the area holds, at any
// scale. It stays crisp: the screen is first enlarged by nearest neighbour
// to the smallest whole multiple at least as large, and that is brought
// down to the picture's size with smooth filtering, so that an edge between
// two screen pixels is at most one device pixel soft. Where the picture is
// a whole multiple itself, it is the plain nearest-neighbour picture.
//
// With whole scales only (the user's choice), the picture is the largest
// whole multiple of the screen that fits, as on a pixel-exact monitor; where
// even the least allowed multiple does not fit, the screen is shrunk to fit.
#pragma once

struct ScreenFit {
  int x = 0, y = 0;  // the picture's top left corner in the area
  int w = 0, h = 0;  // its size
  // The whole multiple the screen is first enlarged to by nearest
  // neighbour. Unless smooth, the picture is the screen stretched to w x h
  // by nearest neighbour (a whole multiple, or smaller than the screen).
  int multiple = 1;
  bool smooth = false;  // the enlarged screen is brought down to w x h smoothly
};

// areaW x areaH: the host's area in device pixels. With wholeOnly, whole
// scales of at least leastMultiple (where one screen pixel must cover more
// than one device pixel to be seen, as on a high-density screen).
ScreenFit FitScreen(int areaW, int areaH, bool wholeOnly, int leastMultiple = 1);
