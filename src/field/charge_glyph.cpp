#include "field/charge_glyph.h"

#include <string>

#include "field/charge_table.h"
#include "platform/graphics.h"

void DrawCharge(uint16_t x, uint16_t y, int16_t q) {
  SetDrawColour(0);
  FillEllipse(x, y, 5, 5);
  DrawLine(x - 3, y, x + 3, y);
  if (q > 0) DrawLine(x, y - 3, x, y + 3);
  std::string label = std::to_string(q < 0 ? -q : q);
  DrawText(x + 5, y + 5, label);
}

void DrawAllCharges() {
  for (int i = 1; i <= ChargeTable.count; ++i)
    DrawCharge(ChargeTable.charges[i].x, ChargeTable.charges[i].y, ChargeTable.charges[i].q);
}
