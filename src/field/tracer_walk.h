// One walk along a line of equal potential, a step at a time and without
// drawing: the tracer drives it, and so can anything that needs the walk
// at full speed.
#pragma once
#include <cstdint>

#include "field/tracer_lanes.h"

struct TraceWalk {
  int64_t x0, y0;  // the start pixel
  int64_t x, y;    // where the walk stands
  double v0;       // the potential it follows
  int prev;        // direction code of the last move; 10 before the first
  // The fast step's memory: potentials of neighbours of the current pixel
  // that the previous step evaluated, by visiting index, and which.
  double known[8];
  uint8_t knownMask;
  FieldLanes field;  // the charges as they were at the start
  bool (*const* steps)(TraceWalk&);  // the fast step for each state, in the lanes chosen
};

// False when the start pixel lies on a charge: its potential is not
// finite, so the line through it is that single point and nothing is
// walked.
bool StartWalk(TraceWalk& walk, int64_t x0, int64_t y0);

// Moves to the neighbour, among those that do not lead back, whose
// potential is closest to the start's; on equal differences the one
// visited first. False, leaving the walk where it is, when no neighbour
// can be taken: every one of them lies on a charge. Coordinates change by
// one a step, so 64 bits outlast any walk by centuries.
bool WalkStep(TraceWalk& walk);
// The same step done the plain way, one PotentialAt per neighbour; the
// fast step must agree with it exactly.
bool ReferenceWalkStep(TraceWalk& walk);
// The fast step in other lanes than the widest, which StartWalk takes.
void ChooseLanes(TraceWalk& walk, LaneSet lanes);

inline bool WalkClosed(const TraceWalk& walk) { return walk.x == walk.x0 && walk.y == walk.y0; }

// Where the tracer draws: x 11..631, y 27..419.
inline bool InsidePlottingBounds(int64_t x, int64_t y) { return 10 < x && x < 632 && 26 < y && y < 420; }
