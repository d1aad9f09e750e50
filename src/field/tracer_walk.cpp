#include "field/tracer_walk.h"

#include <cmath>

#include "field/potential.h"
#include "field/tracer_moves.h"

bool StartWalk(TraceWalk& walk, int64_t x0, int64_t y0) {
  walk.x0 = walk.x = x0;
  walk.y0 = walk.y = y0;
  walk.v0 = PotentialAt(x0, y0);
  walk.prev = NoMove;
  walk.knownMask = 0;
  for (double& v : walk.known) v = 0.0;
  LoadFieldLanes(walk.field);
  ChooseLanes(walk, WidestLaneSet());
  return std::isfinite(walk.v0);
}

bool ReferenceWalkStep(TraceWalk& walk) {
  const uint8_t candidates = CandidateMask[walk.prev];
  // Far above any difference between finite potentials (at most 4000 for
  // 20 charges of 100), so only a neighbour on a charge is never chosen.
  double best = 100000.0;
  int chosen = -1;
  for (int n = 0; n < NeighbourCount; ++n) {
    if (!(candidates & (1u << n))) continue;
    double d = std::fabs(PotentialAt(walk.x + NeighbourDx[n], walk.y + NeighbourDy[n]) - walk.v0);
    if (d < best) {
      best = d;
      chosen = n;
    }
  }
  if (chosen < 0) return false;
  walk.prev = MoveCode[chosen];
  walk.x += NeighbourDx[chosen];
  walk.y += NeighbourDy[chosen];
  walk.knownMask = 0;
  return true;
}
