// The opening screen as the program shows it: the drawing at the moment it
// waits, what ends the wait, the fade and what is left afterwards.
#include <cmath>
#include <cstring>

#include "field/charge_table.h"
#include "harness.h"
#include "platform/graphics.h"
#include "platform/keyboard.h"
#include "shell/main_screen.h"
#include "shell/main_loop.h"
#include "splash/splash_screen.h"
#include "ui/menu.h"
#include "ui/mouse.h"

using namespace test;
using headless::Pixel;

namespace {

constexpr int WhiteRegister = 63;  // colour 15's register in the default palette

struct Box {
  int x1 = ScreenWidth, y1 = ScreenHeight, x2 = -1, y2 = -1;
  void Add(int x, int y) {
    x1 = std::min(x1, x);
    y1 = std::min(y1, y);
    x2 = std::max(x2, x);
    y2 = std::max(y2, y);
  }
  bool operator==(const Box&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Box& b) {
  return os << "(" << b.x1 << "," << b.y1 << ")-(" << b.x2 << "," << b.y2 << ")";
}

int WhiteRegisterLevel() { return headless::State().dac[WhiteRegister][0]; }

bool SameScreen(const Machine& a, const Machine& b) { return std::memcmp(a.screen, b.screen, sizeof a.screen) == 0; }

TEST(Splash, NameMarkAndWordStandInTheirPlacesAndNothingElseIsDrawn) {
  ASSERT_EQ(RunProgram(Script()).ending, headless::Ending::ScriptEnd);
  // The mark's circle is centred on (223, 113), 8 columns past the name's
  // pen at 215; the r inside it lies within 12 pixels of the centre.
  Box name, letterR, circle, word;
  int stray = 0;
  for (int y = 0; y < ScreenHeight; ++y)
    for (int x = 0; x < ScreenWidth; ++x) {
      const uint8_t c = Pixel(x, y);
      if (c == Black) continue;
      if (c != White) { ++stray; continue; }
      const double fromMark = std::hypot(x - 223, y - 113);
      if (y >= 250) word.Add(x, y);
      else if (x < 200) name.Add(x, y);
      else if (fromMark < 14) letterR.Add(x, y);
      else if (fromMark < 19) circle.Add(x, y);
      else ++stray;
    }
  // The thick strokes of the name and the word stand one pixel beyond their
  // cells (rows 116..158 from column 46 to the last cell's edge at 196;
  // columns 240..382, rows 290..320); the mark is drawn thin.
  EXPECT_EQ(name, (Box{45, 115, 197, 159}));
  EXPECT_EQ(letterR, (Box{219, 103, 226, 124}));
  EXPECT_EQ(circle, (Box{206, 96, 240, 130}));
  EXPECT_EQ(word, (Box{239, 289, 383, 321}));
  EXPECT_EQ(stray, 0);
  if (HasFailure()) SaveScreen("splash_waiting");
  EXPECT_EQ(WhiteRegisterLevel(), 63);
  // Drawn at once and in silence.
  EXPECT_TRUE(headless::Tones().empty());
  EXPECT_LE(headless::ClockMs(), 2u);
}

// What a screen reader is given while the opening screen waits: its words,
// the mark being a picture; the main screen's hints take their place.
TEST(Splash, ItsWordsGoToTheScreenReader) {
  RunProgram(Script());
  EXPECT_EQ(headless::Announced(), "dalvenor\npresents");
  RunProgram(PastSplash());
  EXPECT_EQ(headless::Announced().rfind("F10 - меню", 0), 0u) << headless::Announced();
}

TEST(Splash, OnlyAKeyEndsTheWait) {
  struct Case {
    const char* what;
    Script script;
    headless::Ending ending;
    int exitCode;
    const char* console;
  } cases[] = {
      {"left click", Script().Click(300, 200), headless::Ending::ScriptEnd, 0, ""},
      {"right click", Script().Click(230, 113, 2), headless::Ending::ScriptEnd, 0, ""},
      {"button held", Script().MoveTo(100, 130).SetButtons(1).Wait(3000), headless::Ending::ScriptEnd, 0, ""},
      {"Ctrl-Break", Script().CtrlBreak(), headless::Ending::Exit, 255, "^C\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto result = RunProgram(c.script);
    ASSERT_EQ(result.ending, c.ending);
    EXPECT_EQ(result.exitCode, c.exitCode);
    EXPECT_EQ(headless::ConsoleText(), c.console);
    // Still the splash, unfaded.
    EXPECT_EQ(WhiteRegisterLevel(), 63);
    EXPECT_EQ(Pixel(46, 140), White);
    EXPECT_EQ(Pixel(100, 0), Black);
  }
}

TEST(Splash, FadeShowsEachOfItsStepsThenTheMainScreenAtOnce) {
  struct Frame {
    uint64_t atMs;
    int level;
    bool mainScreen;
  };
  std::vector<Frame> frames;
  headless::OnFrame([&] {
    const Machine& m = headless::State();
    frames.push_back({headless::ClockMs(), m.dac[WhiteRegister][0],
                      Pixel(100, 0) == Grey && Pixel(6, 23) == White && Pixel(40, 100) == White});
  });
  ASSERT_EQ(RunProgram(PastSplash()).ending, headless::Ending::ScriptEnd);
  // The fade's first step keeps the level at 63; it starts with the frame
  // just before the one at 62.
  size_t first = 0;
  while (first < frames.size() && frames[first].level != 62) ++first;
  ASSERT_GT(first, 0u);
  --first;
  ASSERT_GE(frames.size(), first + 65);
  const uint64_t start = frames[first].atMs;
  for (int step = 0; step < 64; ++step) {
    const Frame& f = frames[first + step];
    EXPECT_EQ(f.level, 63 - step) << step;
    EXPECT_EQ(f.atMs, start + 20 * step) << step;
    EXPECT_FALSE(f.mainScreen) << step;
  }
  // The next frame already shows the whole main screen, in its colours.
  const Frame& after = frames[first + 64];
  EXPECT_EQ(after.atMs, start + 1280);
  EXPECT_TRUE(after.mainScreen);
  EXPECT_EQ(after.level, 63);
}

TEST(Splash, KeyTypedDuringTheFadeReachesTheMainLoop) {
  bool queuedDuringFade = false;
  headless::OnFrame([&] {
    const Machine& m = headless::State();
    int level = m.dac[WhiteRegister][0];
    if (level > 0 && level < 63 && m.keyboard.count > 0) queuedDuringFade = true;
  });
  auto result = RunProgram(Script().Key(' ').Ext(ScanAltX));
  ASSERT_EQ(result.ending, headless::Ending::Exit);
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_EQ(headless::ConsoleText(), "320  200");
  EXPECT_TRUE(queuedDuringFade);
}

TEST(Splash, AnyKeyEndsTheWaitWithNothingLeftOverForTheMainLoop) {
  ASSERT_EQ(RunProgram(PastSplash()).ending, headless::Ending::ScriptEnd);
  const Machine reference = headless::State();
  // Alt-D's second code is 20h, a Space: left behind, it would open the
  // charge dialog at the pointer.
  struct Case {
    const char* what;
    KeyCode key;
  } cases[] = {{"Enter", Ascii(KeyEnter)}, {"Escape", Ascii(KeyEscape)}, {"F10", Extended(ScanF10)},
               {"Alt-D", Extended(0x20)}, {"Alt-X", Extended(ScanAltX)}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto result = RunProgram(Script().Burst({c.key}));
    ASSERT_EQ(result.ending, headless::Ending::ScriptEnd);
    EXPECT_TRUE(SameScreen(headless::State(), reference));
    EXPECT_EQ(ChargeTable.count, 0);
  }
}

TEST(Splash, LeavesItsDrawingHiddenInWhiteAndThinLines) {
  int drawn = 0;
  auto result = test::Run(Script().Key('x'), [&] {
    StartGraphics(VgaDriver, VgaHiMode);
    SplashScreen();
    for (int y = 0; y < ScreenHeight; ++y)
      for (int x = 0; x < ScreenWidth; ++x) drawn += Pixel(x, y) == White;
    // Drawing in white afterwards stays hidden too.
    FillBar(600, 400, 610, 410);
    ReadKey();
  });
  ASSERT_EQ(result.ending, headless::Ending::ScriptEnd);
  const Machine& m = headless::State();
  EXPECT_GT(drawn, 1000);
  EXPECT_EQ(m.drawing.colour, 15);
  EXPECT_EQ(m.drawing.thickness, 1);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(m.dac[WhiteRegister][i], 0);
  uint8_t rgb[3];
  for (auto [x, y] : {std::pair{46, 140}, {605, 405}}) {
    EXPECT_EQ(Pixel(x, y), White);
    headless::ShownRgb(x, y, rgb);
    EXPECT_EQ(rgb[0] + rgb[1] + rgb[2], 0) << x << "," << y;
  }
}

TEST(Splash, NothingOfItRemainsOnTheMainScreen) {
  ASSERT_EQ(RunProgram(PastSplash()).ending, headless::Ending::ScriptEnd);
  const Machine withSplash = headless::State();
  // The same start with no opening screen.
  auto result = test::Run(Script(), [] {
    ChargeTable.count = 0;
    uint16_t buttons;
    MouseReset(buttons);
    StartGraphics(VgaDriver, VgaHiMode);
    InitMainMenu();
    DrawMainScreen();
    PlacementMode();
  });
  ASSERT_EQ(result.ending, headless::Ending::ScriptEnd);
  EXPECT_TRUE(SameScreen(withSplash, headless::State()));
  EXPECT_EQ(std::memcmp(withSplash.dac, headless::State().dac, sizeof withSplash.dac), 0);
}

}  // namespace
