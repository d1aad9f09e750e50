#include "field/field_grid.h"

#include "platform/graphics.h"

void DrawFieldGrid() {
  SetDrawColour(15);
  SetLineThickness(1);
  for (int i = -7; i <= 7; ++i) DrawLine(320 + 40 * i, 27, 320 + 40 * i, 417);
  for (int j = -4; j <= 4; ++j) DrawLine(9, 222 + 40 * j, 630, 222 + 40 * j);
  SetLineThickness(3);
  DrawLine(320, 27, 320, 417);
  DrawLine(320, 27, 315, 32);
  DrawLine(320, 27, 325, 32);
  DrawLine(9, 222, 630, 222);
  DrawLine(630, 222, 625, 217);
  DrawLine(630, 222, 625, 227);
  SetLineThickness(1);
}
