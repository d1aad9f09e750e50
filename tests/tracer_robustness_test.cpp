// Traces from a lattice of start pixels over the whole screen, on awkward
// layouts of charges, each cut short by an ESC typed after a bounded
// number of polls: every trace returns, draws only black and only inside
// the plotting bounds, reads its ESC, and leaves the table as it was.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "field/charge_glyph.h"
#include "field/charge_table.h"
#include "field/field_grid.h"
#include "field/tracer.h"
#include "harness.h"
#include "platform/graphics.h"
#include "platform/keyboard.h"
#include "platform/machine/machine.h"
#include "platform/program_end.h"

using namespace test;

namespace {

// Every 7th pixel both ways from the top left corner: 92 x 69 starts.
constexpr int Spacing = 7;
// Busy polls a trace gets before ESC is typed: one a step off the
// screen, three for every two steps where it draws at its pace.
constexpr uint64_t EscapeAfterPolls = 1200;
// The trace reads a waiting key once a step, so ESC ends it at once.
constexpr uint64_t PollsToStop = 8;
// Exit codes of the run's entry.
constexpr int AllReturned = 0, TraceKeptGoing = 3;

struct Layout {
  const char* what;
  std::vector<Charge> charges;
};

void PrintTo(const Layout& l, std::ostream* os) { *os << l.what; }

struct Point {
  int x, y;
};

// What one run saw; the watchers fill it in while a trace runs.
struct Sweep {
  bool tracing = false;
  uint64_t busyPolls = 0;  // of the current trace
  bool escapeTyped = false;
  size_t traces = 0, returned = 0, escaped = 0;
  std::vector<std::string> failures;

  void Fail(const std::string& what, Point start) {
    if (failures.size() < 10)
      failures.push_back(what + " (trace from " + std::to_string(start.x) + ", " + std::to_string(start.y) + ")");
  }
} sweep;

uint8_t background[ScreenHeight][ScreenWidth];  // the field before the traces

std::vector<Point> Starts(const std::vector<Charge>& charges) {
  std::vector<Point> starts;
  for (int y = 0; y < ScreenHeight; y += Spacing)
    for (int x = 0; x < ScreenWidth; x += Spacing) starts.push_back({x, y});
  // Charge pixels and their neighbours, where potentials are not finite.
  for (const Charge& c : charges)
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx) starts.push_back({c.x + dx, c.y + dy});
  return starts;
}

bool SameTable(const ChargeTableRecord& a, const ChargeTableRecord& b) {
  if (a.count != b.count) return false;
  for (int i = 1; i <= a.count; ++i)
    if (a.charges[i].x != b.charges[i].x || a.charges[i].y != b.charges[i].y || a.charges[i].q != b.charges[i].q)
      return false;
  return true;
}

bool KeyLeftWaiting() {
  const KeyboardState& k = TheMachine.keyboard;
  return k.count > 0 || k.secondCodePending;
}

