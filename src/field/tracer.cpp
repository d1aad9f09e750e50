// Placeholder: being written.
#include "field/tracer.h"
void TraceEquipotential(uint16_t, uint16_t) {}
