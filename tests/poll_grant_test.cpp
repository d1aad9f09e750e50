// Polls granted by time and served in bursts: rests that input ends, the
// polls owed after a rest, a stopped process forgiven, and work the user
// watches, which never rests.
#include "fake_host.h"

namespace {

class PollGrant : public FakeHost {};

TEST_F(PollGrant, InputEndsARestAtOnce) {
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

TEST_F(PollGrant, PollsOwedForARestRunBackToBack) {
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

TEST_F(PollGrant, PollsOwedWhileTheProcessWasStoppedAreForgiven) {
  PollForKey(300 * Ms);
  // The process is stopped for five seconds; when it goes on, a rest's
  // worth of polls is owed at most.
  host::nowUs += 5000 * Ms;
  EXPECT_NEAR(PollsAtOnce(), RestMs, 2);
}

TEST_F(PollGrant, WorkTheUserWatchesNeverRestsAndLooksAboutOnceAMillisecond) {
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

}  // namespace
