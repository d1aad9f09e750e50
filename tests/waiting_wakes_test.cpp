// How often the waiting program wakes, counted on the headless machine's
// clock: where nothing on the screen can change without input it rests
// until input comes, the value editor's caret wakes it once for each of its
// changes, and out of sight nothing wakes it.
#include "field_view.h"
#include "menu_bar_view.h"

using namespace test;
using headless::Ending;

namespace {

constexpr int WaitMs = 10000;

TEST(WaitingWakes, NothingWakesAProgramThatWaitsOnlyForInput) {
  struct Case {
    const char* what;
    Script reach;
  } cases[] = {
      {"the opening screen", Script()},
      {"the main loop", PastSplash()},
      {"the menu", OpenByF10()},
      {"build mode's choosing", OpenByF10().Key(KeyEnter)},
      {"delete mode", PastSplash().Key(KeyEnter).Type("5").Key(KeyEnter).Ext(ScanF10).Ext(ScanRight).Key(KeyEnter)},
      {"the description page", OpenByF10().Ext(ScanLeft).Ext(ScanLeft).Key(KeyEnter)},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The screen settles: the rests that follow the last drawing.
    ASSERT_EQ(test::Run(Script(c.reach).Wait(500)).ending, Ending::ScriptEnd);
    uint64_t settled = headless::Rests();
    ASSERT_EQ(test::Run(Script(c.reach).Wait(500).Wait(WaitMs)).ending, Ending::ScriptEnd);
    // The wait's end is the script's input; nothing else woke it.
    EXPECT_LE(headless::Rests() - settled, 1u);
  }
}

TEST(WaitingWakes, TheCaretWakesTheDialogTwiceASecond) {
  auto dialog = PastSplash().Key(KeyEnter).Wait(2000);
  ASSERT_EQ(test::Run(dialog).ending, Ending::ScriptEnd);
  uint64_t learnt = headless::Rests();
  ASSERT_EQ(test::Run(Script(dialog).Wait(WaitMs)).ending, Ending::ScriptEnd);
  EXPECT_NEAR(double(headless::Rests() - learnt), 2.0 * WaitMs / 1000, 2.0);
  // Out of sight, the caret's changes wake nothing.
  ASSERT_EQ(test::Run(Script(dialog).Hide().Wait(WaitMs)).ending, Ending::ScriptEnd);
  EXPECT_LE(headless::Rests() - learnt, 2u);
}

TEST(WaitingWakes, TheCaretChangesOnTimeOnceItsPeriodIsKnown) {
  // After its first two seconds, each change's frame at the change's
  // moment: the caret's two phases are 501 and 500 polls, one poll a
  // millisecond. The dialog opens at once on a field with no charges.
  std::vector<uint64_t> late;
  headless::OnFrame([&] {
    if (headless::ClockMs() > 2100) late.push_back(headless::ClockMs());
  });
  ASSERT_EQ(test::Run(Script().Key(KeyEnter).Wait(7000), [] { StartWithCharges({}); }).ending,
            Ending::ScriptEnd);
  ASSERT_GE(late.size(), 8u);
  for (size_t i = 2; i < late.size(); ++i) {
    EXPECT_EQ(late[i] - late[i - 2], 1001u) << i;
    EXPECT_NEAR(double(late[i] - late[i - 1]), 500.5, 0.5) << i;
  }
}

}  // namespace
