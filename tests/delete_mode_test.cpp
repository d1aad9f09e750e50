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

constexpr cp866::Text Entry1 = "Укажите нужный заряд и нажмите Enter или ЛЕВУЮ кнопку мыши";
constexpr cp866::Text Entry2 = "Для ускорения движения курсора используйте клавиши Shift + ↑ ↓ → ←.";
constexpr cp866::Text Entry3 = "ESC или ПРАВАЯ кнопка мыши - отмена удаления";
constexpr cp866::Text Miss1 = "Вы не указали курсором ни одного заряда. ";
constexpr cp866::Text Miss2 = "Укажите заряд и нажмите Enter или ЛЕВУЮ кнопку мыши";
constexpr cp866::Text Miss3 = "Для ускорения движения курсора используйте клавиши Shift + ↑ ↓ → ←.";

// Stands in for lines a trace left on the field: a diagonal and the
// column just inside the panel's right bevel, where traces reach too.
void DrawLeftoverLines() {
  for (int d = 0; d < 300; ++d) PutPixel(100 + d, 60 + d, 0);
  for (int y = 27; y <= 419; y += 3) PutPixel(631, y, 0);
}

headless::Result RunWith(const std::vector<Charge>& charges, const Script& script, bool leftoverLines = false) {
  return test::Run(script, [&] { StartWithCharges(charges, leftoverLines ? DrawLeftoverLines : nullptr); });
}

// The menu opens on "ПОСТРОИТЬ"; "УДАЛИТЬ" is the next item.
Script IntoDeleteMode() { return Script().Ext(ScanF10).Ext(ScanRight).Key(KeyEnter); }

bool ShowsEntryHints() { return StripShows([] { HintBar(Entry1, Entry2, Entry3); }); }
bool ShowsMissHints() { return StripShows([] { HintBar(Miss1, Miss2, Miss3); }); }
bool ShowsPlacementHints() { return StripShows(PlacementHints); }

std::vector<uint8_t> FieldWith(const std::vector<Charge>& charges) {
  RunWith(charges, Script());
  return FieldPanel();
}

const Charge A = {300, 200, 5}, B = {302, 201, -7}, C = {100, 100, 3};

TEST(DeleteMode, EntryWritesItsHintsAndInstallsTheCrossInsideTheField) {
  auto result = RunWith({A}, Script().MoveTo(200, 300).Ext(ScanF10).Ext(ScanRight).Key(KeyEnter).Wait(2));
  ASSERT_EQ(result.ending, Ending::ScriptEnd);
  EXPECT_TRUE(ShowsEntryHints());
  const PointerState& p = headless::State().pointer;
  EXPECT_EQ(std::memcmp(p.shape, CrossPointer, sizeof p.shape), 0);
  EXPECT_EQ(p.hotX, 7);
  EXPECT_EQ(p.hotY, 7);
  EXPECT_EQ(p.level, 0);
}

struct PickCase {
  int dx, dy;
  bool space;  // Space instead of Enter
  bool hit;
};

TEST(DeleteMode, OnlyACentreWithinTwoPixelsBothWaysIsPicked) {
  const std::vector<uint8_t> empty = FieldWith({});
  const PickCase cases[] = {
      {0, 0, false, true},   {2, 2, false, true},   {-2, -2, true, true}, {2, -2, false, true},
      {3, 0, false, false},  {0, -3, false, false}, {-3, 2, true, false}, {5, 0, false, false},
      {2, 3, false, false},
  };
  for (const PickCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "offset " << c.dx << "," << c.dy);
    auto result = RunWith({A}, IntoDeleteMode().MoveTo(A.x + c.dx, A.y + c.dy).Key(c.space ? KeySpace : KeyEnter));
    ASSERT_EQ(result.ending, Ending::ScriptEnd);
    EXPECT_EQ(ChargeTable.count, c.hit ? 0 : 1);
    if (c.hit) {
      EXPECT_TRUE(ShowsPlacementHints());
      EXPECT_TRUE(FieldPanel() == empty);
    } else {
      EXPECT_TRUE(ShowsMissHints());
      EXPECT_EQ(Pixel(A.x, A.y), Black);
    }
  }
}

