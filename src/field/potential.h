// The potential of the charges on the field: charge per pixel of distance.
#pragma once
#include <cstdint>

// Sum over the table, in table order, of q / sqrt(dx^2 + dy^2) in double
// precision with the squared distance exact in integers, for any 64-bit
// coordinates. A pixel on a charge has no finite potential: the result is
// then +infinity, whatever the signs of the charges there.
double PotentialAt(int64_t x, int64_t y);
