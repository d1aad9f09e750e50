/*
 * Plays scripted keys and mouse input through the whole program and checks what the main loop
 * leaves behind: screen pixels, pointer, charge table, console text and exit code. Scripts are
 * chained onto PastSplash or OpenByF10 and handed to RunProgram, which starts the program afresh
 * each time. State, ConsoleText and the capture helpers then describe the latest run, so whatever
 * a test wants to compare across runs has to be saved before the next one.
 */
#include <cstring>

#include "field/charge_table.h"
#include "menu_bar_view.h"
#include "ui/menu.h"
#include "ui/pointer_shapes.h"

using namespace test;
using headless::Ending;
using headless::Pixel;
using headless::State;

namespace {

// Both corners are inclusive, so this is 630 by 400 pixels with the panel's outline in it.
Pixels FieldPanel() { return Capture(5, 22, 634, 421); }
Pixels WholeScreen() { return Capture(0, 0, ScreenWidth - 1, ScreenHeight - 1); }

// The field as the main screen first shows it.
Pixels StartingField() {
  // This replaces the state of the run before it, so callers save their own captures first.
  RunProgram(PastSplash());
  return FieldPanel();
}

bool ShapeIs(const uint16_t* shape) {
  // The length comes from the state's array, because the parameter is a bare pointer and its
  // sizeof would not give the size of the masks.
  return std::memcmp(State().pointer.shape, shape, sizeof State().pointer.shape) == 0;
}

// A charge of value 5 placed through the dialog at (x, y).
Script& Place(Script& s, int x, int y) { return s.MoveTo(x, y).Key(KeyEnter).Type("5").Key(KeyEnter); }

void ExpectPlacementState() {
  EXPECT_TRUE(BarPlain());
  // Level 0 means shown and a hide takes it below, so a hide without its matching show is caught
  // here.
  EXPECT_EQ(State().pointer.level, 0) << "pointer shown in the main loop";
  Pixels strip = HintStrip();
  EXPECT_EQ(strip, PlacementStrip());
}

TEST(PlacementMode, StartsWithTheTargetPointerShownAtTheCentre) {
  ASSERT_EQ(RunProgram(PastSplash()).ending, Ending::ScriptEnd);
  EXPECT_EQ(State().pointer.x, 320);
  EXPECT_EQ(State().pointer.y, 200);
  EXPECT_TRUE(ShapeIs(TargetPointer));
  EXPECT_EQ(State().pointer.hotX, 7);
  EXPECT_EQ(State().pointer.hotY, 7);
  ExpectPlacementState();
}

TEST(PlacementMode, MenuLeftWithNothingRedrawsTheBarPlain) {
  // ESC over the field: the next pass puts the target pointer back.
  ASSERT_EQ(RunProgram(OpenByF10().Ext(ScanRight).Key(KeyEscape).Wait(2)).ending, Ending::ScriptEnd);
  EXPECT_TRUE(ShapeIs(TargetPointer));
  EXPECT_EQ(State().pointer.hotX, 7);
  // Leaving without a choice still keeps the item last highlighted.
  EXPECT_EQ(MainMenu.Selected, 2);
  ExpectPlacementState();
  // The right button: the same.
  ASSERT_EQ(RunProgram(OpenByF10().SetButtons(2).SetButtons(0).Wait(2)).ending, Ending::ScriptEnd);
  EXPECT_TRUE(ShapeIs(TargetPointer));
  ExpectPlacementState();
}

TEST(PlacementMode, ClearLeavesAFreshGridAndAnEmptyTable) {
  Pixels fresh = StartingField();
  Script s = PastSplash();
  Place(s, 200, 150);
  // The last move takes the pointer off both charges, to a spot the clear must leave it on.
  Place(s, 450, 300).MoveTo(100, 380);
  ASSERT_EQ(RunProgram(s).ending, Ending::ScriptEnd);
  ASSERT_EQ(ChargeTable.count, 2);
  ASSERT_NE(FieldPanel(), fresh) << "the charges show before the clear";

  // The script still holds both placements, so this run repeats them. Two steps right from item 1
  // reach item 3, the clear.
  s.Ext(ScanF10).Ext(ScanRight).Ext(ScanRight).Key(KeyEnter);
  ASSERT_EQ(RunProgram(s).ending, Ending::ScriptEnd);
  Pixels field = FieldPanel();
  Pixels strip = HintStrip();
  EXPECT_EQ(ChargeTable.count, 0);
  EXPECT_EQ(State().pointer.x, 100);
  EXPECT_EQ(State().pointer.y, 380);
  EXPECT_EQ(State().pointer.level, 0);
  EXPECT_EQ(strip, PlacementStrip());
  // StartingField runs the program again, so this comparison comes last and uses the captures
  // taken above.
  EXPECT_EQ(field, StartingField());
}

TEST(PlacementMode, ExitItemEndsWithCodeOneAndWritesNothing) {
  // Two ways to the same item: Left from item 1 wraps round to item 5, and x 360 lies in that
  // item's cell, 346 to 397.
  for (const Script& s : {OpenByF10().Ext(ScanLeft).Key(KeyEnter), OpenByF10().Click(360, 10)}) {
    auto result = RunProgram(s);
    EXPECT_EQ(result.ending, Ending::Exit);
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(headless::ConsoleText(), "");
    EXPECT_EQ(State().phase, GraphicsPhase::Text);
  }
}

TEST(PlacementMode, DeleteWithAnEmptyTableOnlyRestoresTheHints) {
  Pixels fresh = StartingField();
  ASSERT_EQ(RunProgram(OpenByF10().Ext(ScanRight).Key(KeyEnter)).ending, Ending::ScriptEnd);
  Pixels field = FieldPanel();
  Pixels strip = HintStrip();
  // ExpectPlacementState would fail here: Enter leaves item 2 highlighted, and with no charges to
  // delete the bar is not redrawn.
  EXPECT_EQ(ChargeTable.count, 0);
  EXPECT_EQ(State().pointer.level, 0);
  EXPECT_EQ(strip, PlacementStrip());
  EXPECT_EQ(field, fresh);
}

TEST(PlacementMode, PointerShapeAndPlacementAtTheFieldsEdge) {
  // The field takes charges on x 16 to 624 and y 31 to 409, ends included. The cases are its four
  // corners and one pixel beyond each side.
  struct Case { int x, y; bool inside; } cases[] = {
      {16, 31, true}, {624, 409, true}, {16, 409, true}, {624, 31, true},
      {15, 200, false}, {625, 200, false}, {320, 30, false}, {320, 410, false},
  };
  for (auto c : cases) {
    // Arriving from inside and from outside the field.
    for (auto [fromX, fromY] : {std::pair{320, 200}, std::pair{0, 479}}) {
      SCOPED_TRACE(testing::Message() << c.x << "," << c.y << " from " << fromX << "," << fromY);
      ASSERT_EQ(RunProgram(PastSplash().MoveTo(fromX, fromY).MoveTo(c.x, c.y)).ending, Ending::ScriptEnd);
      EXPECT_TRUE(ShapeIs(c.inside ? TargetPointer : ArrowPointer));
      EXPECT_EQ(State().pointer.hotX, c.inside ? 7 : 1);
      EXPECT_EQ(State().pointer.hotY, c.inside ? 7 : 1);
    }
    Script s = PastSplash();
    ASSERT_EQ(RunProgram(Place(s, c.x, c.y)).ending, Ending::ScriptEnd);
    EXPECT_EQ(ChargeTable.count, c.inside ? 1 : 0) << c.x << "," << c.y;
  }
}

// A step is 5 pixels, or 15 with Shift, and the test on the old position is the same for both.
// From x 624 Shift lands on 639, the last column, while from 625 even the short step to 630 is
// refused.
TEST(PlacementMode, CursorKeysSteerWithinTheirBounds) {
  struct Case { int x, y; uint8_t scan; bool shift; int toX, toY; } cases[] = {
      {624, 200, ScanRight, false, 629, 200}, {624, 200, ScanRight, true, 639, 200},
      {625, 200, ScanRight, false, 625, 200}, {625, 200, ScanRight, true, 625, 200},
      {15, 200, ScanLeft, false, 10, 200},    {15, 200, ScanLeft, true, 0, 200},
      {14, 200, ScanLeft, false, 14, 200},    {14, 200, ScanLeft, true, 14, 200},
      {320, 464, ScanDown, false, 320, 469},  {320, 464, ScanDown, true, 320, 479},
      {320, 465, ScanDown, false, 320, 465},  {320, 15, ScanUp, false, 320, 10},
      {320, 15, ScanUp, true, 320, 0},        {320, 14, ScanUp, false, 320, 14},
  };
  for (auto c : cases) {
    // Without the cast the scan code, a uint8_t, would print as a character.
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y << " scan " << int(c.scan) << " shift " << c.shift);
    Script s = PastSplash().MoveTo(c.x, c.y).ShiftFlags(c.shift ? ShiftLeft : 0).Ext(c.scan);
    ASSERT_EQ(RunProgram(s).ending, Ending::ScriptEnd);
    EXPECT_EQ(State().pointer.x, c.toX);
    EXPECT_EQ(State().pointer.y, c.toY);
  }
}