TEST(DeleteMode, TheEarlierOfTwoChargesGoesAndTheFieldIsRedrawnWithoutLines) {
  const std::vector<uint8_t> expected = FieldWith({B, C});
  auto result = RunWith({A, B, C}, IntoDeleteMode().Click(301, 200), true);
  ASSERT_EQ(result.ending, Ending::ScriptEnd);
  ASSERT_EQ(ChargeTable.count, 2);
  EXPECT_EQ(ChargeTable.charges[1].x, B.x);
  EXPECT_EQ(ChargeTable.charges[1].q, B.q);
  EXPECT_EQ(ChargeTable.charges[2].x, C.x);
  EXPECT_EQ(ChargeTable.charges[2].q, C.q);
  EXPECT_TRUE(FieldPanel() == expected);
  EXPECT_TRUE(ShowsPlacementHints());
  EXPECT_EQ(headless::State().pointer.level, 0);
}

TEST(DeleteMode, RemovingTheLastEntryKeepsTheOthers) {
  RunWith({C, A}, IntoDeleteMode().MoveTo(A.x, A.y).Key(KeyEnter));
  ASSERT_EQ(ChargeTable.count, 1);
  EXPECT_EQ(ChargeTable.charges[1].x, C.x);
  EXPECT_EQ(ChargeTable.charges[1].y, C.y);
}

TEST(DeleteMode, RemovalPausesWithThePointerHiddenBeforeReturning) {
  bool seen = false, hidden = false;
  uint64_t redrawnAt = 0;
  headless::OnFrame([&] {
    if (seen || ChargeTable.count != 0) return;
    seen = true;
    hidden = headless::State().pointer.level < 0;
    redrawnAt = headless::ClockMs();
  });
  RunWith({A}, IntoDeleteMode().MoveTo(A.x, A.y).Key(KeyEnter));
  ASSERT_TRUE(seen);
  EXPECT_TRUE(hidden);
  EXPECT_GE(headless::ClockMs() - redrawnAt, 200u);
}

TEST(DeleteMode, ALeftClickAnywhereIsAPickAndAMissKeepsTheModeGoing) {
  // Outside the field and far from the charge: the miss hints, then a
  // second pick on the charge still works.
  RunWith({A}, IntoDeleteMode().Click(10, 200));
  EXPECT_TRUE(ShowsMissHints());
  EXPECT_EQ(ChargeTable.count, 1);

  RunWith({A}, IntoDeleteMode().Click(10, 200).Click(A.x, A.y));
  EXPECT_EQ(ChargeTable.count, 0);
  EXPECT_TRUE(ShowsPlacementHints());
}

TEST(DeleteMode, EscOrTheRightButtonLeavesTheFieldAsItWas) {
  RunWith({A, C}, IntoDeleteMode().MoveTo(A.x, A.y), true);
  const std::vector<uint8_t> before = FieldPanel();
  struct Case {
    const char* name;
    Script script;
  } cases[] = {
      {"ESC", IntoDeleteMode().MoveTo(A.x, A.y).Key(KeyEscape)},
      {"right button on a charge", IntoDeleteMode().MoveTo(A.x, A.y).SetButtons(2).SetButtons(0)},
      {"right button outside", IntoDeleteMode().MoveTo(A.x, A.y).Click(620, 450, 2)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto result = RunWith({A, C}, c.script, true);
    ASSERT_EQ(result.ending, Ending::ScriptEnd);
    EXPECT_EQ(ChargeTable.count, 2);
    EXPECT_TRUE(ShowsPlacementHints());
    EXPECT_TRUE(FieldPanel() == before);
  }
}

TEST(DeleteMode, F10AndAltXDoNothing) {
  auto result = RunWith({A}, IntoDeleteMode().MoveTo(A.x, A.y).Ext(ScanF10).Ext(ScanAltX));
  ASSERT_EQ(result.ending, Ending::ScriptEnd);
  EXPECT_TRUE(ShowsEntryHints());
  EXPECT_EQ(ChargeTable.count, 1);
  EXPECT_TRUE(headless::ConsoleText().empty());
}

TEST(DeleteMode, CursorKeysSteerTheCross) {
  struct Case {
    int x, y;
    uint8_t shift, scan;
    int toX, toY;
  } cases[] = {
      {300, 200, 0, ScanLeft, 295, 200},
      {300, 200, ShiftRight, ScanDown, 300, 215},
      {14, 200, ShiftLeft, ScanLeft, 14, 200},
      {300, 15, 0, ScanUp, 300, 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y << " scan " << int(c.scan));
    RunWith({A}, IntoDeleteMode().MoveTo(c.x, c.y).ShiftFlags(c.shift).Ext(c.scan));
    EXPECT_EQ(headless::State().pointer.x, c.toX);
    EXPECT_EQ(headless::State().pointer.y, c.toY);
    EXPECT_EQ(ChargeTable.count, 1);
  }
}

}  // namespace
