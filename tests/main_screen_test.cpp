#include "harness.h"

using namespace test;
using headless::Pixel;

namespace {

class MainScreen : public ::testing::Test {
 protected:
  void SetUp() override {
    auto result = RunProgram(PastSplash());
    ASSERT_EQ(result.ending, headless::Ending::ScriptEnd);
  }
};

TEST_F(MainScreen, PanelsOccupyTheirRowsAndColumns) {
  // Field panel x 5..634, y 22..421; hint panel y 425..474.
  EXPECT_EQ(Pixel(5, 23), Black);    // left outline
  EXPECT_EQ(Pixel(634, 23), Black);  // right outline
  EXPECT_EQ(Pixel(6, 22), Black);    // top outline
  EXPECT_EQ(Pixel(6, 421), Black);   // bottom outline
  EXPECT_EQ(Pixel(6, 425), Black);
  EXPECT_EQ(Pixel(6, 474), Black);
  for (int y : {422, 423, 424})
    for (int x : {0, 5, 100, 634, 639}) EXPECT_EQ(Pixel(x, y), Grey) << x << "," << y;
  for (int x : {0, 4, 635, 639}) EXPECT_EQ(Pixel(x, 200), Grey);
  for (int y : {475, 479}) EXPECT_EQ(Pixel(300, y), Grey);
}

TEST_F(MainScreen, RaisedFrameBevelAndCorners) {
  struct Case { int x, y; uint8_t colour; } cases[] = {
      {6, 23, White},      // (x+1, y+1)
      {633, 420, DarkGrey},  // (x+w-2, y+h-2)
      {5, 22, Grey},   {634, 22, Grey}, {5, 421, Grey}, {634, 421, Grey},  // corners untouched
      {100, 24, White},  // top inner
      {632, 100, White}, // right inner
      {6, 100, DarkGrey}, {7, 100, DarkGrey},  // left bevel
      {100, 419, DarkGrey},  // bottom inner
      {6, 426, White}, {633, 473, DarkGrey},
  };
  for (auto c : cases) EXPECT_EQ(Pixel(c.x, c.y), c.colour) << c.x << "," << c.y;
}

TEST_F(MainScreen, GridAndAxes) {
  for (int x = 40; x <= 600; x += 40) {
    EXPECT_EQ(Pixel(x, 27), White);
    EXPECT_EQ(Pixel(x, 417), White);
    EXPECT_EQ(Pixel(x, 30), White);
  }
  for (int y = 62; y <= 382; y += 40) {
    EXPECT_EQ(Pixel(9, y), White);
    EXPECT_EQ(Pixel(630, y), White);
  }
  EXPECT_EQ(Pixel(41, 30), Grey);  // between grid lines
  // Axes three pixels thick, crossing at (320, 222).
  for (int d : {-1, 0, 1}) {
    EXPECT_EQ(Pixel(320 + d, 300), White);
    EXPECT_EQ(Pixel(100, 222 + d), White);
  }
  EXPECT_EQ(Pixel(322, 300), Grey);
  EXPECT_EQ(Pixel(100, 224), Grey);
  // Arrow heads at the top and at the right end.
  EXPECT_EQ(Pixel(315, 32), White);
  EXPECT_EQ(Pixel(325, 32), White);
  EXPECT_EQ(Pixel(625, 217), White);
  EXPECT_EQ(Pixel(625, 227), White);
}

TEST_F(MainScreen, ColourRegistersSetGreysAndWhite) {
  const Machine& m = headless::State();
  auto level = [&](int colour) { return m.dac[DefaultPaletteRegisters[colour]][0]; };
  EXPECT_EQ(level(7), 40);
  EXPECT_EQ(level(8), 20);
  EXPECT_EQ(level(15), 63);
  uint8_t rgb[3];
  headless::ShownRgb(2, 2, rgb);
  EXPECT_EQ(rgb[0], 0xA2);
}

TEST_F(MainScreen, HintStripShowsPlacementHints) {
  // Text at (20, 435), (20, 445), (20, 455) in black; the credit label in
  // dark grey at (519, 8).
  auto inkIn = [](int x1, int y1, int x2, int y2, uint8_t colour) {
    int n = 0;
    for (int y = y1; y <= y2; ++y)
      for (int x = x1; x <= x2; ++x) n += Pixel(x, y) == colour;
    return n;
  };
  for (int y : {435, 445, 455}) EXPECT_GT(inkIn(20, y, 300, y + 7, Black), 50) << y;
  EXPECT_GT(inkIn(519, 8, 639, 15, DarkGrey), 20);
  EXPECT_EQ(inkIn(0, 0, 639, 479, 1) + inkIn(0, 0, 639, 479, 2), 0);
}

// What a screen reader is given: the strip's lines as they read, the
// arrows of the last one as arrows.
TEST_F(MainScreen, HintLinesGoToTheScreenReader) {
  EXPECT_EQ(headless::Announced(),
            "F10 - меню ▌ Alt-X - выход в DOS\n"
            "Установите заряд затем нажмите Enter или ЛЕВУЮ кнопку мыши\n"
            "Для ускорения движения курсора используйте клавиши Shift + ↑ ↓ → ←.");
}

TEST(HintStrip, EachModeTellsTheScreenReaderItsHints) {
  // The menu's build mode, then ESC back to placement.
  RunProgram(PastSplash().Ext(ScanF10).Key(KeyEnter));
  EXPECT_NE(headless::Announced().find("мышью выберите точку"), std::string::npos) << headless::Announced();
  RunProgram(PastSplash().Ext(ScanF10).Key(KeyEnter).Key(KeyEscape));
  EXPECT_EQ(headless::Announced().rfind("F10 - меню", 0), 0u) << headless::Announced();
}

}  // namespace
