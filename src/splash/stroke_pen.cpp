/*
 * Turns the pen's position and size into line and arc calls. The cell's edges are derived from Pen
 * at each call, so a stroke follows whatever PenRight and PenDown did last; no stroke moves the
 * pen itself.
 */
#include "splash/stroke_pen.h"

#include "platform/graphics.h"

StrokePen Pen;

namespace {

int16_t Left() { return Word(Pen.x - Pen.size); }
int16_t Top() { return Word(Pen.y - Pen.size); }
int16_t Middle() { return Word(Pen.y + Pen.size); }
int16_t Bottom() { return Word(Pen.y + 2 * Pen.size); }

void Arc(int x, int y, int startDeg, int endDeg, int rx, int ry) {
  DrawEllipticArc(Word(x), Word(y), startDeg, endDeg, rx, ry);
}

}  // namespace

void PenLine(int x1, int y1, int x2, int y2) { DrawLine(Word(x1), Word(y1), Word(x2), Word(y2)); }

void ArcTopLeft() { Arc(Pen.x, Pen.y, 90, 180, Pen.size, Pen.size); }
void ArcTopRight() { Arc(Left(), Pen.y, 0, 90, Pen.size, Pen.size); }
void ArcBottomLeft() { Arc(Pen.x, Pen.y, 180, 270, Pen.size, Pen.size); }
void ArcBottomRight() { Arc(Left(), Middle(), 270, 360, Pen.size, Pen.size); }
void BulgeUpper() { Arc(Pen.x, Pen.y, 270, 90, 1, Pen.size); }

void BulgeLower() {
  // With size 10 the centre is 15 below the pen's y and the vertical radius is 5, so the bulge
  // spans the lowest band, y + 10 to y + 20.
  const int centreY = Middle() + RoundHalf(Pen.size);
  Arc(Pen.x, centreY, 270, 90, 2, Pen.size / 2);
}

void LeftStem(int bands) { PenLine(Left(), Bottom(), Left(), Bottom() - bands * Pen.size); }
void RightDrop(int bands) { PenLine(Pen.x, Top(), Pen.x, Top() + bands * Pen.size); }
void RightStem(int bands) { PenLine(Pen.x, Bottom(), Pen.x, Bottom() - bands * Pen.size); }
void MiddleBar() { PenLine(Pen.x, Middle(), Left(), Middle()); }
void BottomBar() { PenLine(Pen.x, Bottom(), Left(), Bottom()); }
void LeftShort() { PenLine(Left(), Pen.y, Left(), Middle()); }