// The bar opens the menu for the left button alone on x 16 to 489, y 6 to 19, but items are chosen
// only on rows 6 to 14. So (200, 10) chooses item 3, whose cell is 162 to 237, while (200, 17)
// just opens the menu.
TEST(PlacementMode, MenuBarClickRegion) {
  // A left click in the region opens the menu; the menu's first read still
  // sees the button down (as a hand's click on the PC), so where the click
  // lies on an item in the menu's own band it chooses that item (chooses),
  // and elsewhere the menu waits, open (chooses 0).
  struct Case { int x, y; uint16_t buttons; bool opens; int chooses; } cases[] = {
      {16, 6, 1, true, 1},   {489, 19, 1, true, 0},  {200, 10, 1, true, 3},  {200, 17, 1, true, 0},
      {15, 10, 1, false, 0}, {490, 10, 1, false, 0}, {200, 5, 1, false, 0}, {200, 20, 1, false, 0},
      {200, 10, 3, false, 0}, {200, 10, 2, false, 0},
  };
  for (auto c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y << " buttons " << c.buttons);
    ASSERT_EQ(RunProgram(PastSplash().Click(c.x, c.y, c.buttons)).ending, Ending::ScriptEnd);
    Pixels strip = HintStrip();
    if (c.opens && !c.chooses) {
      EXPECT_EQ(HighlightedItems(), 1 << 1);
      EXPECT_EQ(strip, MenuStrip());
    } else if (c.opens) {
      // The hints are not compared here, since item 1 goes on to the build mode, which shows its
      // own.
      EXPECT_EQ(MainMenu.Selected, c.chooses);
      EXPECT_TRUE(BarPlain());
    } else {
      EXPECT_TRUE(BarPlain());
      EXPECT_EQ(strip, PlacementStrip());
    }
  }
}

