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

// What a frame changed in the copy: the pixels that took another colour,
// as a few bands of rows, top to bottom, each as wide as its changes. Rows
// that changed nothing between two changes apart (the menu bar at the top
// and the hint strip at the bottom, say) are left out.
struct ScreenChange {
  static constexpr int MaxBands = 8;
  int count = 0;
  DirtyRect bands[MaxBands];
  DirtyRect all;  // the bands' union
  bool Empty() const { return count == 0; }
  void Add(const DirtyRect& band);
};

// Brings the copy up to date in the given colours, the screen's colours
// now (ShownColourTable), where the screen was drawn since the last frame,
// or in full when the colours changed or the copy is to be made anew (one
// band, the whole screen). Gives what changed.
ScreenChange UpdateScreenCopy(ScreenCopy& copy, const uint32_t colours[16]);
