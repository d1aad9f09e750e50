// Placeholder: being written.
#include "field/potential.h"
double PotentialAt(int64_t, int64_t) { return 0; }
