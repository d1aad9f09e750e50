// Quick clicks held until the program has read the mouse, held presses,
// and the buttons let go when the host's input goes elsewhere.
#include "fake_host.h"

namespace {

class ButtonLatch : public FakeHost {};

TEST_F(ButtonLatch, AQuickClickIsSeenByTheNextReadOfTheMouse) {
  // Pressed and let go before the program read the mouse: the read after
  // it sees the button down, the one after that sees it up.
  host::Press(20 * Ms, 1);
  host::Release(20 * Ms, 1);
  host::nowUs = 30 * Ms;
  EXPECT_EQ(ReadButtons(), 1);
  EXPECT_EQ(ReadButtons(), 0);
  // Made while the program reads no mouse for longer (a line being traced),
  // it is gone by the time the program looks, as a slower click would be.
  host::Press(40 * Ms, 2);
  host::Release(41 * Ms, 2);
  Work(45 * Ms);
  EXPECT_EQ(TheMachine.pointer.buttons, 2);  // held for the program meanwhile
  host::nowUs = 300 * Ms;
  EXPECT_EQ(ReadButtons(), 0);
}

TEST_F(ButtonLatch, AHeldPressStaysDownUntilLetGo) {
  host::Press(10 * Ms, 1);
  host::Release(700 * Ms, 1);
  uint64_t downFrom = 0, upFrom = 0;
  while (host::nowUs < 1000 * Ms) {
    uint16_t buttons = ReadButtons();
    if (buttons && !downFrom) downFrom = host::nowUs;
    if (!buttons && downFrom && !upFrom) upFrom = host::nowUs;
    if (downFrom && !upFrom) {
      ASSERT_EQ(buttons, 1) << host::nowUs;
    }
  }
  EXPECT_EQ(downFrom, 10 * Ms);
  EXPECT_EQ(upFrom, 700 * Ms);
}

TEST_F(ButtonLatch, LosingTheFocusLetsGoOfEveryButton) {
  // A quick click held for the program and a button held down when the
  // window loses the focus: their releases go to another window. Neither
  // press has been read, so each is read once, as a quick click.
  host::Press(10 * Ms, 1);
  host::Release(10 * Ms, 1);
  host::Press(10 * Ms, 2);
  host::nowUs = 10 * Ms;
  host::TakeIn();
  EXPECT_EQ(TheMachine.pointer.buttons, 3);
  InputFocusLost(host::nowUs);
  EXPECT_EQ(ReadButtons(), 3);
  EXPECT_EQ(ReadButtons(), 0);
  // A press the program has read is let go at once.
  host::Press(15 * Ms, 2);
  host::nowUs = 15 * Ms;
  EXPECT_EQ(ReadButtons(), 2);
  InputFocusLost(host::nowUs);
  EXPECT_EQ(ReadButtons(), 0);
  // Nothing of the latch is left over for the next click.
  host::Press(20 * Ms, 1);
  host::Release(30 * Ms, 1);
  host::nowUs = 20 * Ms;
  EXPECT_EQ(ReadButtons(), 1);
  EXPECT_EQ(ReadButtons(), 1);
  host::nowUs = 30 * Ms;
  EXPECT_EQ(ReadButtons(), 0);
}

}  // namespace
