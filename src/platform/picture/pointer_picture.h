// The mouse pointer as the user sees it: its shape's AND and XOR masks over
// the screen. For the screen read back with the pointer in it, and for the
// backends that show the pointer apart from the screen (the desktop's
// system cursor, the browser's canvas over the screen): they get its
// picture ready to show, and the rule for when to show it again.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/machine/machine.h"

// Whether the pointer is on the screen: a driver answered the reset and its
// show level is at visible.
bool PointerVisible();

// The colour index of a screen pixel with the pointer, when visible,
// combined in.
uint8_t ComposedPixel(int x, int y);

// The pointer's picture: the cells of its 16x16 shape, and its hot spot,
// which a shape may put outside them. Each cell holds the pixel its masks
// give over the screen now, in the colours given, or 0 (clear) where the
// screen shows through unchanged; a cell that inverts the screen is clear
// off the screen.
struct PointerPicture {
  int x = 0, y = 0;        // the screen pixel under the top-left cell
  int w = 0, h = 0;        // 0 for no picture
  int hotX = 0, hotY = 0;  // the hot spot's cell
  std::vector<uint32_t> pixels;  // w * h, row by row
  bool operator==(const PointerPicture&) const = default;
};
PointerPicture MakePointerPicture(const uint32_t colours[16]);

// What a backend last showed of the pointer: whether it was visible, and
// the pointer it last made the picture for.
struct PointerShown {
  bool visible = false;
  int x = -1, y = -1;
  uint32_t shapeSerial = 0;
  int hotX = 0, hotY = 0;
};
// Whether what was shown is out of date: the pointer shown or hidden
// since, or, while visible, moved or given another shape or hot spot.
bool PointerStale(const PointerShown& shown);
// Whether a visible pointer's picture must be made again: it is stale, the
// colours changed, or the screen redrawn in changed lies partly under it.
bool PointerPictureDue(const PointerShown& shown, bool coloursChanged, const DirtyRect& changed);
// The pointer as it is now has been shown.
void NotePointerShown(PointerShown& shown);
