/*
 * Repaints the field panel in layers, each over the last: background and frame, then grid, then
 * charges.
 */
#include "modes/field_redraw.h"

#include "field/charge_glyph.h"
#include "field/field_grid.h"
#include "platform/graphics.h"
#include "shell/frames.h"

void ClearFieldPanel() {
  SetFillColour(7);
  FillBar(5, 22, 630, 420);
  RaisedFrame(5, 22, 630, 400);
}

void RedrawField() {
  ClearFieldPanel();
  DrawFieldGrid();
  DrawAllCharges();
}
