#include "ui/bevels.h"

#include "platform/graphics.h"

namespace {

void Line(int colour, int x1, int y1, int x2, int y2) {
  SetDrawColour(colour);
  DrawLine(x1, y1, x2, y2);
}

// The two-pixel bevel shared by both frames: first the top and the right
// edge, then the left and the bottom, each outer line before the inner.
void Bevel(int topRight, int bottomLeft, int x, int y, int w, int h) {
  Line(topRight, x + 1, y + 1, x + w - 2, y + 1);
  Line(topRight, x + 2, y + 2, x + w - 2, y + 2);
  Line(topRight, x + w - 2, y + 1, x + w - 2, y + h - 2);
  Line(topRight, x + w - 3, y + 1, x + w - 3, y + h - 3);
  Line(bottomLeft, x + 1, y + 2, x + 1, y + h - 2);
  Line(bottomLeft, x + 2, y + 3, x + 2, y + h - 2);
  Line(bottomLeft, x + 1, y + h - 2, x + w - 2, y + h - 2);
  Line(bottomLeft, x + 1, y + h - 3, x + w - 3, y + h - 3);
}

}  // namespace

void RaisedFrame(int16_t x, int16_t y, int16_t w, int16_t h) {
  Line(0, x + 1, y, x + w - 2, y);
  Line(0, x + w - 1, y + 1, x + w - 1, y + h - 2);
  Line(0, x + w - 2, y + h - 1, x + 1, y + h - 1);
  Line(0, x, y + 1, x, y + h - 2);
  Bevel(15, 8, x, y, w, h);
}

void SunkenFrame(int16_t x, int16_t y, int16_t w, int16_t h) { Bevel(8, 15, x, y, w, h); }
