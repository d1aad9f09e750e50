// Every run on the headless machine starts as a new process does: the
// machine at power-on, the program's records as a new process holds them.
// A session played after others in one process shows what it showed first.
#include <cstring>
#include <string>
#include <vector>

#include "field/charge_table.h"
#include "harness.h"
#include "platform/picture/pointer_picture.h"
#include "ui/menu.h"

using namespace test;

namespace {

struct Outcome {
  headless::Ending ending;
  int exitCode;
  std::vector<uint8_t> shown;  // the screen with the pointer
  std::vector<uint8_t> levels;  // the colour registers
  std::string console, announced;
  std::vector<uint16_t> charges;  // count, then x, y, q of each
  int menuSelected;
  uint64_t clockMs, frames;
  bool operator==(const Outcome&) const = default;
};

Outcome Play(const Script& script) {
  headless::Result r = RunProgram(script);
  Outcome o{r.ending, r.exitCode, {}, {}, headless::ConsoleText(), headless::Announced(), {}, MainMenu.Selected,
            headless::ClockMs(), headless::FramesShown()};
  for (int y = 0; y < ScreenHeight; ++y)
    for (int x = 0; x < ScreenWidth; ++x) o.shown.push_back(headless::ShownPixel(x, y));
  const auto& dac = headless::State().dac;
  o.levels.assign(&dac[0][0], &dac[0][0] + sizeof dac);
  o.charges.push_back(ChargeTable.count);
  for (int i = 1; i <= ChargeTable.count; ++i)
    o.charges.insert(o.charges.end(), {ChargeTable.charges[i].x, ChargeTable.charges[i].y,
                                       uint16_t(ChargeTable.charges[i].q)});
  return o;
}

// Charges placed, the menu's highlight moved on, a line traced, and the
// run cut short in the value dialog with a key held, Shift down, a button
// pressed and keys left unread.
Script LeavesMuchBehind() {
  Script s = PastSplash();
  s.MoveTo(200, 150).Key(KeyEnter).Type("40").Key(KeyEnter);
  s.MoveTo(420, 300).Key(KeyEnter).Type("-25").Key(KeyEnter);
  s.Ext(ScanF10).Ext(ScanRight).Ext(ScanRight).Ext(ScanRight).Ext(ScanLeft).Ext(ScanLeft).Ext(ScanLeft).Key(KeyEnter);
  s.MoveTo(300, 150).Key(KeyEnter).Wait(800).Key(KeyEscape);
  s.MoveTo(100, 100).ShiftFlags(ShiftLeft).Key(KeyEnter).HoldKey(7, {'7', 0x08}).SetButtons(1).Wait(300);
  s.Burst({{'1', 0x02}, {'2', 0x03}});
  return s;
}

// A session through the places where leftovers would show: the splash,
// the pointer's first steps, the menu's first highlight, the value
// dialog, a trace, and the exit with the pointer's position.
Script LooksAtEverything() {
  Script s = PastSplash();
  s.Ext(ScanRight).Ext(ScanDown).Ext(ScanF10).Ext(ScanRight).Key(KeyEscape);
  s.MoveTo(250, 200).Key(KeyEnter).Type("12").Key(KeyEnter);
  s.Ext(ScanF10).Key(KeyEnter).MoveTo(250, 160).Key(KeyEnter).Wait(300);
  s.Key(KeyEscape).Ext(ScanAltX);
  return s;
}

TEST(FreshStart, ASessionAfterAnotherShowsWhatItShowedFirst) {
  const Outcome first = Play(LooksAtEverything());
  ASSERT_EQ(first.ending, headless::Ending::Exit);
  ASSERT_EQ(first.charges[0], 1);
  Outcome cut = Play(LeavesMuchBehind());
  ASSERT_EQ(cut.ending, headless::Ending::ScriptEnd);
  ASSERT_EQ(cut.charges[0], 2);
  EXPECT_EQ(Play(LooksAtEverything()), first);
  // The machine and the program as a new process has them, whatever ran.
  Play(LeavesMuchBehind());
  test::Run(Script(), [] {
    const Machine& m = headless::State();
    EXPECT_EQ(m.phase, GraphicsPhase::Text);
    EXPECT_EQ(m.keyboard.count, 0);
    EXPECT_FALSE(m.keyboard.held);
    EXPECT_EQ(m.keyboard.shiftFlags, 0);
    EXPECT_FALSE(m.pointer.present);
    EXPECT_EQ(m.pointer.buttons, 0);
    EXPECT_EQ(ChargeTable.count, 0);
    EXPECT_EQ(MainMenu.Count, 0);
    EXPECT_EQ(MainMenu.Selected, 1);
    ReadKey();  // waits past the script's end, which ends the run
  });
}

}  // namespace
