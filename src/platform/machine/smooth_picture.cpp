#include "platform/machine/smooth_picture.h"

#include <algorithm>

namespace {

// The taps of a picture of size pixels made from screen pixels enlarged to
// screen * multiple: a picture pixel's middle, in the enlarged screen, lies
// between the middles of two enlarged pixels, and takes each in proportion.
void MakeTaps(std::vector<SmoothPicture::Tap>& taps, std::vector<int>& spans, int size, int screen, int multiple) {
  int enlarged = screen * multiple;
  taps.assign(size_t(size), {});
  spans.assign(size_t(screen) * 2, -1);
  for (int i = 0; i < size; ++i) {
    // The middle of pixel i, (i + 1/2) * enlarged / size, less the half of
    // an enlarged pixel, in units of 1 / (2 size).
    int64_t at = int64_t(2 * i + 1) * enlarged - size;
    int first = int(at / (2 * size));
    int64_t rest = at % (2 * size);
    int second = std::min(first + 1, enlarged - 1);
    SmoothPicture::Tap& t = taps[size_t(i)];
    t.a = int16_t(first / multiple);
    t.b = int16_t(second / multiple);
    t.weight = t.a == t.b ? 0 : uint16_t((rest * 256 + size) / (2 * size));
    for (int s : {int(t.a), int(t.b)}) {
      if (spans[size_t(2 * s)] < 0) spans[size_t(2 * s)] = i;
      spans[size_t(2 * s + 1)] = i;
    }
  }
}

// Two pixels mixed, w 256ths of the second: the red and blue channels
// together, then alpha and green.
inline uint32_t Mix(uint32_t p, uint32_t q, uint32_t w) {
  if (w == 0 || p == q) return p;
  uint32_t rb = ((p & 0x00FF00FF) * (256 - w) + (q & 0x00FF00FF) * w + 0x00800080) >> 8;
  uint32_t ag = (((p >> 8) & 0x00FF00FF) * (256 - w) + ((q >> 8) & 0x00FF00FF) * w + 0x00800080) >> 8;
  return (rb & 0x00FF00FF) | ((ag & 0x00FF00FF) << 8);
}

// The first and last picture pixels made from screen pixels first..last.
void Reach(const std::vector<int>& spans, int first, int last, int& from, int& to) {
  from = spans[size_t(2 * first)];
  to = spans[size_t(2 * last + 1)];
  // A screen pixel too narrow to make a picture pixel of its own.
  for (int s = first; from < 0 && s <= last; ++s) from = spans[size_t(2 * s)];
  for (int s = last; to < 0 && s >= first; --s) to = spans[size_t(2 * s + 1)];
}

}  // namespace

void SizeSmoothPicture(SmoothPicture& picture, int w, int h, int multiple) {
  picture.w = w;
  picture.h = h;
  picture.multiple = multiple;
  picture.pixels.assign(size_t(w) * size_t(h), 0);
  MakeTaps(picture.columns, picture.columnSpan, w, ScreenWidth, multiple);
  MakeTaps(picture.rows, picture.rowSpan, h, ScreenHeight, multiple);
}

PictureArea UpdateSmoothPicture(SmoothPicture& picture, const ScreenCopy& copy, const DirtyRect& area, bool all) {
  if (picture.w <= 0 || picture.h <= 0 || (!all && area.Empty())) return {};
  int x1 = 0, x2 = picture.w - 1, y1 = 0, y2 = picture.h - 1;
  if (!all) {
    Reach(picture.columnSpan, area.x1, area.x2, x1, x2);
    Reach(picture.rowSpan, area.y1, area.y2, y1, y2);
    if (x1 < 0 || x2 < 0 || y1 < 0 || y2 < 0) return {};
  }
  for (int y = y1; y <= y2; ++y) {
    const SmoothPicture::Tap& row = picture.rows[size_t(y)];
    const uint32_t* upper = copy.pixels[row.a];
    const uint32_t* lower = copy.pixels[row.b];
    uint32_t* out = &picture.pixels[size_t(y) * size_t(picture.w)];
    for (int x = x1; x <= x2; ++x) {
      const SmoothPicture::Tap& column = picture.columns[size_t(x)];
      uint32_t top = Mix(upper[column.a], upper[column.b], column.weight);
      uint32_t bottom = row.weight ? Mix(lower[column.a], lower[column.b], column.weight) : top;
      out[x] = Mix(top, bottom, row.weight);
    }
  }
  return {x1, y1, x2 - x1 + 1, y2 - y1 + 1};
}
