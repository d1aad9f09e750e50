#include <cstring>

#include "field/charge_table.h"
#include "menu_bar_view.h"
#include "shell/main_screen.h"
#include "ui/menu.h"
#include "ui/mouse.h"
#include "ui/pointer_shapes.h"

using namespace test;
using headless::Ending;
using headless::Pixel;

namespace {

// Last column of each item's cell, one short of the next item's left edge (94 - 1 = 93); the last
// cell ends on the frame, 397. Slot 0 is a filler so that items count from 1.
constexpr int ItemCellRight[6] = {0, 93, 161, 237, 345, 397};

// The menu waits with the highlight it was opened with: Run has not left.
void ExpectMenuStillOpen(int selected) {
  EXPECT_EQ(MainMenu.Selected, selected);
  // Comparing the whole mask also fails if a second item is still highlighted.
  EXPECT_EQ(HighlightedItems(), 1 << selected);
  Pixels strip = HintStrip();
  EXPECT_EQ(strip, MenuStrip());
}

// Back in the main loop after Run returned 0 or a mouse choice.
void ExpectClosedPlain() {
  EXPECT_TRUE(BarPlain());
  // Level 0 means the pointer is shown and a negative level that it is hidden, so hides and shows
  // must have balanced out.
  EXPECT_EQ(headless::State().pointer.level, 0);
  Pixels strip = HintStrip();
  EXPECT_EQ(strip, PlacementStrip());
}

TEST(MenuGeometry, FieldsFollowTheItemTexts) {
  ASSERT_EQ(RunProgram(PastSplash()).ending, Ending::ScriptEnd);
  EXPECT_EQ(MainMenu.X, 10);
  EXPECT_EQ(MainMenu.Y, 3);
  EXPECT_EQ(MainMenu.Count, 5);
  EXPECT_EQ(MainMenu.Selected, 1);
  // From the first item's left edge to the end of the last text: 346 + 40 - 10. Each item is its
  // text width plus 12 to the next one, as in 10 + 72 + 12 = 94.
  EXPECT_EQ(MainMenu.Width, 376);
  for (int k = 1; k <= 5; ++k) {
    EXPECT_EQ(MainMenu.ItemX[k], ItemLeft[k]) << k;
    EXPECT_EQ(MainMenu.Items[k], ItemText[k]) << k;
  }
  EXPECT_TRUE(MainMenu.Items[6].empty());
}

TEST(MenuGeometry, PlainBarFrameAndTextsOnScreen) {
  ASSERT_EQ(RunProgram(PastSplash()).ending, Ending::ScriptEnd);
  auto black = PixelsOf(Black, 11, 4, FrameRight - 1, 18);
  // Starts as a copy of the black pixels and gains those of any third colour, so the two sets stay
  // equal exactly when there is none.
  auto nonWhite = black;
  for (int y = 4; y <= 18; ++y) {
    for (int x = 11; x <= BarWhiteRight; ++x)
      if (Pixel(x, y) != White && Pixel(x, y) != Black) nonWhite.insert({x, y});
    // The white bar stops three short of the frame; what lay there stays.
    EXPECT_EQ(Pixel(395, y), Grey) << y;
    EXPECT_EQ(Pixel(396, y), Grey) << y;
  }
  EXPECT_EQ(nonWhite, black) << "only white and black inside the bar";
  for (int x = 10; x <= FrameRight; ++x) {
    EXPECT_EQ(Pixel(x, BarTop), Black) << x;
    EXPECT_EQ(Pixel(x, BarBottom), Black) << x;
    EXPECT_EQ(Pixel(x, BarTop - 1), Grey) << x;
    EXPECT_EQ(Pixel(x, BarBottom + 1), Grey) << x;
  }
  for (int y = BarTop; y <= BarBottom; ++y) {
    EXPECT_EQ(Pixel(10, y), Black) << y;
    EXPECT_EQ(Pixel(FrameRight, y), Black) << y;
    EXPECT_EQ(Pixel(9, y), Grey) << y;
    EXPECT_EQ(Pixel(FrameRight + 1, y), Grey) << y;
  }
  // Ink worked out from the font. Comparing whole sets catches stray black pixels as well as
  // missing ones.
  std::set<std::pair<int, int>> ink;
  for (int k = 1; k <= 5; ++k) {
    auto item = TextInk(ItemText[k], ItemLeft[k] + 6, 8);
    ink.insert(item.begin(), item.end());
  }
  EXPECT_EQ(black, ink) << "the item texts start at x 16, 100, 168, 244, 352 on y 8";
}

TEST(MenuGeometry, HighlightOfEachItem) {
  for (int k = 1; k <= 5; ++k) {
    SCOPED_TRACE(k);
    Script script = OpenByF10();
    // The menu opens on item 1, so item k is k - 1 presses away.
    for (int i = 1; i < k; ++i) script.Ext(ScanRight);
    ASSERT_EQ(RunProgram(script).ending, Ending::ScriptEnd);
    // The bar leaves one column free before the next item's left edge: for item 1 it covers 11 to
    // 92, and item 2 starts at 94.
    const int left = ItemLeft[k] + 1, right = ItemLeft[k] + ItemTextWidth[k] + 10;
    auto white = PixelsOf(White, left, 4, right, 18);
    auto notDark = white;
    for (int y = 4; y <= 18; ++y)
      for (int x = left; x <= right; ++x)
        if (Pixel(x, y) != DarkGrey && Pixel(x, y) != White) notDark.insert({x, y});
    EXPECT_EQ(notDark, white) << "dark grey bar with white text only";
    EXPECT_EQ(white, TextInk(ItemText[k], ItemLeft[k] + 6, 8));
    EXPECT_NE(Pixel(right + 1, 10), DarkGrey);
    EXPECT_NE(Pixel(left - 1, 10), DarkGrey);
    EXPECT_EQ(headless::State().pointer.level, 0) << "pointer shown while the menu waits";
    ExpectMenuStillOpen(k);
  }
}

TEST(MenuKeys, LeftAndRightMoveTheHighlightWithWrapAround) {
  struct Case {
    std::vector<uint8_t> scans;  // extended keys after F10; 0 stands for an ordinary 'a'
    int selected;
  } cases[] = {
      {{}, 1},
      {{ScanRight}, 2},
      {{ScanRight, ScanRight, ScanRight, ScanRight}, 5},
      {{ScanRight, ScanRight, ScanRight, ScanRight, ScanRight}, 1},
      {{ScanLeft}, 5},
      {{ScanLeft, ScanLeft}, 4},
      {{ScanLeft, ScanRight}, 1},
      {{ScanRight, ScanUp, ScanDown}, 2},
      {{ScanRight, ScanF10, ScanAltX, 0}, 2},
  };
  for (const Case& c : cases) {
    Script script = OpenByF10();
    // Scan code 0 marks an ordinary key here, which has to be sent through Key and not Ext.
    for (uint8_t s : c.scans) s ? script.Ext(s) : script.Key('a');
    ASSERT_EQ(RunProgram(script).ending, Ending::ScriptEnd);
    SCOPED_TRACE(c.selected);
    ExpectMenuStillOpen(c.selected);
  }
}

TEST(MenuKeys, SelectionKeptBetweenOpenings) {
  // ESC, then again after a choice made with the mouse.
  ASSERT_EQ(RunProgram(OpenByF10().Ext(ScanRight).Ext(ScanRight).Key(KeyEscape)).ending, Ending::ScriptEnd);
  EXPECT_EQ(MainMenu.Selected, 3);
  ExpectClosedPlain();
  ASSERT_EQ(RunProgram(OpenByF10().Ext(ScanRight).Ext(ScanRight).Key(KeyEscape).Ext(ScanF10)).ending,
            Ending::ScriptEnd);
  ExpectMenuStillOpen(3);
  // x 120 lies in item 2's cell, 94 to 161. With no charges to delete, that choice leads straight
  // back to the main loop, where F10 can open the menu again.
  ASSERT_EQ(RunProgram(OpenByF10().Click(120, 10).Ext(ScanF10)).ending, Ending::ScriptEnd);
  ExpectMenuStillOpen(2);
}

TEST(MenuKeys, EnterChoosesAtOnceAndLeavesTheHighlight) {
  // Item 2 with an empty table only brings the placement hints back.
  ASSERT_EQ(RunProgram(OpenByF10().Ext(ScanRight)).ending, Ending::ScriptEnd);
  // End time of the same script without Enter. The next run differs by that one key, so the
  // difference is what Enter costs; a pause like the 200 ms one after a click would exceed the
  // limit of 20.
  uint64_t opened = headless::ClockMs();
  ASSERT_EQ(RunProgram(OpenByF10().Ext(ScanRight).Key(KeyEnter)).ending, Ending::ScriptEnd);
  EXPECT_LT(headless::ClockMs() - opened, 20u) << "no pause after Enter";
  EXPECT_EQ(MainMenu.Selected, 2);
  // Unlike a mouse choice, Enter leaves the bar highlighted even though the hints are back to
  // placement.
  EXPECT_EQ(HighlightedItems(), 1 << 2);
  Pixels strip = HintStrip();
  EXPECT_EQ(strip, PlacementStrip());
}

// Run on its own over the main screen, to see what it leaves on the bar
// the moment it returns, before the main loop acts on the result.
TEST(MenuKeys, RunLeavesTheHighlightAfterEscapeAndEnter) {
  struct Case {
    std::vector<uint8_t> scans;
    uint8_t key;
    int result, highlighted;
  } cases[] = {
      {{}, KeyEscape, 0, 1},
      {{ScanLeft}, KeyEscape, 0, 5},
      {{ScanRight, ScanRight}, KeyEnter, 3, 3},
      {{ScanLeft}, KeyEnter, 5, 5},
  };
  for (const Case& c : cases) {
    Script script = PastSplash();
    for (uint8_t s : c.scans) script.Ext(s);
    script.Key(c.key);
    int result = -1;
    test::Run(script, [&] {
      uint16_t buttons;
      MouseReset(buttons);
      StartGraphics(VgaDriver, VgaHiMode);
      ReadKey();
      InitMainMenu();
      DrawMainScreen();
      MouseSetShape(1, 1, ArrowPointer);
      MainMenu.Show(true);
      MouseShow();
      result = MainMenu.Run();
      ReadKey();
    });
    EXPECT_EQ(result, c.result);
    EXPECT_EQ(HighlightedItems(), 1 << c.highlighted) << c.result;
    EXPECT_EQ(headless::State().pointer.level, 0);
  }
}

TEST(MenuMouse, ClickChoosesAfterShowingTheHighlight) {
  struct Frame {
    uint64_t ms;
    int highlighted;
    int pointerLevel;
  };
  std::vector<Frame> frames;
  // Set before the run so that it sees the brief highlight, which is gone from the screen by the
  // time the script ends.
  headless::OnFrame([&] { frames.push_back({headless::ClockMs(), HighlightedItems(), headless::State().pointer.level}); });
  ASSERT_EQ(RunProgram(OpenByF10().Click(120, 10)).ending, Ending::ScriptEnd);
  EXPECT_EQ(MainMenu.Selected, 2);
  ExpectClosedPlain();

  // First frame with item 2 alone highlighted; the earlier ones with item 1's bar (mask 2) are
  // passed over.
  size_t shown = 0;
  while (shown < frames.size() && frames[shown].highlighted != 1 << 2) ++shown;
  ASSERT_LT(shown, frames.size()) << "the clicked item was never shown highlighted";
  EXPECT_LT(frames[shown].pointerLevel, 0) << "drawn with the pointer hidden";
  size_t plain = shown;
  while (plain < frames.size() && frames[plain].highlighted != 0) ++plain;
  ASSERT_LT(plain, frames.size());
  // The highlight must stand for at least 200 ms; the 5 ms above that are tolerance.
  EXPECT_GE(frames[plain].ms - frames[shown].ms, 200u);
  EXPECT_LE(frames[plain].ms - frames[shown].ms, 205u);
}

TEST(MenuMouse, ClickBandIsRowsSixToFourteen) {
  // x 200 is inside item 3's cell, so a choice shows as Selected changing from 1 to 3. The
  // accepted rows are fewer than the bar's own, 4 to 18.
  struct Case { int x, y; bool chooses; } cases[] = {
      {200, 5, false}, {200, 6, true}, {200, 14, true}, {200, 15, false},
      // Beside the box, in the band: no item's cell.
      {9, 10, false}, {398, 10, false}, {489, 10, false},
  };
  for (auto c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
    ASSERT_EQ(RunProgram(OpenByF10().Click(c.x, c.y)).ending, Ending::ScriptEnd);
    if (c.chooses) {
      EXPECT_EQ(MainMenu.Selected, 3);
      ExpectClosedPlain();
    } else {
      ExpectMenuStillOpen(1);
    }
  }
}

TEST(MenuMouse, CellsAreContiguous) {
  for (int k = 1; k <= 5; ++k) {
    // First and last column of each cell: as one cell ends right before the next begins, both
    // choosing the same item proves there is no gap.
    for (int x : {ItemLeft[k], ItemCellRight[k]}) {
      SCOPED_TRACE(testing::Message() << "item " << k << " x " << x);
      // Start from item 5 so that every other choice shows in Selected.
      auto result = RunProgram(OpenByF10().Ext(ScanLeft).Click(x, 10));
      // Item 5 ends the program. Selected is already 5 before the click, so the exit itself is the
      // evidence that the click chose.
      if (k == 5) {
        EXPECT_EQ(result.ending, Ending::Exit);
        EXPECT_EQ(result.exitCode, 1);
      } else {
        EXPECT_EQ(result.ending, Ending::ScriptEnd);
        EXPECT_EQ(MainMenu.Selected, k);
      }
    }
  }
}

TEST(MenuMouse, RightButtonLeavesWithNothing) {
  struct Case { int x, y; uint16_t buttons; } cases[] = {
      {200, 10, 2}, {200, 10, 3}, {320, 300, 2},
  };
  for (auto c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y << " buttons " << c.buttons);
    ASSERT_EQ(RunProgram(OpenByF10().Ext(ScanRight).Click(c.x, c.y, c.buttons)).ending, Ending::ScriptEnd);
    EXPECT_EQ(MainMenu.Selected, 2);
    EXPECT_EQ(ChargeTable.count, 0);
    ExpectClosedPlain();
  }
  // Both buttons in the field: the menu is left, and the left button, still
  // down when the main loop next reads the mouse, asks for a charge there,
  // as a click of both buttons on the PC did.
  ASSERT_EQ(RunProgram(OpenByF10().Ext(ScanRight).Click(320, 300, 3).Type("7").Key(KeyEnter)).ending,
            Ending::ScriptEnd);
  EXPECT_EQ(MainMenu.Selected, 2);
  ASSERT_EQ(ChargeTable.count, 1);
  EXPECT_EQ(ChargeTable.charges[1].x, 320);
  EXPECT_EQ(ChargeTable.charges[1].q, 7);
}

