// Walks and plots the line of equal potential through a start pixel.
#pragma once
#include <cstdint>

// Returns when the walk is back on its start pixel or ESC was read. The
// caller hides the pointer around the call.
void TraceEquipotential(uint16_t x0, uint16_t y0);
