// The tracer's unpaced step timed by a plain clock, for builds where
// Google Benchmark is not at hand (WebAssembly under Node). Each case walks
// the closed lines of a field one after another, a fixed number of steps,
// several rounds; it prints the best round's time a step and a checksum of
// the pixels walked, which must be the same on every build.
// Usage: walk_timing [scale]   (steps are multiplied by scale, default 1)
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "field/charge_table.h"
#include "field/tracer_walk.h"

namespace {

struct Point {
  int64_t x, y;
};

struct Field {
  const char* name;
  std::vector<Charge> charges;
  std::vector<Point> starts;  // lines that close
  uint64_t steps;
};

// The same fields as tracer_bench.cpp.
const Field Fields[] = {
    {"Demonstration",
     {{200, 100, 10}, {400, 300, 10}, {200, 300, -5}},
     {{250, 100}, {400, 150}, {400, 200}, {200, 250}},
     8'000'000},
    {"Twenty",
     {{80, 60, 30},    {560, 80, -20},  {320, 120, 50}, {150, 200, -40}, {480, 220, 25},
      {250, 330, 60},  {420, 380, -35}, {100, 380, 15}, {600, 300, -10}, {350, 250, -45},
      {200, 80, 12},   {520, 150, 70},  {60, 250, -8},  {300, 50, 22},   {450, 60, -18},
      {180, 280, 33},  {560, 390, 44},  {380, 180, -27}, {240, 160, 9},  {500, 320, -55}},
     {{320, 222}, {100, 100}, {400, 300}, {550, 250}, {300, 400}, {480, 260}, {150, 240}, {420, 120}},
     2'000'000},
};

const char* LaneName(LaneSet lanes) {
  return lanes == LaneSet::Avx ? "avx" : lanes == LaneSet::Sse2 ? "sse2" : "scalar";
}

struct Timing {
  double nsPerStep;
  uint64_t checksum;
};

// Not inlined, so that each round is a new call: WebAssembly engines swap
// in their optimised code for a function only when it is called again.
[[gnu::noinline]] Timing Walk(const Field& field, LaneSet lanes, uint64_t steps) {
  ChargeTable = {};
  for (const Charge& c : field.charges) ChargeTable.charges[++ChargeTable.count] = c;
  size_t next = 0;
  TraceWalk walk;
  auto start = [&](Point p) {
    StartWalk(walk, p.x, p.y);
    ChooseLanes(walk, lanes);
  };
  start(field.starts[0]);
  uint64_t checksum = 0;
  auto t0 = std::chrono::steady_clock::now();
  for (uint64_t i = 0; i < steps; ++i) {
    if (!WalkStep(walk) || WalkClosed(walk)) {
      next = (next + 1) % field.starts.size();
      start(field.starts[next]);
    }
    checksum += uint64_t(walk.x) * 1021 + uint64_t(walk.y);
  }
  auto t1 = std::chrono::steady_clock::now();
  return {std::chrono::duration<double, std::nano>(t1 - t0).count() / double(steps), checksum};
}

}  // namespace

int main(int argc, char** argv) {
  double scale = argc > 1 ? std::atof(argv[1]) : 1.0;
  if (!(scale > 0)) {
    std::fprintf(stderr, "usage: walk_timing [scale]\n");
    return 2;
  }
  constexpr int Rounds = 5;
  LaneSet sets[3];
  int setCount = RunnableLaneSets(sets);
  const LaneSet widest = WidestLaneSet();
  for (const Field& field : Fields) {
    uint64_t steps = uint64_t(double(field.steps) * scale);
    if (steps == 0) steps = 1;
    for (int l = 0; l < setCount; ++l) {
      Timing best{1e300, 0};
      for (int r = 0; r < Rounds; ++r) {
        Timing t = Walk(field, sets[l], steps);
        if (t.nsPerStep < best.nsPerStep) best = t;
      }
      // A line per case: field, lanes, whether they are the widest (the
      // ones the program takes), ns a step, checksum.
      std::printf("%s %s %s %.3f %016llx\n", field.name, LaneName(sets[l]), sets[l] == widest ? "widest" : "-",
                  best.nsPerStep, static_cast<unsigned long long>(best.checksum));
    }
  }
  return 0;
}
