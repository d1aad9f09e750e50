// The graphics service, driven the way the program drives it: the drawing
// operations, the font, the colour registers and the frames they show.
#include <algorithm>

#include "harness.h"
#include "platform/console.h"
#include "platform/cp866.h"
#include "platform/graphics.h"
#include "platform/keyboard.h"

using namespace test;
using headless::Pixel;

namespace {

// Runs body on a freshly started graphics screen.
void OnScreen(const std::function<void()>& body, const Script& script = Script()) {
  test::Run(script, [&] {
    StartGraphics(VgaDriver, VgaHiMode);
    body();
    ReadKey();
  });
}

int CountColour(uint8_t colour, int x1 = 0, int y1 = 0, int x2 = ScreenWidth - 1, int y2 = ScreenHeight - 1) {
  int n = 0;
  for (int y = y1; y <= y2; ++y)
    for (int x = x1; x <= x2; ++x) n += Pixel(x, y) == colour;
  return n;
}

TEST(Graphics, StartLeavesBlackScreenAndDefaultState) {
  OnScreen([] {});
  const Machine& m = headless::State();
  EXPECT_EQ(m.phase, GraphicsPhase::On);
  EXPECT_EQ(CountColour(0), ScreenWidth * ScreenHeight);
  EXPECT_EQ(m.drawing.colour, 15);
  EXPECT_EQ(m.drawing.thickness, 1);
  EXPECT_EQ(m.drawing.fillColour, 15);
  const uint8_t expected[16] = {0, 1, 2, 3, 4, 5, 20, 7, 56, 57, 58, 59, 60, 61, 62, 63};
  Palette p = DefaultPalette();
  EXPECT_TRUE(std::equal(p.registers, p.registers + 16, expected));
  // Starting graphics loads the default levels, whatever the registers
  // held before: white is white from the first drawing on.
  OnScreen([] {
    SetColourRegister(63, 1, 2, 3);
    StartGraphics(VgaDriver, VgaHiMode);
  });
  const uint8_t* white = headless::State().dac[63];
  EXPECT_EQ(white[0] + white[1] + white[2], 3 * 63);
  EXPECT_EQ(headless::State().dac[20][0], 42);  // brown: red 2/3, green 1/3
  EXPECT_EQ(headless::State().dac[20][1], 21);
}

TEST(Graphics, LinesDrawBothEndPoints) {
  struct Case { int x1, y1, x2, y2, pixels; } cases[] = {
      {10, 10, 20, 10, 11}, {20, 30, 10, 30, 11}, {50, 10, 50, 40, 31}, {100, 100, 110, 110, 11},
      {200, 100, 195, 105, 6}, {300, 300, 300, 300, 1}, {400, 50, 430, 60, 31}};
  for (auto c : cases) {
    OnScreen([&] { DrawLine(c.x1, c.y1, c.x2, c.y2); });
    EXPECT_EQ(Pixel(c.x1, c.y1), 15);
    EXPECT_EQ(Pixel(c.x2, c.y2), 15);
    EXPECT_EQ(CountColour(15), c.pixels) << c.x1 << "," << c.y1 << " " << c.x2 << "," << c.y2;
  }
}

TEST(Graphics, ThickLineIsCentredOnTheIdealLine) {
  OnScreen([] {
    SetLineThickness(3);
    DrawLine(100, 50, 100, 60);  // vertical: columns 99..101
    DrawLine(200, 80, 220, 80);  // horizontal: rows 79..81
  });
  for (int x : {99, 100, 101}) EXPECT_EQ(Pixel(x, 55), 15);
  EXPECT_EQ(Pixel(98, 55), 0);
  EXPECT_EQ(Pixel(102, 55), 0);
  for (int y : {79, 80, 81}) EXPECT_EQ(Pixel(210, y), 15);
  EXPECT_EQ(Pixel(210, 78), 0);
  EXPECT_EQ(Pixel(210, 82), 0);
  EXPECT_EQ(CountColour(15), 3 * 11 + 3 * 21);
}

TEST(Graphics, BarFillsCornersWithoutOutline) {
  OnScreen([] {
    SetDrawColour(8);
    SetFillColour(7);
    FillBar(10, 20, 30, 25);
  });
  EXPECT_EQ(CountColour(7), 21 * 6);
  EXPECT_EQ(Pixel(10, 20), 7);
  EXPECT_EQ(Pixel(30, 25), 7);
  EXPECT_EQ(CountColour(8), 0);
}

TEST(Graphics, CircleIsRoundAndSymmetric) {
  OnScreen([] { DrawCircle(320, 240, 17); });
  for (auto [x, y] : {std::pair{303, 240}, {337, 240}, {320, 223}, {320, 257}}) EXPECT_EQ(Pixel(x, y), 15);
  int minX = 640, maxX = 0, minY = 480, maxY = 0;
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x)
      if (Pixel(x, y) == 15) {
        minX = std::min(minX, x), maxX = std::max(maxX, x), minY = std::min(minY, y), maxY = std::max(maxY, y);
        EXPECT_EQ(Pixel(640 - x, y), 15) << "mirror of " << x << "," << y;
        EXPECT_EQ(Pixel(x, 480 - y), 15);
      }
  EXPECT_EQ(maxX - minX, maxY - minY);
  EXPECT_EQ(maxX - minX, 34);
  EXPECT_EQ(Pixel(320, 240), 0);
}