void RunSweep(const Layout& layout) {
  sweep = Sweep{};
  const std::vector<Point> starts = Starts(layout.charges);
  Point current{};
  headless::OnPoll([&](PollKind kind) {
    if (!sweep.tracing || kind != PollKind::Busy) return;
    ++sweep.busyPolls;
    if (sweep.busyPolls == EscapeAfterPolls) {
      KeyboardQueue({KeyEscape, 0});
      sweep.escapeTyped = true;
    }
    if (sweep.busyPolls > EscapeAfterPolls + PollsToStop) {
      sweep.Fail("ESC did not end the trace", current);
      EndProgram(TraceKeptGoing);
    }
  });
  // Every pixel a trace plots is shown by the next poll, so each frame's
  // changed area holds that step's pixel alone.
  headless::OnFrame([&] {
    if (!sweep.tracing) return;
    const DirtyRect& d = headless::State().dirty;
    if (d.x1 < 11 || d.x2 > 631 || d.y1 < 27 || d.y2 > 419)
      sweep.Fail("drew in (" + std::to_string(d.x1) + ", " + std::to_string(d.y1) + ")-(" + std::to_string(d.x2) +
                     ", " + std::to_string(d.y2) + ")",
                 current);
  });
  // The watcher above stops a trace that will not; the run's own budget
  // would count every trace of the sweep together.
  headless::Options options;
  options.busyBudget = uint64_t(1) << 40;
  headless::Result result = test::Run(Script(), [&] {
    StartGraphics(VgaDriver, VgaHiMode);
    SetFillColour(7);
    FillBar(0, 0, ScreenWidth - 1, ScreenHeight - 1);
    DrawFieldGrid();
    ChargeTable = {};
    for (const Charge& c : layout.charges) ChargeTable.charges[++ChargeTable.count] = c;
    DrawAllCharges();
    const ChargeTableRecord table = ChargeTable;
    std::memcpy(background, headless::State().screen, sizeof background);
    KeyWaitingBusy();  // shows the field, so the first trace's frames hold only its own pixels
    for (Point p : starts) {
      current = p;
      sweep.busyPolls = 0;
      sweep.escapeTyped = false;
      sweep.tracing = true;
      ++sweep.traces;
      TraceEquipotential(uint16_t(p.x), uint16_t(p.y));
      sweep.tracing = false;
      ++sweep.returned;
      sweep.escaped += sweep.escapeTyped;
      if (KeyLeftWaiting()) sweep.Fail("a key was left waiting", p);
      if (!SameTable(ChargeTable, table)) sweep.Fail("the table changed", p);
    }
    EndProgram(AllReturned);
  }, options);
  EXPECT_EQ(result.ending, headless::Ending::Exit);
  EXPECT_EQ(result.exitCode, AllReturned) << "a trace did not return";
  EXPECT_EQ(sweep.returned, starts.size());
  for (const std::string& f : sweep.failures) ADD_FAILURE() << f;
}

class TracerRobustness : public ::testing::TestWithParam<Layout> {};

TEST_P(TracerRobustness, EveryTraceReturnsAndDrawsOnlyBlackInsideTheBounds) {
  RunSweep(GetParam());
  int outside = 0, notBlack = 0, drawn = 0;
  for (int y = 0; y < ScreenHeight; ++y)
    for (int x = 0; x < ScreenWidth; ++x) {
      uint8_t now = headless::Pixel(x, y);
      if (now == background[y][x]) continue;
      ++drawn;
      bool inside = x >= 11 && x <= 631 && y >= 27 && y <= 419;
      if (!inside && ++outside <= 5) ADD_FAILURE() << "pixel (" << x << ", " << y << ") outside the bounds changed";
      if (now != Black && ++notBlack <= 5) ADD_FAILURE() << "pixel (" << x << ", " << y << ") is " << int(now);
    }
  EXPECT_EQ(outside, 0);
  EXPECT_EQ(notBlack, 0);
  EXPECT_GT(drawn, 0);
  if (HasFailure()) SaveScreen(std::string("tracer_robustness_") + GetParam().what);
  std::printf("%zu traces, %zu ended by ESC, %d pixels drawn\n", sweep.traces, sweep.escaped, drawn);
}

// Twenty charges: the field's four corners, a pair on one pixel, a
// cancelling pair on another, neighbours of opposite sign, and the
// extremes of magnitude.
const std::vector<Charge> TwentyCharges = {
    {16, 31, 100},    {624, 31, -100}, {16, 409, -1},   {624, 409, 1},    {320, 222, 50},
    {320, 222, 50},   {100, 300, 70},  {100, 300, -70}, {450, 150, 100},  {451, 150, -100},
    {200, 100, 10},   {400, 300, 10},  {200, 300, -5},  {500, 380, -100}, {520, 60, 33},
    {60, 200, -60},   {580, 250, 99},  {300, 400, -99}, {240, 40, 1},     {17, 32, -100},
};

INSTANTIATE_TEST_SUITE_P(Layouts, TracerRobustness, ::testing::Values(
    // Every potential 0: each line runs diagonally off the screen.
    Layout{"NoCharges", {}},
    Layout{"TwoChargesOnOnePixel", {{320, 222, 100}, {320, 222, 100}}},
    // They cancel everywhere but on their own pixel.
    Layout{"OppositeChargesOnOnePixel", {{320, 222, 100}, {320, 222, -100}}},
    Layout{"OppositeChargesSideBySide", {{320, 222, 100}, {321, 222, -100}}},
    Layout{"OppositeChargesDiagonallyAdjacent", {{320, 222, -100}, {321, 223, 100}}},
    Layout{"TwentyCharges", TwentyCharges}),
    [](const auto& info) { return std::string(info.param.what); });

}  // namespace
