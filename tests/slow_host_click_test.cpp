// Clicks on a slow host, through the program: each click the program waits
// for is acted on once, however long the host keeps the program away
// around it, and a click made while the program does other things (a
// trace, the value editor, a delay) is gone when that lasted long enough
// after it, as a slower click was on the PC. The host's turns are the
// headless machine's: the program's look at the host lasts as long as the
// case says, and the click comes in it.
#include <functional>
#include <string>
#include <vector>

#include "field/charge_table.h"
#include "field_view.h"
#include "menu_bar_view.h"
#include "ui/menu.h"

using namespace test;
using headless::Ending;
using headless::Pixel;
using headless::Turn;

namespace {

// A charge, and a pixel on its ring that a trace from it crosses again at
// its end: the ring's line takes about half a second. A second start pixel,
// off that ring: it is black only when a line was traced from it.
constexpr Charge RingCharge = {320, 220, 10};
constexpr int RingX = 470, RingY = 220;
constexpr int OtherX = 420, OtherY = 220;

headless::Result RunWith(const std::vector<Charge>& charges, const Script& script,
                         const headless::Options& options = {}) {
  return test::Run(script, [&] { StartWithCharges(charges); }, options);
}

bool InMainLoopWithCharges(int count) {
  return ChargeTable.count == count && headless::State().pointer.level == 0 && HintStrip() == PlacementStrip();
}

// In the main loop, the pointer in the field: a click there asks for a
// charge, and the value typed after it ends the dialog. Acted on once, the
// field holds one charge and the main loop waits; acted on twice, a second
// dialog waits for its value.
TEST(SlowHostClick, AClickTheMainLoopWaitsForOpensOneDialog) {
  struct Case {
    const char* what;
    Turn turn;
    int turnMs, clickAtMs;
  } cases[] = {
      {"a look for a key, its turn ending 40 ms after the click", Turn::KeyLook, 41, 1},
      {"a look for a key, its turn ending 150 ms after the click", Turn::KeyLook, 151, 1},
      {"a look for a key, its turn ending 400 ms after the click", Turn::KeyLook, 401, 1},
      {"a read of the mouse, its turn ending 40 ms after", Turn::MouseRead, 41, 1},
      {"a read of the mouse, its turn ending 400 ms after", Turn::MouseRead, 401, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto script = PastSplash().MoveTo(200, 150).ClickInTurn(c.turn, c.turnMs, c.clickAtMs, 200, 150).Type("5").Key(KeyEnter);
    ASSERT_EQ(test::Run(script).ending, Ending::ScriptEnd);
    EXPECT_TRUE(InMainLoopWithCharges(1));
    EXPECT_EQ(ChargeTable.charges[1].q, 5);
  }
}

TEST(SlowHostClick, QuickHeldAndLostClicksInTheMainLoop) {
  struct Case {
    const char* what;
    Script script;
    int charges;
  } cases[] = {
      {"two quick clicks before one read", PastSplash().QuickClick(200, 150, 1, 2).Type("5").Key(KeyEnter), 1},
      {"a quick click of both buttons", PastSplash().QuickClick(200, 150, 3).Type("5").Key(KeyEnter), 1},
      // The right button has no part in the main loop.
      {"the right button", PastSplash().QuickClick(200, 150, 2).Wait(200), 0},
      // A press lost with the focus is read once, as a quick click.
      {"a press, then the focus lost", PastSplash().MoveTo(200, 150).SetButtons(1).LoseFocus().Type("5")
                                           .Key(KeyEnter), 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_EQ(test::Run(c.script).ending, Ending::ScriptEnd);
    EXPECT_TRUE(InMainLoopWithCharges(c.charges));
  }
  // A held press is down at every read: the dialog after the first value
  // opens again, as a held button did on the PC.
  ASSERT_EQ(test::Run(PastSplash().MoveTo(200, 150).SetButtons(1).Type("5").Key(KeyEnter).Type("6")
                              .Key(KeyEnter).SetButtons(0)).ending,
            Ending::ScriptEnd);
  ASSERT_EQ(ChargeTable.count, 2);
  EXPECT_EQ(ChargeTable.charges[2].q, 6);
}

TEST(SlowHostClick, AClickInTheValueDialogIsGoneWhenItCloses) {
  // The dialog only looks for keys: a click there is gone a tenth of a
  // second later, and the main loop after the dialog does not see it.
  for (int dialogMsAfter : {300, 1000}) {
    SCOPED_TRACE(dialogMsAfter);
    auto script = PastSplash().MoveTo(200, 150).Key(KeyEnter).Wait(50).QuickClick(300, 300).Wait(dialogMsAfter)
                      .Type("5").Key(KeyEnter);
    ASSERT_EQ(test::Run(script).ending, Ending::ScriptEnd);
    EXPECT_TRUE(InMainLoopWithCharges(1));
  }
}

// Build mode, a ring being traced: a click made while the line goes on for
// long after it is gone when the line ends; one just before the end starts
// the next line where it was made.
TEST(SlowHostClick, AClickDuringATraceCountsOnlyNearItsEnd) {
  auto build = [] { return Script().MoveTo(RingX, RingY).Ext(ScanF10).Key(KeyEnter).Key(KeyEnter); };
  for (unsigned frameMs : {0u, 150u}) {
    SCOPED_TRACE(frameMs ? "150 ms frames" : "no time for frames");
    headless::Options options;
    options.frameTurnMs = frameMs;
    // How long the line takes from its first step, on this host.
    // The line is the long run of busy polls; its end, the read after it.
    uint64_t startMs = 0, endMs = 0, runFromMs = 0, busyRun = 0;
    headless::OnPoll([&](PollKind kind) {
      if (kind == PollKind::Busy) {
        if (busyRun++ == 0) runFromMs = headless::ClockMs();
        return;
      }
      if (busyRun > 500 && !endMs) {
        startMs = runFromMs;
        endMs = headless::ClockMs();
      }
      busyRun = 0;
    });
    ASSERT_EQ(RunWith({RingCharge}, build(), options).ending, Ending::ScriptEnd);
    ASSERT_EQ(Pixel(RingX, RingY), Black);
    ASSERT_GT(endMs - startMs, 400u);
    struct Case {
      int beforeEndMs;
      bool traced;
    } cases[] = {{300, false}, {150, false}, {50, true}, {10, true}};
    for (const Case& c : cases) {
      // Where frames keep the program away, a click in one comes at its end.
      if (frameMs && c.beforeEndMs < 300) continue;
      SCOPED_TRACE(c.beforeEndMs);
      // The click comes at the first look at the host after the wait.
      auto script = build().Wait(int(endMs - startMs) - c.beforeEndMs).QuickClick(OtherX, OtherY);
      ASSERT_EQ(RunWith({RingCharge}, script, options).ending, Ending::ScriptEnd);
      EXPECT_EQ(Pixel(OtherX, OtherY) == Black, c.traced);
    }
  }
}

TEST(SlowHostClick, AClickInADelayCountsOnlyNearItsEnd) {
  // Delete mode takes the charge under the pointer and waits 200 ms before
  // the main loop: a click 150 ms before that wait's end is gone, one 50
  // ms before it asks for a charge where it was made.
  for (auto [beforeEndMs, seen] : {std::pair{150, false}, std::pair{199, false}, std::pair{50, true}}) {
    SCOPED_TRACE(beforeEndMs);
    auto script = Script().MoveTo(RingCharge.x, RingCharge.y).Ext(ScanF10).Ext(ScanRight).Key(KeyEnter).Key(KeyEnter)
                      .ClickInTurn(Turn::Delay, 0, beforeEndMs, 200, 150).Wait(300);
    ASSERT_EQ(RunWith({RingCharge}, script).ending, Ending::ScriptEnd);
    EXPECT_EQ(ChargeTable.count, 0);
    EXPECT_EQ(!InMainLoopWithCharges(0), seen) << "the value dialog is open";
  }
}

TEST(SlowHostClick, TheMenuBarThenAnItem) {
  // The bar's click opens the menu and takes "ОЧИСТИТЬ" under it, which
  // the menu shows for 200 ms; a click on "УДАЛИТЬ" that many milliseconds
  // after it is gone if it was made early in that wait (more than a tenth
  // of a second before its end), and else opens the menu again from the
  // bar and takes "УДАЛИТЬ".
  struct Case {
    int apartMs;
    int selected;
  } cases[] = {{0, 3}, {50, 3}, {99, 3}, {101, 2}, {150, 2}, {199, 2}, {250, 2}, {300, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.apartMs);
    auto script = PastSplash().QuickClick(200, 11);
    if (c.apartMs < 200) script.ClickInTurn(Turn::Delay, 0, 200 - c.apartMs, 100, 11);
    else script.Wait(c.apartMs).QuickClick(100, 11);
    ASSERT_EQ(test::Run(script).ending, Ending::ScriptEnd);
    EXPECT_EQ(MainMenu.Selected, c.selected);
    EXPECT_TRUE(BarPlain());
  }
}

}  // namespace
