#include "platform/picture/smooth_picture.h"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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
// together, then alpha and green; the sum that MixWide does four pixels at
// a time.
inline uint32_t MixLanes(uint32_t p, uint32_t q, uint32_t w) {
  uint32_t rb = ((p & 0x00FF00FF) * (256 - w) + (q & 0x00FF00FF) * w + 0x00800080) >> 8;
  uint32_t ag = (((p >> 8) & 0x00FF00FF) * (256 - w) + ((q >> 8) & 0x00FF00FF) * w + 0x00800080) >> 8;
  return (rb & 0x00FF00FF) | ((ag & 0x00FF00FF) << 8);
}

// The same, cut short where the sum gives the first pixel (a share of 0,
// or two pixels alike), as across a screen row mostly.
inline uint32_t Mix(uint32_t p, uint32_t q, uint32_t w) { return w == 0 || p == q ? p : MixLanes(p, q, w); }

#if defined(__SSE2__)
// The same sums as MixLanes, a channel in each 16-bit lane, for two pixels
// each of p and q with the shares of q in take (256 - take of p): no sum
// exceeds 255 * 256 + 128, so none carries.
inline __m128i MixWide(__m128i p, __m128i q, __m128i take) {
  const __m128i whole = _mm_set1_epi16(256), half = _mm_set1_epi16(0x80);
  __m128i keep = _mm_sub_epi16(whole, take);
  __m128i sum = _mm_add_epi16(_mm_mullo_epi16(p, keep), _mm_mullo_epi16(q, take));
  return _mm_srli_epi16(_mm_add_epi16(sum, half), 8);
}

// Four pixels each of p and q mixed, the shares of q for the first two in
// takeLow, for the last two in takeHigh.
inline __m128i MixFour(__m128i p, __m128i q, __m128i takeLow, __m128i takeHigh) {
  const __m128i zero = _mm_setzero_si128();
  __m128i low = MixWide(_mm_unpacklo_epi8(p, zero), _mm_unpacklo_epi8(q, zero), takeLow);
  __m128i high = MixWide(_mm_unpackhi_epi8(p, zero), _mm_unpackhi_epi8(q, zero), takeHigh);
  return _mm_packus_epi16(low, high);
}
#endif

// A screen row taken across the picture's columns x to end.
void MixAcross(const SmoothPicture& picture, const uint32_t* from, int x, int end, uint32_t* out) {
  const SmoothPicture::Tap* columns = picture.columns.data();
#if defined(__SSE2__)
  const uint16_t* shares = picture.columnShares.data();
  for (; x + 4 <= end; x += 4) {
    const SmoothPicture::Tap* c = columns + x;
    __m128i p = _mm_set_epi32(int(from[c[3].a]), int(from[c[2].a]), int(from[c[1].a]), int(from[c[0].a]));
    __m128i q = _mm_set_epi32(int(from[c[3].b]), int(from[c[2].b]), int(from[c[1].b]), int(from[c[0].b]));
    __m128i takeLow = _mm_loadu_si128(reinterpret_cast<const __m128i*>(shares + 4 * x));
    __m128i takeHigh = _mm_loadu_si128(reinterpret_cast<const __m128i*>(shares + 4 * x + 8));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x), MixFour(p, q, takeLow, takeHigh));
  }
#endif
  for (; x < end; ++x) out[x] = Mix(from[columns[x].a], from[columns[x].b], columns[x].weight);
}

// Two rows mixed down, w 256ths of the lower, x to end.
void MixDown(const uint32_t* upper, const uint32_t* lower, uint32_t w, int x, int end, uint32_t* out) {
#if defined(__SSE2__)
  const __m128i take = _mm_set1_epi16(int16_t(w));
  for (; x + 4 <= end; x += 4) {
    __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(upper + x));
    __m128i q = _mm_loadu_si128(reinterpret_cast<const __m128i*>(lower + x));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x), MixFour(p, q, take, take));
  }
#endif
  for (; x < end; ++x) out[x] = MixLanes(upper[x], lower[x], w);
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
  for (auto& row : picture.across) row.assign(size_t(w), 0);
  picture.columnShares.resize(size_t(w) * 4);
  for (size_t x = 0; x < size_t(w); ++x)
    std::fill_n(&picture.columnShares[4 * x], 4, picture.columns[x].weight);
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
  // A picture row is its two screen rows, each taken across the columns,
  // mixed. Rows go down the screen, so each screen row is taken across once
  // for the part, into whichever of the two kept rows its neighbour does
  // not need.
  int held[2] = {-1, -1};
  auto across = [&](int s, int keep) -> const uint32_t* {
    int k = held[0] == s ? 0 : held[1] == s ? 1 : held[0] == keep ? 1 : 0;
    uint32_t* out = picture.across[k].data();
    if (held[k] != s) {
      MixAcross(picture, copy.pixels[s], part.x, part.x + part.w, out);
      held[k] = s;
    }
    return out;
  };
  for (int y = part.y; y < part.y + part.h; ++y) {
    const SmoothPicture::Tap& row = picture.rows[size_t(y)];
    uint32_t* out = &picture.strip[size_t(y - part.y) * size_t(picture.w)];
    const uint32_t* upper = across(row.a, row.b);
    if (row.weight == 0) {
      std::memcpy(out + part.x, upper + part.x, size_t(part.w) * sizeof *out);
      continue;
    }
    const uint32_t* lower = across(row.b, row.a);
    MixDown(upper, lower, row.weight, part.x, part.x + part.w, out);
  }
}
