#include "shell/main_screen.h"

#include "field/charge_glyph.h"
#include "field/field_grid.h"
#include "platform/graphics.h"
#include "ui/bevels.h"
#include "ui/menu.h"

namespace {

constexpr const char* CreditLabel = "(c) KALVERO";

void SetColourLevels(const Palette& palette, int colour, int level) {
  SetColourRegister(palette.registers[colour], level, level, level);
}

}  // namespace

void DrawMainScreen() {
  const Palette palette = DefaultPalette();
  SetColourLevels(palette, 7, 0);
  SetColourLevels(palette, 8, 0);
  SetColourLevels(palette, 15, 0);
  // No pixel has colour 1, so the fill covers the whole screen and with it
  // whatever the opening screen left.
  SetFillColour(7);
  FloodFill(100, 0, 1);
  RaisedFrame(5, 22, 630, 400);
  RaisedFrame(5, 425, 630, 50);
  DrawText(519, 8, CreditLabel);
  DrawFieldGrid();
  // Charges are there only when the program was started with a layout.
  DrawAllCharges();
  MainMenu.Show(false);
  SetColourLevels(palette, 8, 20);
  SetColourLevels(palette, 7, 40);
  SetColourLevels(palette, 15, 63);
}
