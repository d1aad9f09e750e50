// Walks and plots the line of equal potential through a start pixel.
#pragma once
#include <cstdint>

// Returns when the walk is back on its start pixel or ESC was read, and
// at once when the start lies on a charge. The line grows at a steady
// pace the user can follow; its pixels are those of the walk in
// field/tracer_walk.h that fall inside the plotting bounds. The caller
// hides the pointer around the call.
void TraceEquipotential(uint16_t x0, uint16_t y0);
