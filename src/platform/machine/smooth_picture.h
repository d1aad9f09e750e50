// The screen shown between whole scales, made on the processor, for a host
// whose renderer has no graphics processor to do it: the screen copy
// enlarged by nearest neighbour to a whole multiple and brought down to the
// picture's size by linear filtering, as a graphics processor samples a
// texture (screen_fit.h), in one pass. Only the part of the picture that a
// changed area of the screen reaches is made again.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/machine/screen_copy.h"

struct SmoothPicture {
  int w = 0, h = 0;  // the picture's size
  int multiple = 0;  // the whole multiple it is brought down from
  std::vector<uint32_t> pixels;  // w x h, a row after another, as the copy's
  // For each column (row) of the picture, the two screen columns (rows) it
  // is made from and the second one's weight in 256ths.
  struct Tap {
    int16_t a = 0, b = 0;
    uint16_t weight = 0;
  };
  std::vector<Tap> columns, rows;
  // For each screen column (row), the first and last picture column (row)
  // made from it.
  std::vector<int> columnSpan, rowSpan;
};

// Sizes the picture for w x h from the given whole multiple; its pixels are
// then still to be made in full.
void SizeSmoothPicture(SmoothPicture& picture, int w, int h, int multiple);

// Makes the part of the picture that the screen area reached (all of it
// when all) from the copy; gives that part in the picture's pixels as
// {x, y, w, h}, w 0 when none.
struct PictureArea {
  int x = 0, y = 0, w = 0, h = 0;
};
PictureArea UpdateSmoothPicture(SmoothPicture& picture, const ScreenCopy& copy, const DirtyRect& area, bool all);
