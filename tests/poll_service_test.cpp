// The rule by which every backend serves the program's polls, and the
// latch that holds quick clicks for it, driven by a fake host: a clock that
// moves only when the test or a rest moves it, and input events that come
// at given moments, as the desktop's and the browser's event queues bring
// them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <stdexcept>

#include "platform/machine/button_latch.h"
#include "platform/machine/machine.h"
#include "platform/machine/poll_grant.h"

namespace {

namespace host {

uint64_t nowUs = 0;
std::multimap<uint64_t, std::function<void()>> events;  // by the moment each comes
int rests = 0;               // rests begun
uint64_t lastRestFromUs = 0;  // when the last one began
int busyLooks = 0;           // busy polls that looked at the host

uint64_t NowUs() { return nowUs; }

// Takes in every event that has come by now, as a backend's event handlers
// do. True when any had.
bool TakeIn() {
  bool came = false;
  while (!events.empty() && events.begin()->first <= nowUs) {
    std::function<void()> deliver = events.begin()->second;
    events.erase(events.begin());
    deliver();
    came = true;
  }
  return came;
}

// As a backend's pump: what has come, else a rest until restUntilUs or the
// next event, whichever is first.
bool Pump(uint64_t restUntilUs) {
  if (TakeIn()) return true;
  if (restUntilUs <= nowUs) return false;
  ++rests;
  lastRestFromUs = nowUs;
  uint64_t wake = restUntilUs;
  if (!events.empty()) wake = std::min(wake, events.begin()->first);
  EXPECT_NE(wake, UINT64_MAX) << "a rest that nothing would ever end";
  if (wake == UINT64_MAX) throw std::runtime_error("endless rest");
  nowUs = wake;
  return TakeIn();
}

void PumpBusy(uint64_t) {
  ++busyLooks;
  TakeIn();
}

constexpr EventPolls Polls{NowUs, Pump, PumpBusy, 4096};

void At(uint64_t us, std::function<void()> deliver) { events.emplace(us, std::move(deliver)); }
void Press(uint64_t us, uint16_t bit) { At(us, [bit] { LatchButton(bit, true, nowUs); }); }
void Release(uint64_t us, uint16_t bit) { At(us, [bit] { LatchButton(bit, false, nowUs); }); }
void Type(uint64_t us, uint8_t ascii) { At(us, [ascii] { KeyboardQueue({ascii, 0}); }); }

}  // namespace host

constexpr uint64_t Ms = 1000;
constexpr int RestMs = int(LongestRestUs / Ms);

class PollService : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetMachine();
    TheMachine.pointer.present = true;
    host::nowUs = 5 * Ms;
    host::events.clear();
    host::rests = host::busyLooks = 0;
    host::lastRestFromUs = 0;
  }

  static void Poll(PollKind kind) { ServeEventPoll(kind, host::Polls); }
  // A read of the mouse, as the driver's function 3 makes it.
  static uint16_t ReadButtons() {
    Poll(PollKind::MouseRead);
    return TheMachine.pointer.buttons;
  }
  // Work the user watches, a microsecond a step, until untilUs.
  static void Work(uint64_t untilUs) {
    while (host::nowUs < untilUs) {
      Poll(PollKind::Busy);
      ++host::nowUs;
    }
  }
  // Idle polls, as a loop that waits for a key makes them, until one is
  // waiting or the clock reaches untilUs; gives how many were made.
  static int PollForKey(uint64_t untilUs) {
    int polls = 0;
    while (TheMachine.keyboard.count == 0 && host::nowUs < untilUs) {
      Poll(PollKind::Idle);
      ++polls;
    }
    return polls;
  }
  // Idle polls until one rests; gives how many came at once before it.
  static int PollsAtOnce() {
    int restsBefore = host::rests, atOnce = 0;
    for (;;) {
      Poll(PollKind::Idle);
      if (host::rests != restsBefore) return atOnce;
      ++atOnce;
    }
  }
};

TEST_F(PollService, AQuickClickIsSeenByTheNextReadOfTheMouse) {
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

TEST_F(PollService, AHeldPressStaysDownUntilLetGo) {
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

TEST_F(PollService, InputEndsARestAtOnce) {
  struct Case {
    PollKind kind;
    uint64_t inputAt;
  } cases[] = {{PollKind::Idle, 37 * Ms}, {PollKind::MouseRead, 64 * Ms}, {PollKind::Blocking, 2500 * Ms}};
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.kind));
    SetUp();
    host::At(c.inputAt, [] {
      KeyboardQueue({'x', 0});
      TheMachine.pointer.x = 17;
    });
    while (host::nowUs < c.inputAt) Poll(c.kind);
    EXPECT_EQ(host::nowUs, c.inputAt);
    EXPECT_EQ(TheMachine.keyboard.count, 1);
    EXPECT_EQ(host::rests, 1);
  }
}

TEST_F(PollService, PollsOwedForARestRunBackToBack) {
  // Waiting for a key that comes after 1.05 s: one poll a millisecond,
  // served in bursts after rests of a tenth of a second.
  host::Type(1050 * Ms, 'x');
  const uint64_t start = host::nowUs;
  int polls = PollForKey(2000 * Ms);
  EXPECT_EQ(host::nowUs, 1050 * Ms);
  EXPECT_NEAR(polls, int((host::nowUs - start) / Ms), RestMs + 1);
  EXPECT_EQ(host::rests, 11);
  // The key cut the last rest short: the polls owed for the time it lasted
  // come at once after it.
  const int owed = int((host::nowUs - host::lastRestFromUs) / Ms);
  EXPECT_NEAR(PollsAtOnce(), owed, 2);
}

TEST_F(PollService, PollsOwedWhileTheProcessWasStoppedAreForgiven) {
  PollForKey(300 * Ms);
  // The process is stopped for five seconds; when it goes on, a rest's
  // worth of polls is owed at most.
  host::nowUs += 5000 * Ms;
  EXPECT_NEAR(PollsAtOnce(), RestMs, 2);
}

TEST_F(PollService, WorkTheUserWatchesNeverRestsAndLooksAboutOnceAMillisecond) {
  host::Type(400 * Ms, 'x');
  uint64_t keySeenAt = 0;
  while (host::nowUs < 1005 * Ms) {
    Poll(PollKind::Busy);
    if (TheMachine.keyboard.count && !keySeenAt) keySeenAt = host::nowUs;
    ++host::nowUs;
  }
  EXPECT_EQ(host::rests, 0);
  EXPECT_NEAR(host::busyLooks, 1000, 100);
  EXPECT_GE(keySeenAt, 400 * Ms);
  EXPECT_LE(keySeenAt, 402 * Ms);
  // The time went on that work: no polls are owed for it.
  EXPECT_LE(PollsAtOnce(), 2);
}

TEST_F(PollService, LosingTheFocusLetsGoOfEveryButton) {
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
