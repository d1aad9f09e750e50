#include "ui/field_panel.h"

#include "field/charge_glyph.h"
#include "field/field_grid.h"
#include "platform/graphics.h"
#include "ui/bevels.h"

void ClearFieldPanel() {
  SetFillColour(7);
  // Lines are plotted up to x 631, a column the frame's bevel (632 on)
  // does not cover: the fill takes it in so that no dots of them survive.
  FillBar(5, 22, 631, 420);
  RaisedFrame(5, 22, 630, 400);
}

void RedrawField() {
  ClearFieldPanel();
  DrawFieldGrid();
  DrawAllCharges();
}
