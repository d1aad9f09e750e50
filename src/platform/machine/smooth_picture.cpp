#include "platform/machine/smooth_picture.h"

#include <algorithm>

namespace {

// The taps of a picture of size pixels made from screen pixels.
void MakeTaps(std::vector<SmoothPicture::Tap>& taps, std::vector<int>& spans, int size, int screen) {
  taps.assign(size_t(size), {});
  spans.assign(size_t(screen) * 2, -1);
  for (int i = 0; i < size; ++i) {
    SmoothPicture::Tap& t = taps[size_t(i)];
    if (size >= screen) {
      // Picture pixel i covers screen pixels from i * screen / size to
      // (i + 1) * screen / size; in units of 1 / size, a screen pixel is
      // size wide.
      int64_t from = int64_t(i) * screen, to = int64_t(i + 1) * screen;
      int first = int(from / size);
      int64_t second = int64_t(first + 1) * size;  // where the next screen pixel begins
      t.a = t.b = int16_t(first);
      if (to > second) {
        t.b = int16_t(first + 1);
        t.weight = uint16_t(((to - second) * 256 + screen / 2) / screen);
      }
    } else {
      // The middle of pixel i, (i + 1/2) * screen / size, less the half of
      // a screen pixel, in units of 1 / (2 size).
      int64_t at = int64_t(2 * i + 1) * screen - size;
      int first = int(at / (2 * size));
      int64_t rest = at % (2 * size);
      t.a = int16_t(first);
      t.b = int16_t(std::min(first + 1, screen - 1));
      t.weight = t.a == t.b ? 0 : uint16_t((rest * 256 + size) / (2 * size));
    }
    if (t.weight == 0) t.b = t.a;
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

void SizeSmoothPicture(SmoothPicture& picture, int w, int h) {
  picture.w = w;
  picture.h = h;
  MakeTaps(picture.columns, picture.columnSpan, w, ScreenWidth);
  MakeTaps(picture.rows, picture.rowSpan, h, ScreenHeight);
  picture.strip.assign(size_t(w) * SmoothPicture::StripRows, 0);
}

PictureArea SmoothPictureReach(const SmoothPicture& picture, const DirtyRect& area) {
  if (picture.w <= 0 || picture.h <= 0 || area.Empty()) return {};
  int x1, x2, y1, y2;
  Reach(picture.columnSpan, area.x1, area.x2, x1, x2);
  Reach(picture.rowSpan, area.y1, area.y2, y1, y2);
  if (x1 < 0 || x2 < 0 || y1 < 0 || y2 < 0) return {};
  return {x1, y1, x2 - x1 + 1, y2 - y1 + 1};
}

void MakeSmoothRows(SmoothPicture& picture, const ScreenCopy& copy, const PictureArea& part) {
  for (int y = part.y; y < part.y + part.h; ++y) {
    const SmoothPicture::Tap& row = picture.rows[size_t(y)];
    const uint32_t* upper = copy.pixels[row.a];
    const uint32_t* lower = copy.pixels[row.b];
    uint32_t* out = &picture.strip[size_t(y - part.y) * size_t(picture.w)];
    for (int x = part.x; x < part.x + part.w; ++x) {
      const SmoothPicture::Tap& column = picture.columns[size_t(x)];
      uint32_t top = Mix(upper[column.a], upper[column.b], column.weight);
      uint32_t bottom = row.weight ? Mix(lower[column.a], lower[column.b], column.weight) : top;
      out[x] = Mix(top, bottom, row.weight);
    }
  }
}
