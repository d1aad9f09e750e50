// Helpers for tests of the modes that work on the field: the program
// started with charges already placed, and looks at areas of the screen.
#pragma once
#include <functional>
#include <vector>

#include "field/charge_glyph.h"
#include "field/charge_table.h"
#include "harness.h"
#include "platform/graphics.h"
#include "platform/keyboard.h"
#include "platform/machine/machine.h"
#include "shell/main_screen.h"
#include "shell/main_loop.h"
#include "ui/menu.h"
#include "ui/mouse.h"

namespace test {

// The program as it stands after start-up, the opening screen passed over,
// with these charges placed; markings() may then draw on the field (say,
// lines standing in for earlier traces) before the main loop runs.
inline void StartWithCharges(const std::vector<Charge>& charges, const std::function<void()>& markings = {}) {
  ChargeTable.count = 0;
  SetKeyboardRepeat(0, 0);
  RegisterVideoDriver();
  uint16_t buttons;
  MouseReset(buttons);
  StartGraphics(VgaDriver, VgaHiMode);
  InitMainMenu();
  DrawMainScreen();
  for (const Charge& c : charges) ChargeTable.charges[++ChargeTable.count] = c;
  SetFillColour(7);
  DrawAllCharges();
  if (markings) markings();
  PlacementMode();
}

inline std::vector<uint8_t> Area(int x1, int y1, int x2, int y2) {
  std::vector<uint8_t> pixels;
  for (int y = y1; y <= y2; ++y)
    for (int x = x1; x <= x2; ++x) pixels.push_back(headless::Pixel(x, y));
  return pixels;
}

inline std::vector<uint8_t> FieldPanel() { return Area(5, 22, 634, 421); }

// Whether the area holds exactly what draw() puts there; the area is drawn
// over to find out and put back afterwards.
template <typename Draw>
bool AreaShows(int x1, int y1, int x2, int y2, Draw draw) {
  std::vector<uint8_t> seen = Area(x1, y1, x2, y2);
  draw();
  std::vector<uint8_t> expected = Area(x1, y1, x2, y2);
  size_t i = 0;
  for (int y = y1; y <= y2; ++y)
    for (int x = x1; x <= x2; ++x) TheMachine.screen[y][x] = seen[i++];
  return seen == expected;
}

// Whether the hint strip holds exactly what write() draws there.
template <typename Write>
bool StripShows(Write write) {
  return AreaShows(10, 430, 625, 470, write);
}

}  // namespace test
