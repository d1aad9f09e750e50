// A long random session against the real program: whatever the user does,
// the charge table stays sound, only the program's four colours reach the
// screen, and the pointer's visibility never goes wrong.
#include <cstdlib>
#include <cstring>
#include <random>

#include "field/charge_table.h"
#include "harness.h"
#include "platform/backend.h"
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

struct Invariants {
  ChargeTableRecord last{};
  std::vector<std::string> failures;

  void Fail(const std::string& what) {
    if (failures.size() < 20) failures.push_back(what + " at step " + std::to_string(headless::StepsTaken()));
  }

  static bool InField(const Charge& c) { return c.x >= 16 && c.x <= 624 && c.y >= 31 && c.y <= 409; }
  static bool ValidQ(int q) { return (q >= -100 && q <= -1) || (q >= 1 && q <= 100); }
  static bool IsDemoTable(const ChargeTableRecord& t) {
    return t.count == 3 && t.charges[1].x == 200 && t.charges[1].y == 100 && t.charges[1].q == 10 &&
           t.charges[2].x == 400 && t.charges[2].y == 300 && t.charges[2].q == 10 && t.charges[3].x == 200 &&
           t.charges[3].y == 300 && t.charges[3].q == -5;
  }
  static bool Same(const ChargeTableRecord& a, const ChargeTableRecord& b) {
    if (a.count != b.count) return false;
    for (int i = 1; i <= a.count; ++i)
      if (a.charges[i].x != b.charges[i].x || a.charges[i].y != b.charges[i].y || a.charges[i].q != b.charges[i].q)
        return false;
    return true;
  }
  // One placement appended, one charge removed keeping the order, or the
  // table emptied; the demonstration borrows the table and gives it back.
  static bool AllowedChange(const ChargeTableRecord& a, const ChargeTableRecord& b) {
    if (Same(a, b) || b.count == 0) return true;
    if (b.count == a.count + 1) {
      ChargeTableRecord prefix = b;
      prefix.count = a.count;
      return Same(a, prefix);
    }
    if (b.count + 1 == a.count) {
      for (int gone = 1; gone <= a.count; ++gone) {
        bool ok = true;
        for (int i = 1, j = 1; i <= a.count && ok; ++i) {
          if (i == gone) continue;
          const Charge &p = a.charges[i], &q = b.charges[j++];
          ok = p.x == q.x && p.y == q.y && p.q == q.q;
        }
        if (ok) return true;
      }
    }
    return false;
  }

  void CheckTable() {
    const ChargeTableRecord& t = ChargeTable;
    if (t.count > MaxCharges) return Fail("more than 20 charges");
    if (IsDemoTable(t)) return;  // borrowed by the demonstration
    for (int i = 1; i <= t.count; ++i) {
      if (!InField(t.charges[i])) Fail("charge outside the field");
      if (!ValidQ(t.charges[i].q)) Fail("charge value out of range");
    }
    if (!IsDemoTable(last) && !AllowedChange(last, t)) Fail("charge table changed unexpectedly");
    last = t;
  }

  void CheckFrame() {
    const DirtyRect& d = headless::State().dirty;
    if (d.Empty()) return;
    for (int y = d.y1; y <= d.y2; ++y)
      for (int x = d.x1; x <= d.x2; ++x) {
        uint8_t c = headless::Pixel(x, y);
        if (c != 0 && c != 7 && c != 8 && c != 15) return Fail("colour " + std::to_string(c) + " drawn");
      }
  }

  void CheckPoll(PollKind kind) {
    CheckTable();
    const PointerState& p = headless::State().pointer;
    if (p.level > 0) Fail("pointer level above visible");
    // Every loop that reads the mouse is one where the user points.
    if (kind == PollKind::MouseRead && p.level != 0) Fail("pointer hidden while the program waits for it");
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
    headless::Run(s, options);
    // A run that ended early (the menu's exit, Alt-X-like codes) starts a
    // fresh program for the rest of its events.
    done += std::max<int>(1, int(headless::StepsTaken()) - 1);
    ++runs;
    ASSERT_TRUE(inv.failures.empty()) << "seed " << seed << ": " << inv.failures.front();
  }
  ::testing::Test::RecordProperty("runs", runs);
  const auto& c = inv.seen;
  std::printf("%d events in %d runs; polls in placement %lu, menu %lu, dialog %lu, build %lu, trace %lu, "
              "delete %lu, demonstration %lu\n",
              done, runs, c.placement, c.menu, c.dialog, c.build, c.trace, c.remove, c.demo);
  for (uint64_t n : {c.placement, c.menu, c.dialog, c.build, c.trace, c.remove, c.demo}) EXPECT_GT(n, 0u);
}

int SoakEvents() {
  const char* env = std::getenv("KALVERO_SOAK_EVENTS");
  return env ? std::atoi(env) : 40000;
}

TEST(Soak, RandomSessionKeepsTheProgramSound) { Soak(20261222, SoakEvents()); }

}  // namespace
