// The stroke font's pen and the twelve strokes its glyphs are built from.
// The pen is 16-bit throughout, as the font was designed, so a pen driven
// past the 16-bit range wraps rather than growing.
#pragma once
#include <cstdint>

struct StrokePen {
  int16_t x;     // right edge of the current cell
  int16_t y;     // reference row: the cell runs from y - size to y + 2 * size
  int16_t size;  // the unit: a cell is size wide and 3 * size tall
  int16_t gap;   // space between cells
};

extern StrokePen Pen;

inline int16_t Word(int value) { return static_cast<int16_t>(value); }

// Half of n rounded to the nearest integer, halves away from zero.
inline int RoundHalf(int n) { return n >= 0 ? (n + 1) / 2 : -((1 - n) / 2); }

inline void PenRight(int dx) { Pen.x = Word(Pen.x + dx); }
inline void PenDown(int dy) { Pen.y = Word(Pen.y + dy); }

void ArcTopLeft();
void ArcTopRight();
void ArcBottomLeft();
void ArcBottomRight();
void BulgeUpper();
void BulgeLower();
void LeftStem(int bands);
void RightDrop(int bands);
void RightStem(int bands);
void MiddleBar();
void BottomBar();
void LeftShort();
// A line between two points given in pen coordinates.
void PenLine(int x1, int y1, int x2, int y2);
