/*
 * Turns pixel positions and distances into Russian phrases. Coordinates are first reduced by
 * integer arithmetic to a cell, a side of each axis or a count, and only then put into the
 * templates of words.h through Fill, with CountForm choosing the noun's ending. Nothing is kept
 * between calls, so the functions can be used in any order.
 */
#include "described/field_place.h"

#include <cmath>
#include <cstdlib>

#include "described/words.h"
#include "field/field_grid.h"
#include "ui/pointer_rules.h"

namespace {

// Rounds down for negative a too, where plain division would merge the cells on both sides of an
// axis: FloorDiv(-1, 40) is -((1 + 39) / 40) = -1, not 0. b must be positive.
int FloorDiv(int a, int b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

int Clamp(int v, int lo, int hi) { return v < lo ? lo : v > hi ? hi : v; }

// The pointer's steps for a distance in pixels along one axis: as many
// presses as bring it closest.
int StepsFor(int d) { return (std::abs(d) + SteerStep / 2) / SteerStep; }

std::string StepCount(int n, std::string_view phrase) {
  return words::Fill(phrase, {std::to_string(n) + " " + std::string(words::CountForm(n, words::Steps))});
}

}  // namespace

GridCell CellAt(int x, int y) {
  // Column 9 starts on the vertical axis (x = 320: 0 + 7 + 2), and x = 319 gives -1 + 9 = 8.
  return {Clamp(FloorDiv(x - AxesX, GridPitch) + GridLinesLeftAndRight + 2, 1, GridColumns),
          Clamp(FloorDiv(y - AxesY, GridPitch) + GridLinesAboveAndBelow + 2, 1, GridRows)};
}

std::string CellWords(int x, int y) {
  GridCell c = CellAt(x, y);
  return words::Fill(words::Cell, {std::to_string(c.column), std::to_string(c.row)});
}

std::string_view PartWords(int x, int y) {
  const int half = GridPitch / 2;
  int h = x <= AxesX - half ? -1 : x >= AxesX + half ? 1 : 0;
  int v = y <= AxesY - half ? -1 : y >= AxesY + half ? 1 : 0;
  static constexpr std::string_view parts[3][3] = {
      {words::PartTopLeft, words::PartTop, words::PartTopRight},
      {words::PartLeft, words::PartCentre, words::PartRight},
      {words::PartBottomLeft, words::PartBottom, words::PartBottomRight},
  };
  return parts[v + 1][h + 1];
}

std::string_view OutsideWords(int x, int y) {
  const FieldBounds& f = FieldRectangle;
  // Height is tested first, so a point off a corner counts as above or below. The caller must know
  // the point is outside: one inside would come out as OutsideRight.
  if (y < f.top) return words::OutsideAbove;
  if (y > f.bottom) return words::OutsideBelow;
  return x < f.left ? words::OutsideLeft : words::OutsideRight;
}

std::string CellsWords(int dx, int dy) {
  // Rounding to whole tenths before splitting lets the carry reach the cells: 39 pixels make 9.75,
  // then 10, hence "1 клетка".
  int tenths = int(std::lround(std::hypot(double(dx), double(dy)) * 10.0 / GridPitch));
  if (tenths % 10 == 0) {
    int n = tenths / 10;
    return std::to_string(n) + " " + std::string(words::CountForm(n, words::Cells));
  }
  return std::to_string(tenths / 10) + "," + std::to_string(tenths % 10) + " " + std::string(words::Cells[1]);
}

std::string StepsWords(int dx, int dy) {
  std::string across, along;
  if (int n = StepsFor(dx)) across = StepCount(n, dx > 0 ? words::StepsRight : words::StepsLeft);
  if (int n = StepsFor(dy)) along = StepCount(n, dy > 0 ? words::StepsDown : words::StepsUp);
  if (across.empty() || along.empty()) return across + along;
  return across + std::string(words::And) + along;
}
