// A traced line walked again from its start, without plotting (the
// tracer's walk, field/tracer_walk.h, is pure): the charges it goes round,
// and whether it leaves the field on the way.
#pragma once
#include <cstdint>

#include "field/charge_table.h"

struct LineShape {
  // Bit i - 1 for charge i of the table when the closed line goes round
  // it: the line's winding number about the charge is not zero.
  uint32_t around = 0;
  bool leftField = false;  // some of its pixels lie outside the plotting bounds
};

// Walks steps steps from (x0, y0) among the charges of ChargeTable, as the
// trace that made the line did; closed when the walk ended on its start,
// and only then are the charges it goes round counted. A walk longer
// than MostStepsWalkedAgain is followed that far.
constexpr uint64_t MostStepsWalkedAgain = 8'000'000;
LineShape WalkLineAgain(uint16_t x0, uint16_t y0, uint64_t steps, bool closed);
