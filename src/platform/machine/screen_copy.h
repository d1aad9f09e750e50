// A backend's copy of the screen in its host's pixels (the desktop's
// texture, the browser's canvas), kept up to date frame by frame from the
// machine's screen memory of colour indices.
#pragma once
#include <cstdint>

#include "platform/machine/machine.h"

struct ScreenCopy {
  uint32_t pixels[ScreenHeight][ScreenWidth];
  uint32_t colours[16];  // the colours its pixels were made with
  bool whole = true;     // to be made anew in full (a new texture, a new canvas)
};

// Brings the copy up to date in the given colours, the screen's colours
// now (ShownColourTable): the area drawn since the last frame, or the
// whole screen when the colours changed or the copy is to be made anew.
// Gives the area made, empty when none.
DirtyRect UpdateScreenCopy(ScreenCopy& copy, const uint32_t colours[16]);