TEST(MenuMouse, AClickOnTheBarChoosesTheItemUnderIt) {
  // The button is down at the main loop's read, which opens the menu, and
  // still down at the menu's first read, which takes the item under it: a
  // quick click (a tap), a click and a held press alike.
  struct Case {
    const char* what;
    Script script;
  } cases[] = {
      {"a quick click", PastSplash().QuickClick(170, 10)},
      {"a click", PastSplash().Click(170, 10)},
      {"a held press", PastSplash().MoveTo(170, 10).SetButtons(1).Wait(300).SetButtons(0)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_EQ(RunProgram(c.script).ending, Ending::ScriptEnd);
    EXPECT_EQ(MainMenu.Selected, 3);
    ExpectClosedPlain();
  }
}

TEST(MenuMouse, ArrowPointerThroughoutTheMenu) {
  ASSERT_EQ(RunProgram(OpenByF10().MoveTo(320, 200).Wait(3)).ending, Ending::ScriptEnd);
  const PointerState& p = headless::State().pointer;
  EXPECT_EQ(std::memcmp(p.shape, ArrowPointer, sizeof p.shape), 0) << "no shape switching inside the field";
  EXPECT_EQ(p.hotX, 1);
  EXPECT_EQ(p.hotY, 1);
  // Moving the mouse neither shifts the highlight nor closes the menu.
  ExpectMenuStillOpen(1);
}

}  // namespace
