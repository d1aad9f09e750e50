#include "field/tracer_walk.h"

bool WalkStep(TraceWalk& walk) { return ReferenceWalkStep(walk); }
