// A long random session against the real program: whatever the user does,
// the charge table stays sound, only the program's four colours reach the
// screen, and the pointer's visibility never goes wrong.
#include <cinttypes>
#include <cstdlib>
#include <cstring>
#include <random>

#include "field/charge_table.h"
#include "harness.h"
#include "platform/machine/backend.h"
#include "session_invariants.h"
#include "ui/pointer_shapes.h"

using namespace test;

namespace {

// The events a user can make: every key the program knows, other keys,
// Shift, pointer moves anywhere, both buttons, and pauses that let a trace
// or a wait run on.
Script RandomSession(std::mt19937& rng, int events) {
  auto pick = [&](int n) { return int(rng() % unsigned(n)); };
  static const uint8_t knownKeys[] = {KeyEnter, KeySpace, KeyEscape, KeyBackspace, '0', '1', '5', '9', '+', '-'};
  static const uint8_t knownScans[] = {ScanUp, ScanDown, ScanLeft, ScanRight, ScanF10};
  Script s = PastSplash();
  for (int i = 0; i < events; ++i) {
    int kind = pick(100);
    if (kind < 30) s.Key(knownKeys[pick(sizeof knownKeys)]);
    else if (kind < 45) s.Ext(knownScans[pick(sizeof knownScans)]);
    else if (kind < 48) s.Key(uint8_t(1 + pick(255)));
    else if (kind < 50) s.Ext(uint8_t(1 + pick(255)));
    else if (kind < 53) s.ShiftFlags(uint8_t(pick(4)));
    else if (kind < 75) s.MoveTo(pick(ScreenWidth), pick(ScreenHeight));
    else if (kind < 80) s.MoveTo(16 + pick(609), 31 + pick(379));  // in the field
    // A button is held for a moment and let go: a mode with a held button
    // acts on it every pass and reads no keys meanwhile.
    else if (kind < 92) s.SetButtons(uint16_t(1 + pick(3))).Wait(pick(30)).SetButtons(0);
    else if (kind < 98) s.Wait(pick(50));
    else s.Wait(200 + pick(800));
  }
  return s;
}

// The invariants, and where the session has been.
struct Invariants : SessionInvariants {
  void CheckPoll(PollKind kind) {
    SessionInvariants::CheckPoll(kind);
    NoteMode(kind);
  }

  // Where the session has been, told from what the user sees.
  struct Coverage {
    uint64_t placement = 0, menu = 0, dialog = 0, build = 0, trace = 0, remove = 0, demo = 0;
  } seen;

  void NoteMode(PollKind kind) {
    const PointerState& p = headless::State().pointer;
    auto shapeIs = [&](const uint16_t* shape) { return std::memcmp(p.shape, shape, sizeof p.shape) == 0; };
    if (kind == PollKind::MouseRead) {
      if (shapeIs(TargetPointer)) ++seen.placement;
      if (shapeIs(PlusPointer)) ++seen.build;
      if (shapeIs(CrossPointer)) ++seen.remove;
      // An item highlighted in the bar while the arrow is up: the menu.
      if (shapeIs(ArrowPointer))
        for (int x : {11, 95, 163, 239, 347})
          if (headless::Pixel(x, 4) == DarkGrey) ++seen.menu;
    }
    if (kind == PollKind::Busy && p.level < 0) ++seen.trace;
    // Only the value editor waits for keys with the pointer hidden; the
    // demonstration borrows the table.
    if (kind == PollKind::Idle && p.level < 0) ++seen.dialog;
    if (IsDemoTable(ChargeTable)) ++seen.demo;
  }
};

void Soak(unsigned seed, int totalEvents) {
  std::mt19937 rng(seed);
  Invariants inv;
  int done = 0, runs = 0;
  while (done < totalEvents) {
    int chunk = std::min(20000, totalEvents - done);
    Script s = RandomSession(rng, chunk);
    inv.last = ChargeTableRecord{};
    headless::OnFrame([&] { inv.CheckFrame(); });
    headless::OnPoll([&](PollKind k) { inv.CheckPoll(k); });
    headless::Options options;
    options.busyBudget = 5'000'000;
    headless::Result result = test::Run(s, options);
    // Every end the program takes itself is exit code 1; Ctrl-Break 255.
    if (result.ending == headless::Ending::Exit && result.exitCode != 1 && result.exitCode != 255)
      inv.Fail("an exit code other than 1 or 255");
    // A run that ended early (the menu's exit, Alt-X-like codes) starts a
    // fresh program for the rest of its events.
    done += std::max<int>(1, int(headless::StepsTaken()) - 1);
    ++runs;
    ASSERT_EQ(inv.failure, nullptr) << "seed " << seed << ": " << inv.failure << " at step " << inv.failedAtStep
                                    << " of run " << runs;
  }
  ::testing::Test::RecordProperty("runs", runs);
  const auto& c = inv.seen;
  std::printf("%d events in %d runs; polls in placement %" PRIu64 ", menu %" PRIu64 ", dialog %" PRIu64
              ", build %" PRIu64 ", trace %" PRIu64 ", delete %" PRIu64 ", demonstration %" PRIu64 "\n",
              done, runs, c.placement, c.menu, c.dialog, c.build, c.trace, c.remove, c.demo);
  for (uint64_t n : {c.placement, c.menu, c.dialog, c.build, c.trace, c.remove, c.demo}) EXPECT_GT(n, 0u);
}

int SoakEvents() {
  const char* env = std::getenv("KALVERO_SOAK_EVENTS");
  return env ? std::atoi(env) : 40000;
}

TEST(Soak, RandomSessionKeepsTheProgramSound) { Soak(20261222, SoakEvents()); }

}  // namespace
