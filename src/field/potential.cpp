#include "field/potential.h"

#include <cmath>
#include <limits>

#include "field/charge_table.h"

double PotentialAt(int64_t x, int64_t y) {
  double sum = 0.0;
  for (int i = 1; i <= ChargeTable.count; ++i) {
    const Charge& c = ChargeTable.charges[i];
    // In 128 bits the differences and squares stay exact for every 64-bit
    // coordinate, so a walk that runs far off the screen never overflows.
    __int128 dx = __int128(x) - c.x, dy = __int128(y) - c.y;
    unsigned __int128 r2 = static_cast<unsigned __int128>(dx * dx) + static_cast<unsigned __int128>(dy * dy);
    // Infinity rather than q / 0: its difference from any finite start
    // potential is never below the tracer's best, so the walk steps round
    // a charge's own pixel exactly as an unbounded potential would make it.
    if (r2 == 0) return std::numeric_limits<double>::infinity();
    sum += double(c.q) / std::sqrt(double(r2));
  }
  return sum;
}