TEST(PlacementMode, AltXWritesThePositionAndEndsWithCodeOne) {
  struct Case { Script script; const char* text; } cases[] = {
      {PastSplash().Ext(ScanAltX), "320  200"},
      {PastSplash().MoveTo(7, 455).Ext(ScanAltX), "7  455"},
  };
  for (auto& c : cases) {
    auto result = RunProgram(c.script);
    EXPECT_EQ(result.ending, Ending::Exit);
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(headless::ConsoleText(), c.text);
    EXPECT_EQ(State().phase, GraphicsPhase::Text);
  }
}

TEST(PlacementMode, NoMouseWritesTheMessageAndNeverStartsGraphics) {
  headless::Options options;
  options.pointerService = false;
  auto result = RunProgram(PastSplash(), options);
  EXPECT_EQ(result.ending, Ending::Exit);
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_EQ(headless::ConsoleText(),
            "\r\n\r\n Программа моделирования электрического поля KALVERO\r\n\r\n\r\n"
            " Невозможно запустить программу. Недоступна мышь или не установлен\r\n"
            " драйвер мыши...\r\n");
  EXPECT_EQ(State().phase, GraphicsPhase::Text);
  // Text mode alone would not prove this, as a run that started graphics and then exited ends in
  // it too.
  EXPECT_EQ(headless::FramesShown(), 0u);
}

TEST(PlacementMode, FailedGraphicsEndsWithTheLibrarysMessage) {
  headless::Options options;
  options.graphicsStart = false;
  auto result = RunProgram(PastSplash(), options);
  EXPECT_EQ(result.ending, Ending::Exit);
  EXPECT_EQ(result.exitCode, 1);
  // Exit code 1 is shared with the missing mouse and the ordinary exits, so the text is what
  // identifies this failure.
  EXPECT_EQ(headless::ConsoleText(), "BGI Error: Graphics not initialized (use InitGraph)\r\n");
}

TEST(PlacementMode, CtrlBreakAtAKeyReadEndsWith255) {
  auto result = RunProgram(PastSplash().CtrlBreak().Key('a'));
  EXPECT_EQ(result.ending, Ending::Exit);
  EXPECT_EQ(result.exitCode, 255);
  EXPECT_EQ(headless::ConsoleText(), "^C\r\n");
}

TEST(PlacementMode, FullTableIgnoresSpaceAndTheLeftButton) {
  Script full = PastSplash();
  // The row starts at x 40 and must stay within the field's last column, 624. The 21st charge
  // would stand at 600 and a 22nd at 628, so raising MaxCharges above 21 needs a closer spacing.
  for (int i = 0; i < MaxCharges; ++i) Place(full, 40 + 28 * i, 100);
  full.MoveTo(300, 300);
  ASSERT_EQ(RunProgram(full).ending, Ending::ScriptEnd);
  ASSERT_EQ(ChargeTable.count, MaxCharges);
  Pixels before = WholeScreen();
  for (bool space : {true, false}) {
    // A copy, so each pass fills the table again and then makes just one of the two requests.
    Script s = full;
    if (space) s.Key(KeySpace);
    else s.Click(300, 300);
    // These keys would answer a charge dialog if one had opened. Enter also asks for a charge in
    // the main loop, so that request has to be ignored as well.
    s.Type("7").Key(KeyEnter);
    ASSERT_EQ(RunProgram(s).ending, Ending::ScriptEnd);
    EXPECT_EQ(ChargeTable.count, MaxCharges);
    EXPECT_EQ(WholeScreen(), before) << (space ? "Space" : "left button");
    EXPECT_TRUE(headless::Tones().empty());
  }
}

}  // namespace
