#include "platform/machine/screen_copy.h"

#include <cstring>

DirtyRect UpdateScreenCopy(ScreenCopy& copy, const uint32_t colours[16]) {
  DirtyRect area = TheMachine.dirty;
  // A register change that no drawing colour uses changes nothing shown.
  if (copy.whole || std::memcmp(colours, copy.colours, sizeof copy.colours) != 0) area.AddAll();
  for (int y = area.y1; y <= area.y2; ++y) {
    const uint8_t* from = TheMachine.screen[y];
    uint32_t* to = copy.pixels[y];
    for (int x = area.x1; x <= area.x2; ++x) to[x] = colours[from[x] & 15];
  }
  std::memcpy(copy.colours, colours, sizeof copy.colours);
  copy.whole = false;
  return area;
}
