#include "platform/picture/screen_copy.h"

#include <algorithm>
#include <cstring>

namespace {

// Unchanged rows up to this many between two changes stay in one band:
// a band more costs a host about as much as a few rows.
constexpr int BandGapRows = 8;

}  // namespace

void ScreenChange::Add(const DirtyRect& band) {
  all.Add(band.x1, band.y1, band.x2, band.y2);
  DirtyRect* last = count ? &bands[count - 1] : nullptr;
  if (last && (band.y1 - last->y2 <= BandGapRows || count == MaxBands)) {
    last->Add(band.x1, band.y1, band.x2, band.y2);
    return;
  }
  bands[count++] = band;
}

ScreenChange UpdateScreenCopy(ScreenCopy& copy, const uint32_t colours[16]) {
  ScreenChange change;
  // A register change that no drawing colour uses changes nothing shown.
  if (copy.whole || std::memcmp(colours, copy.colours, sizeof copy.colours) != 0) {
    for (int y = 0; y < ScreenHeight; ++y) {
      const uint8_t* from = TheMachine.screen[y];
      uint32_t* to = copy.pixels[y];
      for (int x = 0; x < ScreenWidth; ++x) to[x] = colours[from[x] & 15];
    }
    DirtyRect screen;
    screen.AddAll();
    change.Add(screen);
  } else {
    const DirtyRect& area = TheMachine.dirty;
    for (int y = area.y1; y <= area.y2; ++y) {
      const uint8_t* from = TheMachine.screen[y];
      uint32_t* to = copy.pixels[y];
      int first = ScreenWidth, last = -1;
      for (int x = area.x1; x <= area.x2; ++x) {
        uint32_t pixel = colours[from[x] & 15];
        if (to[x] == pixel) continue;
        to[x] = pixel;
        first = std::min(first, x);
        last = x;
      }
      if (last >= 0) {
        DirtyRect row;
        row.Add(first, y, last, y);
        change.Add(row);
      }
    }
  }
  std::memcpy(copy.colours, colours, sizeof copy.colours);
  copy.whole = false;
  return change;
}
