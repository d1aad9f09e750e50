// The equipotential tracer on the headless machine: a field drawn as the
// program draws it, a table of charges, and real traces with scripted keys.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <set>
#include <utility>
#include <vector>

#include "field/charge_glyph.h"
#include "field/charge_table.h"
#include "field/field_grid.h"
#include "field/potential.h"
#include "field/tracer.h"
#include "field/tracer_walk.h"
#include "harness.h"
#include "platform/graphics.h"
#include "platform/keyboard.h"
#include "platform/program_end.h"
#include "platform/timer.h"

using namespace test;
using headless::Pixel;

namespace {

using Pixels = std::set<std::pair<int64_t, int64_t>>;

struct Point {
  int64_t x, y;
};

const std::vector<Charge> DemoCharges = {{200, 100, 10}, {400, 300, 10}, {200, 300, -5}};
const std::vector<Point> DemoStarts = {{250, 100}, {400, 150}, {400, 200}, {200, 250}};

void SetTable(const std::vector<Charge>& charges) {
  ChargeTable = {};
  for (const Charge& c : charges) ChargeTable.charges[++ChargeTable.count] = c;
}

// What the traces of one run left behind, besides the screen.
struct TraceRecord {
  uint8_t background[ScreenHeight][ScreenWidth];  // the field before the first trace
  std::vector<uint64_t> startMs, endMs;
  ChargeTableRecord tableBefore;
} record;

// The entry of a run: the field with its grid and charges as the program
// draws it, then the traces one after another. It ends the run with exit
// code 0 once every trace has returned, so a trace that never returns
// shows as a spent budget instead.
struct TraceJob {
  std::vector<Charge> charges;
  std::vector<Point> starts;
  bool keyFirst = false;  // wait, without reading, until a key is waiting
};

headless::Result RunTraces(const TraceJob& job, const Script& script = Script(),
                           const headless::Options& options = {}) {
  return test::Run(script, [&job] {
    StartGraphics(VgaDriver, VgaHiMode);
    SetFillColour(7);
    FillBar(0, 0, ScreenWidth - 1, ScreenHeight - 1);
    DrawFieldGrid();
    SetTable(job.charges);
    DrawAllCharges();
    std::memcpy(record.background, headless::State().screen, sizeof record.background);
    record.tableBefore = ChargeTable;
    record.startMs.clear();
    record.endMs.clear();
    if (job.keyFirst)
      while (!KeyWaiting()) {
      }
    for (Point p : job.starts) {
      record.startMs.push_back(ClockMilliseconds());
      TraceEquipotential(uint16_t(p.x), uint16_t(p.y));
      record.endMs.push_back(ClockMilliseconds());
    }
    EndProgram(0);
  }, options);
}

void ExpectTracesReturned(const headless::Result& result) {
  EXPECT_EQ(result.ending, headless::Ending::Exit) << "a trace did not return";
  EXPECT_EQ(result.exitCode, 0);
}

// The pixels a walk visits inside the plotting bounds until it closes, in
// the plain reference step; closed tells whether it did within maxSteps.
struct Path {
  std::vector<Point> plotted;
  uint64_t steps = 0;
  bool closed = false;
  int64_t minY = std::numeric_limits<int64_t>::max();
};

Path ReferencePath(const std::vector<Charge>& charges, Point start, uint64_t maxSteps = 1'000'000) {
  SetTable(charges);
  Path path;
  TraceWalk walk;
  if (!StartWalk(walk, start.x, start.y)) return path;
  while (path.steps < maxSteps && ReferenceWalkStep(walk)) {
    ++path.steps;
    path.minY = std::min(path.minY, walk.y);
    if (InsidePlottingBounds(walk.x, walk.y)) path.plotted.push_back({walk.x, walk.y});
    if (WalkClosed(walk)) {
      path.closed = true;
      break;
    }
  }
  return path;
}

Pixels AsSet(const std::vector<Point>& points) {
  Pixels set;
  for (Point p : points) set.insert({p.x, p.y});
  return set;
}

// The screen is the field as it was before the traces with exactly these
// pixels turned black.
void ExpectScreenIsFieldWith(const Pixels& line) {
  int wrong = 0;
  for (int y = 0; y < ScreenHeight; ++y)
    for (int x = 0; x < ScreenWidth; ++x) {
      uint8_t expected = line.count({x, y}) ? Black : record.background[y][x];
      if (Pixel(x, y) != expected && ++wrong <= 5)
        ADD_FAILURE() << "pixel (" << x << ", " << y << ") is " << int(Pixel(x, y)) << ", expected "
                      << int(expected);
    }
  EXPECT_EQ(wrong, 0);
}

// Pixels that differ from the field as it was before the traces.
Pixels ChangedPixels() {
  Pixels changed;
  for (int y = 0; y < ScreenHeight; ++y)
    for (int x = 0; x < ScreenWidth; ++x)
      if (Pixel(x, y) != record.background[y][x]) changed.insert({x, y});
  return changed;
}

bool KeyLeftWaiting() {
  const KeyboardState& k = headless::State().keyboard;
  return k.count > 0 || k.secondCodePending;
}

TEST(Tracer, DemonstrationLinesCloseOnTheirStarts) {
  TraceJob job{DemoCharges, DemoStarts};
  ExpectTracesReturned(RunTraces(job));
  Pixels lines;
  for (Point start : DemoStarts) {
    Path path = ReferencePath(DemoCharges, start);
    ASSERT_TRUE(path.closed) << start.x << "," << start.y;
    EXPECT_EQ(path.plotted.back().x, start.x);
    EXPECT_EQ(path.plotted.back().y, start.y);
    EXPECT_EQ(Pixel(int(start.x), int(start.y)), Black);
    for (Point p : path.plotted) lines.insert({p.x, p.y});
  }
  ExpectScreenIsFieldWith(lines);
  if (HasFailure()) SaveScreen("tracer_demonstration");
}

TEST(Tracer, LineFromAboveTheMiddleChargeLeavesAtTheTopAndComesBack) {
  Path path = ReferencePath(DemoCharges, {400, 150});
  ASSERT_TRUE(path.closed);
  EXPECT_LT(path.minY, 27);
  EXPECT_GT(path.steps, path.plotted.size()) << "steps outside the bounds are walked, not drawn";
  // Both ends of the stretch outside are drawn: the line reaches the top
  // row of the bounds at two places at least.
  int onTopRow = 0;
  for (Point p : path.plotted) onTopRow += p.y == 27;
  EXPECT_GE(onTopRow, 2);
}

TEST(Tracer, SingleChargeGivesAClosedRing) {
  const Charge c{320, 222, 50};
  TraceJob job{{c}, {{400, 222}}};
  ExpectTracesReturned(RunTraces(job));
  Pixels ring = ChangedPixels();
  ASSERT_GT(ring.size(), 400u);
  for (auto [x, y] : ring) {
    double r = std::hypot(double(x - c.x), double(y - c.y));
    EXPECT_NEAR(r, 80.0, 1.0) << x << "," << y;
  }
  for (auto [x, y] : std::vector<std::pair<int, int>>{{400, 222}, {240, 222}, {320, 142}, {320, 302}})
    EXPECT_TRUE(ring.count({x, y})) << x << "," << y;
  // Every column of the ring's span has it above and below the charge.
  for (int x = 241; x <= 399; ++x) {
    bool above = false, below = false;
    for (int y = 27; y <= 419; ++y)
      if (ring.count({x, y})) (y < c.y ? above : below) = true;
    EXPECT_TRUE(above && below) << x;
  }
}

TEST(Tracer, EmptyTableRunsUpAndLeftUntilEscape) {
  TraceJob job{{}, {{300, 200}}};
  auto result = RunTraces(job, Script().Wait(500).Key(KeyEscape));
  ExpectTracesReturned(result);
  Pixels diagonal;
  for (int i = 1; 200 - i >= 27; ++i) diagonal.insert({300 - i, 200 - i});
  ExpectScreenIsFieldWith(diagonal);
  EXPECT_GE(record.endMs[0], record.startMs[0] + 500) << "the walk went on off the screen until ESC";
}

// With ESC waiting when the trace starts, exactly the first step is drawn.
struct FirstStepCase {
  const char* what;
  std::vector<Charge> charges;
  Point start, first;
};

void PrintTo(const FirstStepCase& c, std::ostream* os) { *os << c.what; }

class FirstStep : public ::testing::TestWithParam<FirstStepCase> {};

TEST_P(FirstStep, EscapeWaitingEndsTheTraceAfterOnePixel) {
  const FirstStepCase& c = GetParam();
  TraceJob job{c.charges, {c.start}, true};
  ExpectTracesReturned(RunTraces(job, Script().Key(KeyEscape)));
  ExpectScreenIsFieldWith({{c.first.x, c.first.y}});
  EXPECT_FALSE(KeyLeftWaiting());
}

// The charge's squared distance decides each neighbour's difference; the
// start is (300, 200).
INSTANTIATE_TEST_SUITE_P(Tracer, FirstStep, ::testing::Values(
    // Every difference 0: the first neighbour visited.
    FirstStepCase{"EmptyTable", {}, {300, 200}, {299, 199}},
    // (299, 200) and (301, 200) both at r^2 + 1: the earlier one.
    FirstStepCase{"TieKeepsTheFirst", {{300, 250, 40}}, {300, 200}, {299, 200}},
    // (299, 201) lies on the start's own circle, but the first step never
    // goes there; (301, 199) is the next best.
    FirstStepCase{"NeverDownLeft", {{350, 251, 40}}, {300, 200}, {301, 199}},
    // (301, 201) on the start's circle: the last neighbour visited.
    FirstStepCase{"LastNeighbour", {{351, 150, 40}}, {300, 200}, {301, 201}}),
    [](const auto& info) { return std::string(info.param.what); });

// Keys other than ESC are read during the trace and dropped.
struct DroppedKeyCase {
  const char* what;
  KeyCode key;
};

void PrintTo(const DroppedKeyCase& c, std::ostream* os) { *os << c.what; }

class DroppedKey : public ::testing::TestWithParam<DroppedKeyCase> {};

TEST_P(DroppedKey, OtherKeyIsDroppedAndTheLineDrawnInFull) {
  const std::vector<Charge> charges = {{320, 222, 50}};
  TraceJob job{charges, {{400, 222}}, true};
  ExpectTracesReturned(RunTraces(job, Script().Burst({GetParam().key})));
  ExpectScreenIsFieldWith(AsSet(ReferencePath(charges, {400, 222}).plotted));
  EXPECT_FALSE(KeyLeftWaiting()) << "the caller would see the key";
}

INSTANTIATE_TEST_SUITE_P(Tracer, DroppedKey, ::testing::Values(
    DroppedKeyCase{"Letter", Ascii('a')}, DroppedKeyCase{"Space", Ascii(KeySpace)},
    DroppedKeyCase{"Enter", Ascii(KeyEnter)}, DroppedKeyCase{"F10", Extended(ScanF10)},
    // An extended key whose second code is 27 is still not ESC.
    DroppedKeyCase{"ExtendedCode27", Extended(27)}, DroppedKeyCase{"Up", Extended(ScanUp)}),
    [](const auto& info) { return std::string(info.param.what); });

TEST(Tracer, KeysDuringTheTraceAreDroppedUntilEscape) {
  const std::vector<Charge> charges = {{320, 222, 50}};
  TraceJob job{charges, {{400, 222}}};
  Script script;
  script.Wait(20).Key('x').Wait(20).Ext(ScanAltX).Wait(20).Key(KeyEscape);
  ExpectTracesReturned(RunTraces(job, script));
  EXPECT_FALSE(KeyLeftWaiting());
  Path full = ReferencePath(charges, {400, 222});
  size_t drawn = ChangedPixels().size();
  EXPECT_GT(drawn, 100u);
  EXPECT_LT(drawn, full.plotted.size()) << "ESC cut the line short";
  ExpectScreenIsFieldWith(AsSet({full.plotted.begin(), full.plotted.begin() + long(drawn)}));
}

// Starts on and beside charges, where a potential has no finite value.
struct ChargePixelCase {
  const char* what;
  std::vector<Charge> charges;
  Point start;
};

void PrintTo(const ChargePixelCase& c, std::ostream* os) { *os << c.what; }

class ChargePixel : public ::testing::TestWithParam<ChargePixelCase> {};

TEST_P(ChargePixel, TraceReturnsAndLeavesTheRestAlone) {
  const ChargePixelCase& c = GetParam();
  TraceJob job{c.charges, {c.start}};
  ExpectTracesReturned(RunTraces(job));
  EXPECT_EQ(std::memcmp(&ChargeTable, &record.tableBefore, sizeof ChargeTable), 0);
  Path path = ReferencePath(c.charges, c.start);
  Pixels line = AsSet(path.plotted);
  ExpectScreenIsFieldWith(line);
  for (const Charge& q : c.charges) EXPECT_FALSE(line.count({q.x, q.y})) << "the line stepped onto a charge";
}

INSTANTIATE_TEST_SUITE_P(Tracer, ChargePixel, ::testing::Values(
    // A line through a charge is the charge's own point: nothing is drawn.
    ChargePixelCase{"StartOnACharge", DemoCharges, {200, 100}},
    ChargePixelCase{"StartOnTheNegativeCharge", DemoCharges, {200, 300}},
    // Two charges on one pixel are a charge pixel whatever their sum.
    ChargePixelCase{"StartOnOppositeChargesSharingAPixel", {{300, 200, 5}, {300, 200, -5}}, {300, 200}},
    // The smallest rings: the walk steps round the charge's pixel.
    ChargePixelCase{"StartBesideACharge", DemoCharges, {201, 100}},
    ChargePixelCase{"StartDiagonallyBesideACharge", DemoCharges, {199, 99}},
    ChargePixelCase{"StartBesideTheNegativeCharge", DemoCharges, {200, 301}},
    // Every neighbour the first step may take lies on a charge: there is
    // nowhere to go, and nothing is drawn.
    ChargePixelCase{"StartWalledInByCharges",
                    {{299, 199, 3}, {300, 199, 3}, {301, 199, 3}, {299, 200, 3},
                     {301, 200, 3}, {300, 201, 3}, {301, 201, 3}},
                    {300, 200}}),
    [](const auto& info) { return std::string(info.param.what); });

TEST(Tracer, StartBesideACoupleThatCancelsWalksAsOnAnEmptyField) {
  // +5 and -5 on one pixel cancel exactly everywhere else.
  Path couple = ReferencePath({{300, 200, 5}, {300, 200, -5}}, {301, 200}, 400);
  Path empty = ReferencePath({}, {301, 200}, 400);
  EXPECT_EQ(AsSet(couple.plotted), AsSet(empty.plotted));
  EXPECT_FALSE(couple.closed);
}

TEST(Tracer, StartBelowTheBoundsDrawsOnlyInsideThem) {
  const std::vector<Charge> charges = {{300, 400, 20}};
  TraceJob job{charges, {{300, 450}}};
  ExpectTracesReturned(RunTraces(job));
  Path path = ReferencePath(charges, {300, 450});
  ASSERT_TRUE(path.closed);
  Pixels changed = ChangedPixels();
  EXPECT_GT(changed.size(), 100u);
  for (auto [x, y] : changed) EXPECT_TRUE(InsidePlottingBounds(x, y)) << x << "," << y;
  ExpectScreenIsFieldWith(AsSet(path.plotted));
}

TEST(Tracer, LineGrowsAtTwoThousandPixelsASecond) {
  // A ring wholly inside the bounds, and one whose top runs off the screen:
  // only the drawn pixels take time.
  const std::vector<Charge> charges = {{320, 222, 50}, {320, 60, 20}};
  struct Case {
    std::vector<Charge> charges;
    Point start;
  } cases[] = {{{charges[0]}, {400, 222}}, {{charges[1]}, {320, 160}}};
  for (const Case& c : cases) {
    Path path = ReferencePath(c.charges, c.start);
    ASSERT_TRUE(path.closed);
    TraceJob job{c.charges, {c.start}};
    ExpectTracesReturned(RunTraces(job));
    double expectedMs = path.plotted.size() / 2.0;
    double tookMs = double(record.endMs[0] - record.startMs[0]);
    EXPECT_NEAR(tookMs, expectedMs, expectedMs * 0.2) << path.plotted.size() << " pixels in " << path.steps
                                                      << " steps";
    EXPECT_GE(headless::FramesShown(), path.plotted.size()) << "every pixel is shown as it comes";
  }
}

// On a slow machine a wait for the pace comes back late whenever a frame is
// shown meanwhile: the line makes up the time, and keeps its pace. A wait
// that comes back very late (a page in the background) is not made up.
TEST(Tracer, TimeLostToLateWaitsIsMadeUp) {
  const std::vector<Charge> charges = {{320, 222, 50}};
  Path path = ReferencePath(charges, {400, 222});
  ASSERT_TRUE(path.closed);
  double expectedMs = path.plotted.size() / 2.0;
  // Within the last late wait, which the line may end before it has used.
  struct Case {
    unsigned every, lateMs;
    double expectedMs, withinMs;
  } cases[] = {
      // A wait in eight 10 ms late: the eight pixels of slack alone would
      // lose three quarters of the time.
      {8, 10, expectedMs, 10},
      {2, 40, expectedMs, 40},
      // Every wait a second late: each makes up 50 ms (100 pixels), no more.
      {1, 1000, std::ceil((path.plotted.size() - 8) / 100.0) * 1001, 10},
  };
  for (const Case& c : cases) {
    TraceJob job{charges, {{400, 222}}};
    headless::Options options;
    options.lateDelayEvery = c.every;
    options.lateDelayMs = c.lateMs;
    ExpectTracesReturned(RunTraces(job, Script(), options));
    double tookMs = double(record.endMs[0] - record.startMs[0]);
    EXPECT_NEAR(tookMs, c.expectedMs, c.withinMs) << "every " << c.every << " late " << c.lateMs;
  }
}

TEST(Tracer, EscapeIsReadAtOnceWhileThePaceHoldsTheLineBack) {
  TraceJob job{{{320, 222, 50}}, {{400, 222}}};
  ExpectTracesReturned(RunTraces(job, Script().Wait(100).Key(KeyEscape)));
  uint64_t took = record.endMs[0] - record.startMs[0];
  EXPECT_GE(took, 100u);
  EXPECT_LE(took, 102u);
  size_t drawn = ChangedPixels().size();
  EXPECT_NEAR(double(drawn), 200.0, 20.0);
}

TEST(Tracer, PotentialStaysExactFarOffTheScreen) {
  SetTable({{0, 0, 100}});
  const int64_t far = int64_t(1) << 40;
  EXPECT_EQ(PotentialAt(-far, 0), 100.0 / std::ldexp(1.0, 40));
  EXPECT_EQ(PotentialAt(far, -far), 100.0 / std::sqrt(std::ldexp(1.0, 81)));
  // 64-bit extremes: squares near 2^127 that 64 bits could not hold.
  const int64_t lo = std::numeric_limits<int64_t>::min(), hi = std::numeric_limits<int64_t>::max();
  SetTable({{65535, 65535, 1}});
  double v = PotentialAt(lo, lo);
  EXPECT_NEAR(v, 1.0 / (std::sqrt(2.0) * (std::ldexp(1.0, 63) + 65535)), 1e-12 * v);
  EXPECT_GT(PotentialAt(hi, lo), 0.0);
  EXPECT_TRUE(std::isfinite(PotentialAt(hi, hi)));
}

TEST(Tracer, WalkCrossesThe32BitLimitsExactly) {
  // Beyond 32 bits the empty field's walk still runs diagonally, one pixel
  // a step, and a field with a charge still finds its way round.
  SetTable({});
  const int64_t start = -(int64_t(1) << 31) + 3;
  TraceWalk walk;
  ASSERT_TRUE(StartWalk(walk, start, start));
  for (int i = 1; i <= 1000; ++i) {
    ASSERT_TRUE(WalkStep(walk));
    ASSERT_EQ(walk.x, start - i);
    ASSERT_EQ(walk.y, start - i);
  }
  SetTable({{320, 222, 100}});
  const int64_t far = int64_t(1) << 40;
  ASSERT_TRUE(StartWalk(walk, far, 222));
  for (int i = 0; i < 1000; ++i) ASSERT_TRUE(WalkStep(walk));
  // Near (2^40, 222) the circle round the charge runs straight up.
  EXPECT_EQ(walk.x, far);
  EXPECT_EQ(walk.y, 222 - 1000);
}

// The fast step, in every set of lanes this processor runs, against the
// plain one: the same pixel after every step, drawn or not.
struct SameWalkCase {
  const char* what;
  std::vector<Charge> charges;
  std::vector<Point> starts;
  uint64_t maxSteps;
};

void PrintTo(const SameWalkCase& c, std::ostream* os) { *os << c.what; }

class FastWalk : public ::testing::TestWithParam<SameWalkCase> {};

const char* LaneName(LaneSet lanes) {
  return lanes == LaneSet::Avx ? "avx" : lanes == LaneSet::Sse2 ? "sse2" : "scalar";
}

TEST_P(FastWalk, TakesEveryStepOfThePlainWalk) {
  const SameWalkCase& c = GetParam();
  LaneSet sets[3];
  int setCount = RunnableLaneSets(sets);
  for (int l = 0; l < setCount; ++l)
    for (Point start : c.starts) {
      SCOPED_TRACE(::testing::Message() << LaneName(sets[l]) << " from " << start.x << "," << start.y);
      SetTable(c.charges);
      TraceWalk plain, fast;
      ASSERT_EQ(StartWalk(plain, start.x, start.y), StartWalk(fast, start.x, start.y));
      ChooseLanes(fast, sets[l]);
      std::vector<Point> plainDrawn, fastDrawn;
      for (uint64_t step = 0; step < c.maxSteps; ++step) {
        bool plainMoved = ReferenceWalkStep(plain), fastMoved = WalkStep(fast);
        ASSERT_EQ(plainMoved, fastMoved) << "step " << step;
        if (!plainMoved) break;
        ASSERT_EQ(plain.x, fast.x) << "step " << step;
        ASSERT_EQ(plain.y, fast.y) << "step " << step;
        if (InsidePlottingBounds(fast.x, fast.y)) fastDrawn.push_back({fast.x, fast.y});
        if (InsidePlottingBounds(plain.x, plain.y)) plainDrawn.push_back({plain.x, plain.y});
        if (WalkClosed(plain)) break;
      }
      ASSERT_EQ(plainDrawn.size(), fastDrawn.size());
      for (size_t i = 0; i < plainDrawn.size(); ++i) {
        ASSERT_EQ(plainDrawn[i].x, fastDrawn[i].x) << i;
        ASSERT_EQ(plainDrawn[i].y, fastDrawn[i].y) << i;
      }
    }
}

const std::vector<Charge> TwentyCharges = {
    {80, 60, 30},    {560, 80, -20},  {320, 120, 50}, {150, 200, -40}, {480, 220, 25},
    {250, 330, 60},  {420, 380, -35}, {100, 380, 15}, {600, 300, -10}, {350, 250, -45},
    {200, 80, 12},   {520, 150, 70},  {60, 250, -8},  {300, 50, 22},   {450, 60, -18},
    {180, 280, 33},  {560, 390, 44},  {380, 180, -27}, {240, 160, 9},  {500, 320, -55}};

std::vector<Point> GridOfStarts() {
  std::vector<Point> starts;
  for (int y = 40; y < 420; y += 75)
    for (int x = 30; x < 630; x += 110) starts.push_back({x, y});
  return starts;
}

// The walk's lanes are exact only near the screen; far off it the fast
// step hands over to the plain one, and back.
constexpr int64_t LaneRange = int64_t(1) << 25;

INSTANTIATE_TEST_SUITE_P(Tracer, FastWalk, ::testing::Values(
    SameWalkCase{"Demonstration", DemoCharges, DemoStarts, 100'000},
    SameWalkCase{"TwentyCharges", TwentyCharges,
                 {{320, 222}, {100, 100}, {400, 300}, {550, 250}, {300, 400}, {480, 260}, {150, 240}, {420, 120}},
                 100'000},
    SameWalkCase{"TwentyChargesGrid", TwentyCharges, GridOfStarts(), 5'000},
    SameWalkCase{"OneCharge", {{320, 222, 50}}, {{400, 222}, {321, 222}, {319, 221}, {300, 450}}, 100'000},
    SameWalkCase{"EmptyTable", {}, {{300, 200}}, 5'000},
    SameWalkCase{"BesideCharges", {{300, 200, 5}, {300, 200, -5}, {303, 200, 100}, {306, 202, -100}},
                 {{301, 200}, {304, 200}, {305, 201}, {307, 203}, {302, 199}}, 20'000},
    SameWalkCase{"WalledIn", {{299, 199, 3}, {300, 199, 3}, {301, 199, 3}, {299, 200, 3},
                              {301, 200, 3}, {300, 201, 3}, {301, 201, 3}}, {{300, 200}, {302, 200}}, 20'000},
    SameWalkCase{"AcrossTheLaneRange", {{320, 222, 100}, {100, 100, -30}},
                 {{LaneRange - 20, LaneRange - 20}, {LaneRange + 20, -LaneRange / 2}, {-LaneRange - 5, -LaneRange / 2}},
                 3'000},
    // Where squares no longer fit a double's significand.
    SameWalkCase{"BeyondExactDoubles", {{320, 222, 100}, {100, 100, -30}},
                 {{3 * LaneRange, 3 * LaneRange}, {-5 * LaneRange, 7 * LaneRange}, {11 * LaneRange, -LaneRange}},
                 3'000},
    SameWalkCase{"EmptyTableIntoTheLaneRange", {}, {{LaneRange + 40, LaneRange + 60}}, 500}),
    [](const auto& info) { return std::string(info.param.what); });

}  // namespace
