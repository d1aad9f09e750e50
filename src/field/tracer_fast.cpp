// The walk's step made fast without changing a single choice. A step is
// specialised for the state it starts in: the last move, which decides the
// candidates, and which of them the step before has already evaluated. So
// the pixels to evaluate, their lanes and every table lookup are constants
// of the code, the potentials stay in registers, and the move itself is a
// branch the processor can guess and run ahead of the divisions.
#include <array>
#include <cmath>
#include <utility>

#include "field/tracer_lanes.h"
#include "field/tracer_moves.h"
#include "field/tracer_walk.h"

namespace {

// Neighbour j of the pixel reached by move c, as a neighbour of the pixel
// left: its visiting index there, or -1.
constexpr int ReusedFrom(int c, int j) {
  int dx = NeighbourDx[c] + NeighbourDx[j], dy = NeighbourDy[c] + NeighbourDy[j];
  for (int o = 0; o < NeighbourCount; ++o)
    if (NeighbourDx[o] == dx && NeighbourDy[o] == dy) return o;
  return -1;
}

// The candidates of the step after move c that the step before it, which
// started after move prev, evaluated too. After a straight move that is
// up to two of the five; after a diagonal one, none.
constexpr uint8_t KnownAfter(int prev, int c) {
  uint8_t known = 0;
  for (int j = 0; j < NeighbourCount; ++j) {
    int from = ReusedFrom(c, j);
    if (from >= 0 && (CandidateMask[prev] & (1u << from))) known |= uint8_t(1u << j);
  }
  return known & CandidateMask[MoveCode[c]];
}

struct ReuseTable {
  int8_t from[NeighbourCount][NeighbourCount];
};

constexpr ReuseTable MakeReuseTable() {
  ReuseTable t{};
  for (int c = 0; c < NeighbourCount; ++c)
    for (int j = 0; j < NeighbourCount; ++j) t.from[c][j] = int8_t(ReusedFrom(c, j));
  return t;
}

constexpr ReuseTable Reuse = MakeReuseTable();

static_assert(KnownAfter(4, 4) == ((1u << 1) | (1u << 6)), "on along a row: the pixels above and below");

constexpr int DirectionCodes[] = {1, 2, 3, 4, 5, 6, 7, 8, NoMove};

struct WalkState {
  int prev;
  uint8_t known;
};

// Every state a step can start in: each last move with nothing known (a
// first step, or after a plain step), and every state a move leads to.
struct StateTable {
  static constexpr int Most = 96;
  WalkState state[Most];
  int count;
  uint8_t index[11][256];  // (prev, known) -> state; unreachable pairs forget what is known
};

constexpr int FindOrAdd(StateTable& t, int prev, uint8_t known) {
  for (int s = 0; s < t.count; ++s)
    if (t.state[s].prev == prev && t.state[s].known == known) return s;
  t.state[t.count] = {prev, known};
  return t.count++;
}

constexpr StateTable MakeStateTable() {
  StateTable t{};
  for (int prev : DirectionCodes) FindOrAdd(t, prev, 0);
  for (int prev : DirectionCodes)
    for (int c = 0; c < NeighbourCount; ++c)
      if (CandidateMask[prev] & (1u << c)) FindOrAdd(t, MoveCode[c], KnownAfter(prev, c));
  for (int prev = 0; prev < 11; ++prev)
    for (int known = 0; known < 256; ++known) {
      int s = -1;
      for (int i = 0; i < t.count; ++i)
        if (t.state[i].prev == prev && t.state[i].known == known) s = i;
      if (s < 0)
        for (int i = 0; i < t.count; ++i)
          if (t.state[i].prev == prev && t.state[i].known == 0) s = i;
      t.index[prev][known] = uint8_t(s < 0 ? 0 : s);
    }
  return t;
}

constexpr StateTable States = MakeStateTable();
constexpr int StateCount = States.count;
static_assert(StateCount <= StateTable::Most);

// The pixels a step in state s evaluates, in visiting order.
constexpr LaneOffsets PendingOf(int s) {
  LaneOffsets p{};
  uint8_t pending = CandidateMask[States.state[s].prev] & ~States.state[s].known;
  for (int j = 0; j < NeighbourCount; ++j)
    if (pending & (1u << j)) {
      p.dx[p.count] = NeighbourDx[j];
      p.dy[p.count] = NeighbourDy[j];
      ++p.count;
    }
  return p;
}

template <int Prev, int Chosen>
[[gnu::always_inline]] inline void Move(TraceWalk& walk, const double* v) {
  constexpr uint8_t known = KnownAfter(Prev, Chosen);
#pragma GCC unroll 8
  for (int j = 0; j < NeighbourCount; ++j)
    if (known & (1u << j)) walk.known[j] = v[Reuse.from[Chosen][j]];
  walk.knownMask = known;
  walk.prev = MoveCode[Chosen];
  // Added in place: measurably faster than writing back a sum of the
  // coordinates this step read.
  walk.x += NeighbourDx[Chosen];
  walk.y += NeighbourDy[Chosen];
}

template <int Prev, size_t... C>
[[gnu::always_inline]] inline bool MoveTo(int chosen, TraceWalk& walk, const double* v, std::index_sequence<C...>) {
  // One case per move, so the move is a guessed branch, not data that
  // the next step must wait for.
  bool moved = false;
  ((chosen == int(C) ? (Move<Prev, int(C)>(walk, v), moved = true) : false) || ...);
  return moved;
}

template <int S, class Lanes>
[[gnu::always_inline]] inline bool StepIn(TraceWalk& walk) {
  constexpr int prev = States.state[S].prev;
  constexpr uint8_t candidates = CandidateMask[prev];
  constexpr uint8_t known = States.state[S].known;
  constexpr LaneOffsets pending = PendingOf(S);

  double v[NeighbourCount];
#pragma GCC unroll 8
  for (int j = 0; j < NeighbourCount; ++j)
    if (known & (1u << j)) v[j] = walk.known[j];
  double sums[MostPixelsAtOnce];
  Lanes::template Potentials<pending>(walk.field, double(walk.x), double(walk.y), sums);
  {
    int k = 0;
#pragma GCC unroll 8
    for (int j = 0; j < NeighbourCount; ++j)
      if ((candidates & ~known) & (1u << j)) v[j] = sums[k++];
  }

  // As in the plain step: strictly closer wins, so the first visited keeps
  // a tie, and a neighbour on a charge (infinite or NaN) is never taken.
  double best = 100000.0;
  int chosen = -1;
#pragma GCC unroll 8
  for (int j = 0; j < NeighbourCount; ++j) {
    if (!(candidates & (1u << j))) continue;
    double d = std::fabs(v[j] - walk.v0);
    if (d < best) {
      best = d;
      chosen = j;
    }
  }
  if (MoveTo<prev>(chosen, walk, v, std::make_index_sequence<NeighbourCount>{})) return true;
  walk.knownMask = 0;
  return false;
}

using StepFunction = bool (*)(TraceWalk&);

template <int S>
bool ScalarStep(TraceWalk& walk) {
  return StepIn<S, ScalarLanes>(walk);
}

template <size_t... S>
constexpr std::array<StepFunction, StateCount> ScalarSteps(std::index_sequence<S...>) {
  return {&ScalarStep<int(S)>...};
}

constexpr auto ScalarTable = ScalarSteps(std::make_index_sequence<StateCount>{});

#if defined(__SSE2__)
template <int S>
bool Sse2Step(TraceWalk& walk) {
  return StepIn<S, Sse2Lanes>(walk);
}

template <size_t... S>
constexpr std::array<StepFunction, StateCount> Sse2Steps(std::index_sequence<S...>) {
  return {&Sse2Step<int(S)>...};
}

constexpr auto Sse2Table = Sse2Steps(std::make_index_sequence<StateCount>{});
#endif

#if defined(KALVERO_AVX_LANES)
template <int S>
__attribute__((target("avx"))) bool AvxStep(TraceWalk& walk) {
  return StepIn<S, AvxLanes>(walk);
}

template <size_t... S>
constexpr std::array<StepFunction, StateCount> AvxSteps(std::index_sequence<S...>) {
  return {&AvxStep<int(S)>...};
}

constexpr auto AvxTable = AvxSteps(std::make_index_sequence<StateCount>{});
#endif

const StepFunction* StepsFor(LaneSet lanes) {
#if defined(KALVERO_AVX_LANES)
  if (lanes == LaneSet::Avx) return AvxTable.data();
#endif
#if defined(__SSE2__)
  if (lanes == LaneSet::Sse2) return Sse2Table.data();
#endif
  (void)lanes;
  return ScalarTable.data();
}

// Within this distance of the origin the lanes' squares are exact; a walk
// that has run further off takes the plain step.
constexpr int64_t LaneRange = int64_t(1) << 25;

}  // namespace

bool WalkStep(TraceWalk& walk) {
  if (walk.x <= -LaneRange || walk.x >= LaneRange || walk.y <= -LaneRange || walk.y >= LaneRange)
    return ReferenceWalkStep(walk);
  return walk.steps[States.index[walk.prev][walk.knownMask]](walk);
}

void ChooseLanes(TraceWalk& walk, LaneSet lanes) { walk.steps = StepsFor(lanes); }
