// The pointer's picture as the desktop's cursor and the browser's canvas
// show it, against the screen with the pointer combined in; and when a
// backend must show it again.
#include <algorithm>
#include <functional>

#include "harness.h"
#include "platform/graphics.h"
#include "platform/picture/pointer_picture.h"
#include "ui/mouse.h"

using namespace test;

namespace {

// Rows 0..3 hold every kind of cell: black (AND 0, XOR 0), white (0, 1),
// the screen inverted (1, 1) and the screen left alone (1, 0).
const uint16_t Shape[32] = {0x0FFF, 0xF0FF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF,
                            0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF,
                            0x0000, 0x0F00, 0x00F0, 0xFFFF, 0x0000, 0x0000, 0x0000, 0x8001,
                            0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0001};

// The pointer shown at (x, y) with hot spot (hotX, hotY) over a screen of
// stripes; then body looks at it while the run still holds the machine.
void WithPointer(int x, int y, int hotX, int hotY, const std::function<void()>& body) {
  test::Run(Script(), [&] {
    uint16_t buttons;
    MouseReset(buttons);
    StartGraphics(VgaDriver, VgaHiMode);
    for (int row = 0; row < ScreenHeight; row += 2) {
      SetDrawColour(row % 6 == 0 ? 7 : row % 6 == 2 ? 8 : 15);
      DrawLine(0, row, ScreenWidth - 1, row);
    }
    MouseSetShape(int16_t(hotX), int16_t(hotY), Shape);
    MouseMoveTo(int16_t(x), int16_t(y));
    MouseShow();
    body();
    ReadKey();
  });
}

// Colour c as c + 1, so that 0 stays clear.
const uint32_t Colours[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};

TEST(PointerPicture, ShowsWhatTheScreenWithThePointerShows) {
  struct Case {
    int x, y, hotX, hotY;
  } cases[] = {
      {300, 200, 7, 7},
      {0, 0, 1, 1},       // at the top left: part of the shape off the screen
      {639, 479, 15, 15},
      {100, 100, 20, -3},  // a hot spot outside the shape widens the picture
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y << " hot " << c.hotX << "," << c.hotY);
    WithPointer(c.x, c.y, c.hotX, c.hotY, [&] {
      PointerPicture pic = MakePointerPicture(Colours);
      ASSERT_EQ(pic.w, std::max(15, c.hotX) - std::min(0, c.hotX) + 1);
      ASSERT_EQ(pic.h, std::max(15, c.hotY) - std::min(0, c.hotY) + 1);
      // The hot spot's cell lies over the pointer's position.
      EXPECT_EQ(pic.x + pic.hotX, c.x);
      EXPECT_EQ(pic.y + pic.hotY, c.y);
      int shownCells = 0;
      for (int row = 0; row < pic.h; ++row)
        for (int col = 0; col < pic.w; ++col) {
          int sx = pic.x + col, sy = pic.y + row;
          int sr = sy - (c.y - c.hotY), sc = sx - (c.x - c.hotX);  // the shape's own cell
          uint32_t cell = pic.pixels[size_t(row) * pic.w + col];
          bool inShape = sr >= 0 && sr < 16 && sc >= 0 && sc < 16;
          bool leavesScreen = inShape && (Shape[sr] & (0x8000 >> sc)) && !(Shape[16 + sr] & (0x8000 >> sc));
          if (!inShape || leavesScreen) {
            EXPECT_EQ(cell, 0u) << col << "," << row;
          } else if (sx >= 0 && sx < ScreenWidth && sy >= 0 && sy < ScreenHeight) {
            EXPECT_EQ(cell, Colours[ComposedPixel(sx, sy)]) << col << "," << row;
            ++shownCells;
          } else {
            // Off the screen a black or white cell still shows; one that
            // inverts has nothing to invert.
            bool inverts = Shape[sr] & (0x8000 >> sc);
            EXPECT_EQ(cell, inverts ? 0u : Colours[(Shape[16 + sr] & (0x8000 >> sc)) ? 15 : 0]) << col << "," << row;
          }
        }
      EXPECT_GT(shownCells, 0);
    });
  }
}

TEST(PointerPicture, IsShownAgainWhenTheUserWouldSeeItChange) {
  WithPointer(300, 200, 7, 7, [] {
    PointerShown shown;
    EXPECT_TRUE(PointerStale(shown));
    NotePointerShown(shown);
    EXPECT_FALSE(PointerStale(shown));
    EXPECT_FALSE(PointerPictureDue(shown, false, DirtyRect{}));
    // Drawing under the picture, or a new colour, makes it due; drawing
    // beside it does not.
    DirtyRect under, beside;
    under.Add(306, 193, 306, 193);
    beside.Add(400, 100, 420, 120);
    EXPECT_TRUE(PointerPictureDue(shown, false, under));
    EXPECT_FALSE(PointerPictureDue(shown, false, beside));
    EXPECT_TRUE(PointerPictureDue(shown, true, DirtyRect{}));
    // Hidden, and shown again over a screen that changed meanwhile (a line
    // traced under it): stale both times, so its picture is made anew.
    MouseHide();
    EXPECT_TRUE(PointerStale(shown));
    NotePointerShown(shown);
    SetDrawColour(0);
    DrawLine(290, 200, 310, 200);
    MouseShow();
    EXPECT_TRUE(PointerPictureDue(shown, false, DirtyRect{}));
    NotePointerShown(shown);
    MouseMoveTo(301, 200);
    EXPECT_TRUE(PointerStale(shown));
    NotePointerShown(shown);
    MouseSetShape(1, 1, Shape);
    EXPECT_TRUE(PointerStale(shown));
  });
}

}  // namespace
