#include "field/tracer_lanes.h"

int RunnableLaneSets(LaneSet out[3]) {
  int n = 0;
  out[n++] = LaneSet::Scalar;
#if defined(__SSE2__)
  out[n++] = LaneSet::Sse2;
#endif
#if defined(KALVERO_AVX_LANES)
  if (__builtin_cpu_supports("avx")) out[n++] = LaneSet::Avx;
#endif
  return n;
}

LaneSet WidestLaneSet() {
  static const LaneSet widest = [] {
    LaneSet sets[3];
    return sets[RunnableLaneSets(sets) - 1];
  }();
  return widest;
}

void LoadFieldLanes(FieldLanes& field) {
  field.count = ChargeTable.count;
  for (int i = 0; i < field.count; ++i) {
    const Charge& c = ChargeTable.charges[i + 1];
    field.x[i] = c.x;
    field.y[i] = c.y;
    field.q[i] = c.q;
  }
}
