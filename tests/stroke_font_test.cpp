// The stroke font drawn on a fresh graphics screen, checked pixel by pixel.
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "harness.h"
#include "platform/graphics.h"
#include "platform/keyboard.h"
#include "platform/timer.h"
#include "splash/stroke_font.h"
#include "splash/stroke_text_pen.h"

using namespace test;
using headless::Pixel;

namespace {

struct Point {
  int x, y;
};

// Runs body on a freshly started graphics screen and keeps that screen.
void OnScreen(const std::function<void()>& body) {
  test::Run(Script(), [&] {
    StartGraphics(VgaDriver, VgaHiMode);
    body();
    ReadKey();
  });
}

struct Text {
  std::string text;
  int16_t x = 100, y = 100, size = 14, gap = 5;
  bool thick = false;
};

// Draws the text silently and gives the pen x after it.
int16_t Draw(const Text& t) {
  int16_t pen = 0;
  OnScreen([&] { pen = StrokeTextPen(t.x, t.y, t.size, t.gap, 0, 0, 0, t.thick, t.text); });
  return pen;
}

int CountWhite(int x1 = 0, int y1 = 0, int x2 = ScreenWidth - 1, int y2 = ScreenHeight - 1) {
  int n = 0;
  for (int y = y1; y <= y2; ++y)
    for (int x = x1; x <= x2; ++x) n += Pixel(x, y) == White;
  return n;
}

using Screen = std::vector<uint8_t>;
Screen Capture() {
  const Machine& m = headless::State();
  return Screen(&m.screen[0][0], &m.screen[0][0] + sizeof m.screen);
}

TEST(StrokeFont, WorkedExampleIsOneArcAndThreeLines) {
  for (int thickness : {1, 3}) {
    SCOPED_TRACE(thickness);
    EXPECT_EQ(Draw({"a", 60, 130, 14, 5, thickness == 3}), 79);
    const Screen drawn = Capture();
    OnScreen([&] {
      SetLineThickness(thickness);
      DrawEllipticArc(60, 130, 90, 180, 14, 14);
      DrawLine(46, 158, 46, 130);
      DrawLine(60, 158, 60, 116);
      DrawLine(60, 144, 46, 144);
    });
    EXPECT_TRUE(drawn == Capture());
  }
}

TEST(StrokeFont, EveryGlyphMovesThePenByItsAdvance) {
  struct Metrics {
    int16_t size, gap;
    int halfSize, gapAndAHalf;  // round(S/2), round(1.5 G), halves away from zero
  } metrics[] = {{14, 5, 7, 8}, {10, 7, 5, 11}, {7, 1, 4, 2}};
  const std::string glyphs = " abcdefghijklmnopqrstuvwxyz";
  for (const Metrics& m : metrics) {
    const int s = m.size, g = m.gap;
    for (char c : glyphs) {
      SCOPED_TRACE(testing::Message() << "'" << c << "' size " << s << " gap " << g);
      int advance = s + g;
      if (c == 'b' || c == 'e') advance = s + m.gapAndAHalf;
      if (c == 'i') advance = g + 1;
      if (c == 'm' || c == 'w') advance = 2 * s + g;
      if (c == 't') advance = 2 * s + g - m.halfSize;
      const int16_t pen = Draw({std::string(1, c), 100, 100, m.size, m.gap});
      EXPECT_EQ(pen, 100 + advance);
      // An "i" after the glyph puts its stem, and nothing else, on the
      // column of the next cell's left edge.
      const Screen alone = Capture();
      Draw({std::string(1, c) + "i", 100, 100, m.size, m.gap});
      const Screen withI = Capture();
      std::vector<Point> added;
      for (int y = 0; y < ScreenHeight; ++y)
        for (int x = 0; x < ScreenWidth; ++x)
          if (alone[y * ScreenWidth + x] != withI[y * ScreenWidth + x]) added.push_back({x, y});
      // (With a gap of 1 the lower bulge of "b" touches that stem.)
      ASSERT_FALSE(added.empty());
      for (const Point& p : added) EXPECT_EQ(p.x, pen - s) << p.y;
      int stem = 0;
      for (int y = 0; y < ScreenHeight; ++y) stem += withI[y * ScreenWidth + pen - s] == White;
      EXPECT_EQ(stem, 3 * s + 1);
      EXPECT_EQ(CountWhite(pen - s, 100 - s, pen - s, 100 + 2 * s), 3 * s + 1);
    }
  }
}

TEST(StrokeFont, StrokesEndWhereTheGlyphTableSays) {
  struct Case {
    const char* what;
    Text text;
    int16_t pen;                  // pen x afterwards
    std::vector<Point> set, clear;
    int white = -1;               // white pixels in all, when checked
  } cases[] = {
      {"worked example", {"a", 60, 130},
       79, {{60, 116}, {46, 130}, {46, 158}, {60, 158}, {60, 144}, {46, 144}, {50, 120}},
       {{56, 120}, {47, 131}, {61, 130}, {45, 144}}},
      {"two i", {"ii", 100, 100},
       112, {{86, 86}, {86, 128}, {92, 86}, {92, 128}}, {}, 2 * 43},
      {"t then e", {"te", 100, 100, 10, 7},
       143,
       // t: stem on 95, bar on row 100 from 90 to 105, foot curving right
       // to (105, 110); e: cell 112..122, its bulge out to 123.
       {{95, 90}, {95, 120}, {90, 100}, {105, 100}, {105, 110}, {112, 100}, {112, 120}, {122, 120},
        {123, 100}, {122, 110}},
       {{89, 100}, {106, 100}, {94, 120}, {111, 100}, {111, 120}, {124, 100}}},
      {"bulges of b", {"b", 100, 100},
       // upper: (100, 114) out to (101, 100) back to (100, 86); lower about
       // row 121 with radii 2 and 7, out to column 102.
       122, {{101, 100}, {100, 86}, {102, 121}, {100, 128}}, {{102, 100}, {103, 121}, {101, 86}}},
      {"diagonals of x", {"x", 100, 100},
       119, {{86, 128}, {100, 86}, {86, 86}, {100, 128}, {93, 107}}, {{85, 128}, {101, 86}}},
      {"c: foot arc and right drop", {"c", 100, 100},
       // arc about (86, 114) from (86, 128) to (100, 114), past (96, 124)
       119, {{86, 128}, {96, 124}, {100, 114}, {100, 86}, {100, 100}}, {{76, 104}, {100, 101}}},
      {"p: bowl lifted by 2S", {"p", 100, 100},
       // arc about (86, 86) from (86, 100) to (100, 86), past (96, 96)
       119, {{96, 96}, {86, 100}, {100, 86}}, {{100, 100}, {86, 72}}},
      {"z: top arc lowered by S", {"z", 100, 100},
       // arc about (100, 114) from (100, 100) to (86, 114), past (90, 104)
       119, {{90, 104}, {86, 114}, {86, 86}, {100, 86}, {100, 128}, {86, 128}}, {{96, 110}}},
      {"empty text", {"", 100, 100}, 100, {}, {}, 0},
      {"no glyph for capitals, digits, stops, Cyrillic", {"A1.\xA0", 100, 100}, 100, {}, {}, 0},
      {"pen wraps at 16 bits", {"ii", 32760, 100}, -32764, {}, {}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Draw(c.text), c.pen);
    for (Point p : c.set) EXPECT_EQ(Pixel(p.x, p.y), White) << p.x << "," << p.y;
    for (Point p : c.clear) EXPECT_EQ(Pixel(p.x, p.y), Black) << p.x << "," << p.y;
    if (c.white >= 0) {
      EXPECT_EQ(CountWhite(), c.white);
    }
  }
}

TEST(StrokeFont, DrawsInTheCurrentColourWithTheLineThicknessLeftAtThree) {
  struct Case {
    const char* text;
    bool thick;
    int thicknessAfter;
  } cases[] = {{"h", true, 3}, {"", true, 3}, {"h", false, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "'" << c.text << "' thick " << c.thick);
    OnScreen([&] {
      SetDrawColour(8);
      StrokeText(100, 100, 14, 5, 0, 0, 0, c.thick, c.text);
    });
    EXPECT_EQ(headless::State().drawing.thickness, c.thicknessAfter);
    EXPECT_EQ(headless::State().drawing.colour, 8);
    EXPECT_EQ(CountWhite(), 0);
    if (*c.text) {
      // The h's left stem, three columns wide when thick.
      EXPECT_EQ(Pixel(86, 100), DarkGrey);
      EXPECT_EQ(Pixel(85, 100), c.thick ? DarkGrey : Black);
    }
  }
}

TEST(StrokeFont, ToneAndPauseFollowEveryCharacterDrawnOrNot) {
  // "a", then a capital with no glyph, then "a": three tones of 10 ms, each
  // followed by 5 ms of silence; each tone starts once its character is on
  // the screen.
  std::vector<int> whiteAtDelay;
  uint64_t start = 0, end = 0;
  headless::OnFrame([&] { whiteAtDelay.push_back(CountWhite()); });
  test::Run(Script(), [&] {
    StartGraphics(VgaDriver, VgaHiMode);
    Delay(1);
    start = ClockMilliseconds();
    StrokeText(100, 100, 14, 5, 1000, 10, 5, false, "aZa");
    end = ClockMilliseconds();
    ReadKey();
  });
  const auto& tones = headless::Tones();
  ASSERT_EQ(tones.size(), 6u);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(tones[2 * i].hertz, 1000u);
    EXPECT_EQ(tones[2 * i].atMs, start + 15 * i);
    EXPECT_EQ(tones[2 * i + 1].hertz, 0u);
    EXPECT_EQ(tones[2 * i + 1].atMs, start + 15 * i + 10);
  }
  EXPECT_EQ(end, start + 45);
  // Frames: the blank screen, then one a, the second a.
  ASSERT_GE(whiteAtDelay.size(), 3u);
  const int oneA = whiteAtDelay[1];
  EXPECT_GT(oneA, 0);
  EXPECT_EQ(whiteAtDelay[0], 0);
  EXPECT_EQ(whiteAtDelay.back(), 2 * oneA);
}

TEST(StrokeFont, SilentTextIsDrawnAtOnce) {
  uint64_t start = 0, end = 0;
  test::Run(Script(), [&] {
    StartGraphics(VgaDriver, VgaHiMode);
    start = ClockMilliseconds();
    StrokeText(60, 130, 14, 5, 0, 0, 0, true, "dalvenor");
    end = ClockMilliseconds();
    ReadKey();
  });
  EXPECT_EQ(end, start);
  EXPECT_TRUE(headless::Tones().empty());
  EXPECT_GT(CountWhite(), 1000);
}

}  // namespace
