// The keyboard and timer services, driven the way the program drives
// them: extended keys, Ctrl-Break, the program's own repeat, rests that
// input ends, and delays that keep keys queued.
#include "harness.h"
#include "platform/keyboard.h"
#include "platform/machine/poll_grant.h"
#include "platform/timer.h"
#include "ui/mouse.h"

using namespace test;
using headless::Pixel;

namespace {

TEST(Keyboard, ExtendedKeyReadsZeroThenScanCodeAtOnce) {
  uint8_t first = 1, second = 0;
  bool waitingBetween = false;
  test::Run(Script().Ext(ScanF10), [&] {
    first = ReadKey();
    waitingBetween = KeyWaiting();
    second = ReadKey();
    ReadKey();
  });
  EXPECT_EQ(first, 0);
  EXPECT_TRUE(waitingBetween);
  EXPECT_EQ(second, ScanF10);
}

TEST(Keyboard, CtrlBreakEndsTheNextReadWith255) {
  // Alone, with no other key after it: a loop that polls before it reads
  // (the main loop) must see it too.
  auto r = test::Run(Script().CtrlBreak(), [] {
    for (;;)
      if (KeyWaiting()) ReadKey();
  });
  EXPECT_EQ(r.ending, headless::Ending::Exit);
  EXPECT_EQ(r.exitCode, 255);
  EXPECT_EQ(headless::ConsoleText(), "^C\r\n");
  r = RunProgram(PastSplash().CtrlBreak());
  EXPECT_EQ(r.exitCode, 255);
}

TEST(Keyboard, HeldKeyRepeatsAtTheProgramsRateAndStopsOnFocusLoss) {
  // 250 ms, then 30 a second (33 ms), once the fastest setting is in force;
  // each repeat is read the moment it comes, though the polls rest between.
  struct Case { bool loseFocus; int expectedKeys; } cases[] = {{false, 1 + (1000 - 250) / 33 + 1}, {true, 1}};
  for (auto c : cases) {
    SCOPED_TRACE(c.loseFocus);
    Script s;
    s.HoldKey(1, {'5', 0x06});
    if (c.loseFocus) s.LoseFocus();
    s.Wait(1000).ReleaseKey(1).Wait(200);
    std::vector<uint64_t> readAt;
    test::Run(s, [&] {
      SetKeyboardRepeat(0, 0);
      for (;;) {
        if (KeyWaiting()) {
          EXPECT_EQ(ReadKey(), '5');
          readAt.push_back(ClockMilliseconds());
        }
      }
    });
    EXPECT_NEAR(int(readAt.size()), c.expectedKeys, 1);
    for (size_t i = 1; i < readAt.size(); ++i) {
      uint64_t gap = readAt[i] - readAt[i - 1];
      if (i == 1) EXPECT_NEAR(double(gap), 250.0, 1.0);
      else EXPECT_NEAR(double(gap), 33.0, 1.0) << i;
    }
  }
}

TEST(Keyboard, KeyTypedDuringARestIsReadWhenItComes) {
  // The program waits with nothing to do and draws nothing, so its polls
  // rest until input comes; a key that comes ends the rest and is read at
  // once. One rest, however long the wait.
  for (uint64_t typedAt : {7u, 150u, 1234u, 60000u}) {
    SCOPED_TRACE(typedAt);
    uint64_t readAt = 0, polls = 0;
    headless::OnPoll([&](PollKind kind) {
      if (kind == PollKind::Idle) ++polls;
    });
    test::Run(Script().Wait(int(typedAt)).Key('x'), [&] {
      while (!KeyWaiting()) {}
      readAt = ClockMilliseconds();
      EXPECT_EQ(ReadKey(), 'x');
      ReadKey();  // waits past the script's end, which ends the run
    });
    EXPECT_EQ(readAt, typedAt);
    EXPECT_LE(polls, 8u);
    EXPECT_LE(headless::Rests(), 2u);
  }
}

TEST(Keyboard, AKeyLeftQueuedDoesNotKeepAMouseLoopFromResting) {
  // A loop that only reads the mouse leaves a held key's codes in the
  // queue; its polls still rest, so time goes on and the button comes when
  // it comes.
  uint64_t pressedAt = 0, reads = 0;
  test::Run(Script().HoldKey(1, {'x', 0x2d}).Wait(500).SetButtons(1).ReleaseKey(1), [&] {
    uint16_t buttons = 0, x = 0, y = 0;
    MouseReset(buttons);
    do {
      MouseRead(x, y, buttons);
      ASSERT_LT(++reads, 100000u) << "the polls stopped resting";
    } while (buttons == 0);
    pressedAt = ClockMilliseconds();
    for (;;) ReadKey();  // until a read waits past the script's end
  });
  EXPECT_EQ(pressedAt, 500u);
  // The held key's repeats, 30 a second after the first quarter second,
  // wake the loop; nothing else does.
  EXPECT_LE(reads, 40u);
}

TEST(Keyboard, DelayKeepsKeysTypedMeanwhileQueued) {
  uint8_t key = 0;
  uint64_t before = 0, after = 0;
  test::Run(Script().Key('x'), [&] {
    before = ClockMilliseconds();
    Delay(200);
    after = ClockMilliseconds();
    key = ReadKey();
    ReadKey();
  });
  EXPECT_EQ(after - before, 200u);
  EXPECT_EQ(key, 'x');
}

}  // namespace