TEST(Graphics, ArcRunsCounterclockwiseAndThroughZero) {
  // 90..180 is the upper-left quarter; 270..90 is the right half.
  OnScreen([] { DrawEllipticArc(200, 200, 90, 180, 20, 20); });
  EXPECT_EQ(Pixel(200, 180), 15);
  EXPECT_EQ(Pixel(180, 200), 15);
  EXPECT_EQ(CountColour(15, 201, 0, 639, 479), 0);
  EXPECT_EQ(CountColour(15, 0, 201, 639, 479), 0);
  OnScreen([] { DrawEllipticArc(200, 200, 270, 90, 10, 30); });
  EXPECT_EQ(Pixel(200, 230), 15);
  EXPECT_EQ(Pixel(210, 200), 15);
  EXPECT_EQ(Pixel(200, 170), 15);
  EXPECT_EQ(CountColour(15, 0, 0, 199, 479), 0);
}

TEST(Graphics, FilledEllipseHasOutlineAndFill) {
  OnScreen([] {
    SetDrawColour(0);
    SetFillColour(7);
    FillBar(0, 0, 639, 479);
    SetDrawColour(15);
    SetFillColour(8);
    FillEllipse(100, 100, 5, 5);
  });
  EXPECT_EQ(Pixel(100, 100), 8);
  EXPECT_EQ(Pixel(95, 100), 15);
  EXPECT_EQ(Pixel(105, 100), 15);
  EXPECT_EQ(Pixel(100, 95), 15);
  EXPECT_EQ(Pixel(94, 100), 7);
  EXPECT_EQ(CountColour(8, 0, 0, 639, 479) + CountColour(15), CountColour(8, 95, 95, 105, 105) + CountColour(15, 95, 95, 105, 105));
}

TEST(Graphics, FloodFillStopsAtTheBorderColour) {
  OnScreen([] {
    SetDrawColour(1);
    DrawRectangle(100, 100, 200, 150);
    SetDrawColour(7);
    DrawLine(0, 300, 639, 300);  // already the fill colour: crossed like any other
    SetFillColour(7);
    FloodFill(10, 10, 1);
  });
  EXPECT_EQ(Pixel(150, 125), 0);      // inside the border: untouched
  EXPECT_EQ(Pixel(10, 400), 7);       // beyond the grey line: reached
  EXPECT_EQ(Pixel(100, 100), 1);
  EXPECT_EQ(CountColour(0), 99 * 49);
}

TEST(Graphics, TextDrawsOnlyGlyphPixelsFromTheCellCorner) {
  OnScreen([] {
    SetFillColour(7);
    FillBar(0, 0, 100, 20);
    SetDrawColour(0);
    DrawText(8, 4, "\xDD");  // the left half block: columns 8..11, rows 4..11
    DrawText(40, 4, "  ");   // spaces draw nothing
  });
  EXPECT_EQ(CountColour(0, 8, 4, 11, 11), 32);
  EXPECT_EQ(Pixel(12, 4), 7);
  EXPECT_EQ(Pixel(7, 4), 7);
  EXPECT_EQ(Pixel(8, 3), 7);
  EXPECT_EQ(Pixel(8, 12), 7);
  EXPECT_EQ(CountColour(0, 40, 0, 100, 20), 0);
  int width = 0;
  static constexpr cp866::Text exit = "ВЫХОД";
  OnScreen([&] { width = TextWidth(exit); });
  EXPECT_EQ(width, 40);
}

