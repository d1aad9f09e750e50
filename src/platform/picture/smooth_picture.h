// The screen shown at a size that is not a whole multiple of it, made on
// the processor, a few rows at a time and only where the screen changed.
// Each picture pixel is the screen as the pixel's square covers it: a
// picture pixel that lies within one screen pixel is that pixel, one that
// straddles two (or four) is their mix in the shares it covers. So an edge
// between two screen pixels is at most one picture pixel soft, a line of
// one screen pixel is as wide in the picture as it is at that scale, and at
// a whole multiple the picture is the nearest-neighbour one. A picture
// smaller than the screen takes a linear mix of the two screen pixels
// nearest to each of its pixels. Each screen row a part needs is taken
// across the columns once and the picture's rows mixed down from those,
// four pixels at a time where the processor has SSE2 (in the same sums, so
// the same pixels as one at a time).
#pragma once
#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/picture/screen_copy.h"

struct SmoothPicture {
  static constexpr int StripRows = 32;
  int w = 0, h = 0;  // the picture's size
  // For each column (row) of the picture, the two screen columns (rows) it
  // is made from and the second one's share in 256ths.
  struct Tap {
    int16_t a = 0, b = 0;
    uint16_t weight = 0;
  };
  std::vector<Tap> columns, rows;
  // Each column's share of its second screen column again, four times
  // over (one for each channel of a pixel), for mixing pixels four at once.
  std::vector<uint16_t> columnShares;
  // For each screen column (row), the first and last picture column (row)
  // made from it.
  std::vector<int> columnSpan, rowSpan;
  // The rows last made: w x StripRows, a row after another.
  std::vector<uint32_t> strip;
  // Two screen rows as wide as the picture, each taken across its columns
  // (the first step of making a row), kept while a part is made.
  std::vector<uint32_t> across[2];
};

// Sizes the picture for w x h.
void SizeSmoothPicture(SmoothPicture& picture, int w, int h);

// A part of the picture, in its pixels; w 0 for none.
struct PictureArea {
  int x = 0, y = 0, w = 0, h = 0;
};
// The part of the picture that a changed area of the screen reaches.
PictureArea SmoothPictureReach(const SmoothPicture& picture, const DirtyRect& area);

// Makes a part of the picture of at most StripRows rows from the copy into
// the strip: its pixel (x, y) lands at strip[(y - part.y) * w + x].
void MakeSmoothRows(SmoothPicture& picture, const ScreenCopy& copy, const PictureArea& part);

// Makes the part of the picture that a changed area of the screen reaches,
// a strip at a time, and hands each to show(part, first pixel, pixels a
// row).
template <typename Show>
void MakeSmoothArea(SmoothPicture& picture, const ScreenCopy& copy, const DirtyRect& area, Show&& show) {
  PictureArea reach = SmoothPictureReach(picture, area);
  for (int y = reach.y; reach.w > 0 && y < reach.y + reach.h; y += SmoothPicture::StripRows) {
    PictureArea part{reach.x, y, reach.w, std::min(SmoothPicture::StripRows, reach.y + reach.h - y)};
    MakeSmoothRows(picture, copy, part);
    show(part, &picture.strip[size_t(part.x)], picture.w);
  }
}

// The same for every band of a change.
template <typename Show>
void MakeSmoothPicture(SmoothPicture& picture, const ScreenCopy& copy, const ScreenChange& change, Show&& show) {
  for (int b = 0; b < change.count; ++b) MakeSmoothArea(picture, copy, change.bands[b], show);
}
