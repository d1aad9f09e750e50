// Speed of the equipotential walk, against a bare q / sqrt(r^2) kernel in
// the same run so that the figures can be compared as ratios:
//   per_term of a walk:   time / (steps * 5 * charges), the terms the plain
//                         step evaluates (seven at a first step aside);
//   per_term of a kernel: time per quotient over arrays.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <vector>

#if defined(__SSE2__)
#include <immintrin.h>
#endif

#include "field/charge_table.h"
#include "field/potential.h"
#include "field/tracer_walk.h"

namespace {

struct Point {
  int64_t x, y;
};

struct Field {
  std::vector<Charge> charges;
  std::vector<Point> starts;  // lines that close
};

const Field Demonstration = {
    {{200, 100, 10}, {400, 300, 10}, {200, 300, -5}},
    {{250, 100}, {400, 150}, {400, 200}, {200, 250}},
};

const Field Twenty = {
    {{80, 60, 30},    {560, 80, -20},  {320, 120, 50}, {150, 200, -40}, {480, 220, 25},
     {250, 330, 60},  {420, 380, -35}, {100, 380, 15}, {600, 300, -10}, {350, 250, -45},
     {200, 80, 12},   {520, 150, 70},  {60, 250, -8},  {300, 50, 22},   {450, 60, -18},
     {180, 280, 33},  {560, 390, 44},  {380, 180, -27}, {240, 160, 9},  {500, 320, -55}},
    {{320, 222}, {100, 100}, {400, 300}, {550, 250}, {300, 400}, {480, 260}, {150, 240}, {420, 120}},
};

void Install(const Field& field) {
  ChargeTable = {};
  for (const Charge& c : field.charges) ChargeTable.charges[++ChargeTable.count] = c;
}

void SetTermCounter(benchmark::State& state, double terms) {
  state.counters["per_term"] =
      benchmark::Counter(terms, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// The lines of the field one after another, again and again, one step per
// iteration; the fast step in the given lanes, or the widest.
template <bool (*Step)(TraceWalk&)>
void Walk(benchmark::State& state, const Field& field, LaneSet lanes = WidestLaneSet()) {
  Install(field);
  size_t next = 0;
  TraceWalk walk;
  auto start = [&](Point p) {
    StartWalk(walk, p.x, p.y);
    ChooseLanes(walk, lanes);
  };
  start(field.starts[0]);
  for (auto _ : state) {
    if (!Step(walk) || WalkClosed(walk)) {
      next = (next + 1) % field.starts.size();
      start(field.starts[next]);
    }
    benchmark::DoNotOptimize(walk.x);
  }
  state.SetItemsProcessed(int64_t(state.iterations()));
  SetTermCounter(state, double(state.iterations()) * 5 * double(field.charges.size()));
}

void WalkReferenceDemonstration(benchmark::State& s) { Walk<ReferenceWalkStep>(s, Demonstration); }
void WalkFastDemonstration(benchmark::State& s) { Walk<WalkStep>(s, Demonstration); }
void WalkReferenceTwenty(benchmark::State& s) { Walk<ReferenceWalkStep>(s, Twenty); }
void WalkFastTwenty(benchmark::State& s) { Walk<WalkStep>(s, Twenty); }
// The fast step on a processor without AVX.
void WalkFastSse2Demonstration(benchmark::State& s) { Walk<WalkStep>(s, Demonstration, LaneSet::Sse2); }
void WalkFastSse2Twenty(benchmark::State& s) { Walk<WalkStep>(s, Twenty, LaneSet::Sse2); }
BENCHMARK(WalkReferenceDemonstration);
BENCHMARK(WalkFastDemonstration);
BENCHMARK(WalkFastSse2Demonstration);
BENCHMARK(WalkReferenceTwenty);
BENCHMARK(WalkFastTwenty);
BENCHMARK(WalkFastSse2Twenty);

// One PotentialAt over twenty charges at pixels along a row.
void PotentialTerm(benchmark::State& state) {
  Install(Twenty);
  int64_t x = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(PotentialAt(11 + (x & 511), 301));
    ++x;
  }
  SetTermCounter(state, double(state.iterations()) * 20);
}
BENCHMARK(PotentialTerm);

// The baseline: quotients over arrays of charges and squared distances as
// the field gives them, nothing else.
struct KernelData {
  static constexpr int Size = 1024;
  alignas(32) double q[Size], r2[Size], out[Size];
  KernelData() {
    for (int i = 0; i < Size; ++i) {
      const Charge& c = Twenty.charges[i % 20];
      double dx = double(11 + i % 600) - c.x, dy = double(27 + i % 390) - c.y;
      q[i] = c.q;
      r2[i] = dx * dx + dy * dy + 1;
    }
  }
} kernelData;

void BareKernelScalar(benchmark::State& state) {
  KernelData& k = kernelData;
  for (auto _ : state) {
    for (int i = 0; i < KernelData::Size; ++i) k.out[i] = k.q[i] / std::sqrt(k.r2[i]);
    benchmark::ClobberMemory();
  }
  SetTermCounter(state, double(state.iterations()) * KernelData::Size);
}
BENCHMARK(BareKernelScalar);

#if defined(__SSE2__)
void BareKernelSse2(benchmark::State& state) {
  KernelData& k = kernelData;
  for (auto _ : state) {
    for (int i = 0; i < KernelData::Size; i += 2)
      _mm_store_pd(k.out + i, _mm_div_pd(_mm_load_pd(k.q + i), _mm_sqrt_pd(_mm_load_pd(k.r2 + i))));
    benchmark::ClobberMemory();
  }
  SetTermCounter(state, double(state.iterations()) * KernelData::Size);
}
BENCHMARK(BareKernelSse2);

__attribute__((target("avx"))) void AvxPass(KernelData& k) {
  for (int i = 0; i < KernelData::Size; i += 4)
    _mm256_store_pd(k.out + i, _mm256_div_pd(_mm256_load_pd(k.q + i), _mm256_sqrt_pd(_mm256_load_pd(k.r2 + i))));
}

void BareKernelAvx(benchmark::State& state) {
  if (!__builtin_cpu_supports("avx")) {
    state.SkipWithError("no AVX on this processor");
    return;
  }
  KernelData& k = kernelData;
  for (auto _ : state) {
    AvxPass(k);
    benchmark::ClobberMemory();
  }
  SetTermCounter(state, double(state.iterations()) * KernelData::Size);
}
BENCHMARK(BareKernelAvx);
#endif

}  // namespace

BENCHMARK_MAIN();