TEST(Graphics, EveryCodePage866CharacterHasAGlyph) {
  OnScreen([] {
    SetDrawColour(15);
    for (int c = 0x18; c < 0x100; ++c) {
      if (c >= 0x1C && c < 0x21) continue;  // controls and the space
      if (c == 0xFF) continue;              // the no-break space is blank
      char s[1] = {char(c)};
      DrawText(8 * (c % 64), 10 * (c / 64), std::string_view(s, 1));
    }
  });
  for (int c = 0x18; c < 0x100; ++c) {
    if ((c >= 0x1C && c < 0x21) || c == 0xFF) continue;
    EXPECT_GT(CountColour(15, 8 * (c % 64), 10 * (c / 64), 8 * (c % 64) + 7, 10 * (c / 64) + 7), 0) << std::hex << c;
  }
}

TEST(Graphics, CyrillicPeGheAndEfAreLettersNotBoxPictures) {
  static constexpr cp866::Text letters = "ПГФ";
  OnScreen([] { DrawText(0, 0, letters); });
  // Ef: a stem through the middle from the top row to the bottom one.
  EXPECT_EQ(Pixel(16 + 3, 0), 15);
  EXPECT_EQ(Pixel(16 + 3, 7), 15);
  // Both have a full top bar and a left stem; only Pe has a right one.
  for (int x = 0; x <= 6; ++x) {
    EXPECT_EQ(Pixel(x, 0), 15) << x;
    EXPECT_EQ(Pixel(8 + x, 0), 15) << x;
  }
  for (int y = 1; y <= 6; ++y) {
    EXPECT_EQ(Pixel(0, y), 15);
    EXPECT_EQ(Pixel(6, y), 15);
    EXPECT_EQ(Pixel(3, y), 0);
    EXPECT_EQ(Pixel(8, y), 15);
    EXPECT_EQ(Pixel(14, y), 0);
  }
}

TEST(Graphics, RegisterChangeShowsAtOnceAndStaysForLaterDrawing) {
  uint8_t before[3], after[3], later[3];
  OnScreen([&] {
    SetFillColour(7);
    FillBar(0, 0, 10, 10);
    SetColourRegister(7, 0, 0, 0);
    FillBar(20, 0, 30, 10);
  });
  headless::ShownRgb(5, 5, before);
  headless::ShownRgb(25, 5, later);
  EXPECT_EQ(before[0], 0);
  EXPECT_EQ(later[0], 0);
  OnScreen([&] {
    SetFillColour(7);
    FillBar(0, 0, 10, 10);
    SetColourRegister(7, 63, 32, 1);
  });
  headless::ShownRgb(5, 5, after);
  EXPECT_EQ(after[0], 255);
  EXPECT_EQ(after[1], 130);
  EXPECT_EQ(after[2], 4);
}

TEST(Graphics, DrawingOverItselfShowsNoFrame) {
  uint64_t afterFirst = 0, afterSecond = 0, afterChange = 0;
  // The key, read at the end, keeps the run going through the polls below.
  test::Run(Script().Key(KeyEnter), [&] {
    StartGraphics(VgaDriver, VgaHiMode);
    SetDrawColour(7);
    DrawText(100, 100, "\xB3");
    KeyWaiting();
    afterFirst = headless::FramesShown();
    DrawText(100, 100, "\xB3");  // the same pixels again, as a caret is
    KeyWaiting();
    afterSecond = headless::FramesShown();
    SetDrawColour(0);
    DrawText(100, 100, "\xB3");
    KeyWaiting();
    afterChange = headless::FramesShown();
    ReadKey();
    ReadKey();  // waits past the script's end, which ends the run
  });
  EXPECT_EQ(afterSecond, afterFirst);
  EXPECT_EQ(afterChange, afterFirst + 1);
}

TEST(Graphics, DrawingWithoutGraphicsEndsWithTheLibraryMessage) {
  auto r = test::Run(Script(), [] {
    DefaultPalette();  // allowed: it touches no screen
    SetDrawColour(15);
  });
  EXPECT_EQ(r.ending, headless::Ending::Exit);
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(headless::ConsoleText(), "BGI Error: Graphics not initialized (use InitGraph)\r\n");
}

}  // namespace
