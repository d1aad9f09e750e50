// The mouse driver, driven the way the program drives it: the nesting
// show and hide, the pointer combined through its masks, no driver.
#include "harness.h"
#include "platform/graphics.h"
#include "platform/keyboard.h"
#include "ui/mouse.h"

using namespace test;
using headless::Pixel;

namespace {

TEST(Mouse, ShowAndHideNestAndShowNeverRaisesAboveVisible) {
  struct Case { const char* calls; bool visible; } cases[] = {
      {"", false},      // hidden after the reset
      {"S", true},
      {"SS", true},     // a second show changes nothing
      {"SHS", true},
      {"SSH", false},
      {"SHHS", false},  // inner hide/show pair: hidden until the outer show
      {"SHHSS", true},
  };
  for (auto c : cases) {
    test::Run(Script(), [&] {
      uint16_t buttons;
      ASSERT_TRUE(MouseReset(buttons));
      EXPECT_EQ(buttons, 2);
      for (const char* p = c.calls; *p; ++p) *p == 'S' ? MouseShow() : MouseHide();
      ReadKey();
    });
    EXPECT_EQ(headless::State().pointer.level == 0, c.visible) << c.calls;
  }
}

TEST(Mouse, PointerIsCombinedThroughItsMasks) {
  // Row 0: screen mask 0, cursor 0 gives black; 0 and 1 white; 1 and 1
  // inverts; 1 and 0 leaves the screen.
  static const uint16_t shape[32] = {0x3FFF, 0xFFFF, 0, 0, 0, 0, 0, 0, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF,
                                     0x5000, 0,      0, 0, 0, 0, 0, 0, 0,      0,      0,      0,      0,      0,      0,      0};
  test::Run(Script(), [] {
    uint16_t buttons;
    MouseReset(buttons);
    StartGraphics(VgaDriver, VgaHiMode);
    SetFillColour(7);
    FillBar(0, 0, 639, 479);
    MouseSetShape(0, 0, shape);
    MouseMoveTo(100, 50);
    MouseShow();
    ReadKey();
  });
  EXPECT_EQ(headless::ShownPixel(100, 50), 0);   // 0, 0
  EXPECT_EQ(headless::ShownPixel(101, 50), 15);  // 0, 1
  EXPECT_EQ(headless::ShownPixel(102, 50), 7);   // 1, 0
  EXPECT_EQ(headless::ShownPixel(103, 50), 8);   // 1, 1: 7 XOR 15
  EXPECT_EQ(headless::ShownPixel(104, 50), 7);
  EXPECT_EQ(headless::Pixel(100, 50), 7);  // screen memory keeps its pixel
}

TEST(Mouse, NoDriverReportsNoMouse) {
  bool present = true;
  uint16_t buttons = 9;
  headless::Options noMouse;
  noMouse.pointerService = false;
  test::Run(Script(), [&] {
    present = MouseReset(buttons);
    ReadKey();
  }, noMouse);
  EXPECT_FALSE(present);
  EXPECT_EQ(buttons, 0);
}

}  // namespace
