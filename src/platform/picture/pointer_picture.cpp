/*
 * Combines the pointer's masks with the machine's screen, for one pixel or for a whole picture,
 * and decides when that picture is out of date. A backend asks whether a picture is due, makes it,
 * shows it and then notes it as shown; without the note the next question compares with an older
 * state. The pointer and screen are read from TheMachine and not changed here.
 */
#include "platform/picture/pointer_picture.h"

#include <algorithm>

namespace {

// The leftmost column is the top bit: column 3 is 0x1000.
constexpr uint16_t Column(int col) { return uint16_t(0x8000 >> col); }

// Whether a cell leaves the screen's pixel as it is: AND bit 1, XOR bit 0.
bool Transparent(const PointerState& p, int row, int col) {
  // Entries 0..15 of the shape are the AND rows, 16..31 the XOR rows.
  return (p.shape[row] & Column(col)) && !(p.shape[16 + row] & Column(col));
}

// The pixel under a cell after the masks: the AND mask's bit keeps or
// clears it, then the XOR mask's bit inverts it, on all four planes.
uint8_t Masked(const PointerState& p, int row, int col, uint8_t under) {
  if (!(p.shape[row] & Column(col))) under = 0;
  if (p.shape[16 + row] & Column(col)) under ^= 15;
  return under;
}

struct Box {
  int x, y, w, h;
};

// The screen pixels the picture covers.
Box PictureBox(const PointerState& p) {
  // The box stretches to take in a hot spot outside the 16 cells: hotX -3 gives a width of 19,
  // hotX 20 gives 21.
  int originX = std::min(0, p.hotX), originY = std::min(0, p.hotY);
  return {p.x - p.hotX + originX, p.y - p.hotY + originY, std::max(15, p.hotX) - originX + 1,
          std::max(15, p.hotY) - originY + 1};
}

bool OnScreen(int x, int y) { return x >= 0 && x < ScreenWidth && y >= 0 && y < ScreenHeight; }

}  // namespace

bool PointerVisible() {
  const PointerState& p = TheMachine.pointer;
  return p.present && p.level == 0;
}

uint8_t ComposedPixel(int x, int y) {
  const PointerState& p = TheMachine.pointer;
  // The coordinates index the screen unchecked, so they must lie on it.
  uint8_t pixel = TheMachine.screen[y][x];
  if (!PointerVisible()) return pixel;
  int col = x - (p.x - p.hotX), row = y - (p.y - p.hotY);
  if (col < 0 || col > 15 || row < 0 || row > 15) return pixel;
  return Masked(p, row, col, pixel);
}

PointerPicture MakePointerPicture(const uint32_t colours[16]) {
  const PointerState& p = TheMachine.pointer;
  Box box = PictureBox(p);
  PointerPicture pic{box.x, box.y, box.w, box.h, 0, 0, {}};
  // The shape's cell (0, 0) within the picture.
  int cellX = p.x - p.hotX - box.x, cellY = p.y - p.hotY - box.y;
  pic.hotX = cellX + p.hotX;
  pic.hotY = cellY + p.hotY;
  pic.pixels.assign(size_t(pic.w) * pic.h, 0);
  for (int row = 0; row < 16; ++row)
    for (int col = 0; col < 16; ++col) {
      if (Transparent(p, row, col)) continue;
      int sx = p.x - p.hotX + col, sy = p.y - p.hotY + row;
      bool inverts = p.shape[row] & Column(col);
      // Off the screen there is nothing to invert. The other cells clear the pixel first, so the 0
      // used for them below does not affect the result.
      if (inverts && !OnScreen(sx, sy)) continue;
      uint8_t under = OnScreen(sx, sy) ? TheMachine.screen[sy][sx] : 0;
      pic.pixels[size_t(cellY + row) * pic.w + (cellX + col)] = colours[Masked(p, row, col, under) & 15];
    }
  return pic;
}

bool PointerStale(const PointerShown& shown) {
  bool visible = PointerVisible();
  if (visible != shown.visible) return true;
  if (!visible) return false;
  const PointerState& p = TheMachine.pointer;
  return p.x != shown.x || p.y != shown.y || p.shapeSerial != shown.shapeSerial || p.hotX != shown.hotX ||
         p.hotY != shown.hotY;
}

bool PointerPictureDue(const PointerShown& shown, bool coloursChanged, const DirtyRect& changed) {
  if (PointerStale(shown) || coloursChanged) return true;
  if (changed.Empty()) return false;
  // The pointer is not stale here, so this is also the box last shown.
  Box b = PictureBox(TheMachine.pointer);
  // The corners of changed are inclusive, hence the - 1: a box at 10 of width 16 ends at 25.
  return !(changed.x2 < b.x || changed.x1 > b.x + b.w - 1 || changed.y2 < b.y || changed.y1 > b.y + b.h - 1);
}

void NotePointerShown(PointerShown& shown) {
  const PointerState& p = TheMachine.pointer;
  shown = {PointerVisible(), p.x, p.y, p.shapeSerial, p.hotX, p.hotY};
}
