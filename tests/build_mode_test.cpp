#include <cstring>
#include <vector>

#include "field/charge_glyph.h"
#include "field/charge_table.h"
#include "field_view.h"
#include "harness.h"
#include "platform/cp866.h"
#include "platform/graphics.h"
#include "platform/machine/machine.h"
#include "shell/main_screen.h"
#include "shell/main_loop.h"
#include "ui/hint_bar.h"
#include "ui/menu.h"
#include "ui/mouse.h"
#include "ui/placement_hints.h"
#include "ui/pointer_shapes.h"

using namespace test;
using headless::Ending;
using headless::Pixel;

namespace {

constexpr cp866::Text Choosing1 = "Клавишами или мышью выберите точку затем нажмите Enter или ЛЕВУЮ кнопку мыши";
constexpr cp866::Text Choosing2 = "Для ускорения движения курсора используйте клавиши Shift + ↑ ↓ → ←.";
constexpr cp866::Text Choosing3 = "ESC или ПРАВАЯ кнопка мыши - очистка экрана и возврат в установку зарядов";
constexpr cp866::Text Tracing1 = "Идет построение эквипотенциальной поверхности из точки.";
constexpr cp866::Text Tracing2 = "Для отмены построния нажмите ESC";

// A charge and a pixel on its ring: a trace from that pixel closes there,
// so the pixel turns black exactly when a line was traced from it.
struct Ring {
  Charge charge;
  int x, y;
};
constexpr Ring InField = {{300, 200, 10}, 330, 200};
// Its start lies left of the field rectangle but inside the plotting bounds.
constexpr Ring LeftOfField = {{60, 200, 10}, 13, 200};
// Its ring runs past the field's right edge, over column 631.
constexpr Ring AtRightEdge = {{620, 200, 10}, 605, 200};

// Outlasts any line these tests trace, so that the next step comes after it.
constexpr int TraceMs = 5000;

headless::Result RunWith(const std::vector<Charge>& charges, const Script& script,
                         const headless::Options& options = {}) {
  return test::Run(script, [&] { StartWithCharges(charges); }, options);
}

// F10 opens the menu on "ПОСТРОИТЬ"; Enter chooses it.
Script IntoBuildMode() { return Script().Ext(ScanF10).Key(KeyEnter); }

bool ShowsChoosingHints() { return StripShows([] { HintBar(Choosing1, Choosing2, Choosing3); }); }
bool ShowsTracingHints() { return StripShows([] { HintBar(Tracing1, Tracing2, ""); }); }
bool ShowsPlacementHints() { return StripShows(PlacementHints); }

TEST(BuildMode, EntryWritesChoosingHintsAndInstallsPlusInsideTheField) {
  auto result = RunWith({InField.charge}, Script().MoveTo(330, 200).Ext(ScanF10).Key(KeyEnter).Wait(2));
  ASSERT_EQ(result.ending, Ending::ScriptEnd);
  EXPECT_TRUE(ShowsChoosingHints());
  const PointerState& p = headless::State().pointer;
  EXPECT_EQ(std::memcmp(p.shape, PlusPointer, sizeof p.shape), 0);
  EXPECT_EQ(p.hotX, 7);
  EXPECT_EQ(p.hotY, 7);
  EXPECT_EQ(p.level, 0);

  RunWith({InField.charge}, Script().MoveTo(330, 200).Ext(ScanF10).Key(KeyEnter).Wait(2).MoveTo(625, 200));
  EXPECT_EQ(std::memcmp(p.shape, ArrowPointer, sizeof p.shape), 0);
  EXPECT_EQ(p.hotX, 1);
}

enum class Outcome { Traced, Nothing, Left };

struct InputCase {
  const char* name;
  const Ring* ring;
  enum { LeftClick, RightClick, BothClick, EnterKey, SpaceKey, EscKey } input;
  Outcome outcome;
};

const InputCase InputCases[] = {
    {"left button inside", &InField, InputCase::LeftClick, Outcome::Traced},
    {"Enter inside", &InField, InputCase::EnterKey, Outcome::Traced},
    {"Space inside", &InField, InputCase::SpaceKey, Outcome::Traced},
    {"both buttons inside", &InField, InputCase::BothClick, Outcome::Traced},
    {"right button inside", &InField, InputCase::RightClick, Outcome::Left},
    {"ESC inside", &InField, InputCase::EscKey, Outcome::Left},
    {"left button outside", &LeftOfField, InputCase::LeftClick, Outcome::Nothing},
    {"Enter outside", &LeftOfField, InputCase::EnterKey, Outcome::Traced},
    {"Space outside", &LeftOfField, InputCase::SpaceKey, Outcome::Traced},
    {"both buttons outside", &LeftOfField, InputCase::BothClick, Outcome::Left},
    {"right button outside", &LeftOfField, InputCase::RightClick, Outcome::Left},
};

TEST(BuildMode, ButtonsAndKeysPickTraceOrLeave) {
  for (const InputCase& c : InputCases) {
    SCOPED_TRACE(c.name);
    Script s = IntoBuildMode().MoveTo(c.ring->x, c.ring->y);
    switch (c.input) {
      case InputCase::LeftClick: s.SetButtons(1).SetButtons(0); break;
      case InputCase::RightClick: s.SetButtons(2).SetButtons(0); break;
      case InputCase::BothClick: s.SetButtons(3).SetButtons(0); break;
      case InputCase::EnterKey: s.Key(KeyEnter); break;
      case InputCase::SpaceKey: s.Key(KeySpace); break;
      case InputCase::EscKey: s.Key(KeyEscape); break;
    }
    auto result = RunWith({c.ring->charge}, s);
    ASSERT_EQ(result.ending, Ending::ScriptEnd);
    EXPECT_EQ(Pixel(c.ring->x, c.ring->y), c.outcome == Outcome::Traced ? Black : Grey);
    if (c.outcome == Outcome::Left) EXPECT_TRUE(ShowsPlacementHints());
    else EXPECT_TRUE(ShowsChoosingHints());
    EXPECT_EQ(headless::State().pointer.level, 0);
  }
}

TEST(BuildMode, LinesAccumulateUntilLeavingClearsThemAndRedrawsTheCharges) {
  // Two lines, the second around a charge at the right edge of the field.
  const std::vector<Charge> charges = {InField.charge, AtRightEdge.charge};
  RunWith(charges, Script());
  const std::vector<uint8_t> fresh = FieldPanel();

  Script traced = IntoBuildMode().Click(InField.x, InField.y).Wait(TraceMs).Click(AtRightEdge.x, AtRightEdge.y).Wait(TraceMs);
  RunWith(charges, traced);
  EXPECT_EQ(Pixel(InField.x, InField.y), Black);
  EXPECT_EQ(Pixel(AtRightEdge.x, AtRightEdge.y), Black);
  int onEdgeColumn = 0;
  for (int y = 27; y <= 419; ++y) onEdgeColumn += Pixel(631, y) == Black;
  EXPECT_GT(onEdgeColumn, 0);

  // Nothing of either line is left, the dots in column 631 included.
  RunWith(charges, traced.Key(KeyEscape));
  EXPECT_TRUE(FieldPanel() == fresh);
  EXPECT_TRUE(ShowsPlacementHints());
  ASSERT_EQ(ChargeTable.count, 2);
  EXPECT_EQ(ChargeTable.charges[1].x, InField.charge.x);
  EXPECT_EQ(ChargeTable.charges[2].x, AtRightEdge.charge.x);
}

TEST(BuildMode, WithoutChargesTheTraceRunsUpLeftWithTheTracingHintsUntilEsc) {
  headless::Options options;
  options.busyBudget = 200'000;
  auto result = RunWith({}, IntoBuildMode().MoveTo(200, 150).Key(KeyEnter), options);
  ASSERT_EQ(result.ending, Ending::BudgetSpent);
  EXPECT_TRUE(ShowsTracingHints());
  EXPECT_LT(headless::State().pointer.level, 0);
  // The diagonal reaches the top of the plotting bounds at (77, 27).
  for (int d = 1; d <= 123; ++d) EXPECT_EQ(Pixel(200 - d, 150 - d), Black) << d;
  EXPECT_EQ(Pixel(76, 26), Grey);

  // ESC ends the line, not the mode: one step is drawn.
  result = RunWith({}, IntoBuildMode().MoveTo(200, 150).Key(KeyEnter).Key(KeyEscape));
  ASSERT_EQ(result.ending, Ending::ScriptEnd);
  EXPECT_EQ(Pixel(199, 149), Black);
  EXPECT_EQ(Pixel(198, 148), Grey);
  EXPECT_TRUE(ShowsChoosingHints());
  EXPECT_EQ(headless::State().pointer.level, 0);
}

TEST(BuildMode, HeldLeftButtonTracesAgainOnEveryPass) {
  // Each trace replaces the choosing hints' third line with an empty one.
  int traces = 0;
  bool thirdLineShown = true;
  headless::OnFrame([&] {
    bool ink = false;
    for (int x = 20; x < 100 && !ink; ++x)
      for (int y = 455; y < 463; ++y) ink = ink || Pixel(x, y) == Black;
    if (thirdLineShown && !ink) ++traces;
    thirdLineShown = ink;
  });
  RunWith({InField.charge}, IntoBuildMode().MoveTo(InField.x, InField.y).SetButtons(1).Wait(1000).SetButtons(0));
  EXPECT_GE(traces, 3);
  EXPECT_EQ(Pixel(InField.x, InField.y), Black);
  EXPECT_TRUE(ShowsChoosingHints());
}

TEST(BuildMode, F10AndAltXDoNothing) {
  auto result = RunWith({InField.charge}, IntoBuildMode().MoveTo(InField.x, InField.y).Ext(ScanF10).Ext(ScanAltX));
  ASSERT_EQ(result.ending, Ending::ScriptEnd);
  EXPECT_TRUE(ShowsChoosingHints());
  EXPECT_EQ(Pixel(InField.x, InField.y), Grey);
  EXPECT_TRUE(headless::ConsoleText().empty());
}

struct SteerCase {
  int x, y;
  uint8_t shift, scan;
  int toX, toY;
};

TEST(BuildMode, CursorKeysSteerWithTheShiftFlagsReadWithTheKey) {
  const SteerCase cases[] = {
      {624, 300, 0, ScanRight, 629, 300},
      {624, 300, ShiftLeft, ScanRight, 639, 300},
      {625, 300, ShiftRight, ScanRight, 625, 300},
      {15, 300, ShiftLeft, ScanLeft, 0, 300},
      {300, 464, 0, ScanDown, 300, 469},
      {300, 14, ShiftLeft, ScanUp, 300, 14},
  };
  for (const SteerCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y << " scan " << int(c.scan));
    RunWith({}, IntoBuildMode().MoveTo(c.x, c.y).ShiftFlags(c.shift).Ext(c.scan).ShiftFlags(0));
    EXPECT_EQ(headless::State().pointer.x, c.toX);
    EXPECT_EQ(headless::State().pointer.y, c.toY);
    EXPECT_TRUE(ShowsChoosingHints());
  }
}

}  // namespace
