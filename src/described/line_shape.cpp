#include "described/line_shape.h"

#include <algorithm>

#include "field/tracer_walk.h"

namespace {

// The signed crossings of one step from (ax, ay) to (bx, by) with the ray
// from each charge to the right, added to winding. A step moves one pixel,
// so a crossing lies on a step's end whose row is the charge's; a charge
// never lies on the line itself (its pixel has no finite potential).
void AddCrossings(const ChargeTableRecord& table, int64_t ax, int64_t ay, int64_t bx, int64_t by, int winding[]) {
  for (int i = 1; i <= table.count; ++i) {
    const int64_t cx = table.charges[i].x, cy = table.charges[i].y;
    if ((ay > cy) == (by > cy)) continue;
    // The end on the charge's row.
    const int64_t x = ay == cy ? ax : bx;
    if (x > cx) winding[i] += by > ay ? 1 : -1;
  }
}

}  // namespace

LineShape WalkLineAgain(uint16_t x0, uint16_t y0, uint64_t steps, bool closed) {
  LineShape shape;
  TraceWalk walk;
  if (!StartWalk(walk, x0, y0)) return shape;
  int winding[MaxCharges + 1] = {};
  steps = std::min(steps, MostStepsWalkedAgain);
  for (uint64_t n = 0; n < steps; ++n) {
    const int64_t ax = walk.x, ay = walk.y;
    if (!WalkStep(walk)) break;
    if (closed) AddCrossings(ChargeTable, ax, ay, walk.x, walk.y, winding);
    if (!InsidePlottingBounds(walk.x, walk.y)) shape.leftField = true;
  }
  if (closed && WalkClosed(walk))
    for (int i = 1; i <= ChargeTable.count; ++i)
      if (winding[i] != 0) shape.around |= 1u << (i - 1);
  return shape;
}
