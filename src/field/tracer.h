// Walks and plots the line of equal potential through a start pixel.
#pragma once
#include <cstdint>

// How a trace ended: back on its start pixel; stopped with ESC; not begun,
// its start lying on a charge; or cut short where every neighbour lies on
// a charge.
enum class TraceEnd : uint8_t { Closed, Stopped, OnCharge, Stuck };

struct TraceOutcome {
  TraceEnd end;
  uint64_t steps;  // the walk's steps, each of them a pixel of the line
  int64_t x, y;    // where the walk stood at the end
};

// Returns when the walk is back on its start pixel or ESC was read, and
// at once when the start lies on a charge. The line grows at a steady
// pace the user can follow; its pixels are those of the walk in
// field/tracer_walk.h that fall inside the plotting bounds. The caller
// hides the pointer around the call.
TraceOutcome TraceEquipotential(uint16_t x0, uint16_t y0);
