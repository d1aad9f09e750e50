// What must hold at every poll and frame of any session, whatever the user
// does: the charge table stays sound and changes only as the program
// changes it, only the program's four colours reach the screen, and the
// pointer's visibility never goes wrong. The soak test and the session
// fuzzer both check these.
#pragma once
#include <cstddef>

#include "field/charge_table.h"
#include "platform/headless/headless.h"
#include "platform/machine/backend.h"

// The checks are left out of the coverage that guides the fuzzer: they
// would only slow it.
#if defined(__clang__)
#define SESSION_CHECK __attribute__((noinline, no_sanitize("coverage")))
#else
#define SESSION_CHECK
#endif

struct SessionInvariants {
  ChargeTableRecord last{};
  const char* failure = nullptr;  // the first one seen
  size_t failedAtStep = 0;

  SESSION_CHECK static bool InField(const Charge& c) { return c.x >= 16 && c.x <= 624 && c.y >= 31 && c.y <= 409; }
  SESSION_CHECK static bool ValidQ(int q) { return (q >= -100 && q <= -1) || (q >= 1 && q <= 100); }
  SESSION_CHECK static bool SameCharge(const Charge& a, const Charge& b) {
    return a.x == b.x && a.y == b.y && a.q == b.q;
  }
  SESSION_CHECK static bool IsDemoTable(const ChargeTableRecord& t) {
    return t.count == 3 && SameCharge(t.charges[1], {200, 100, 10}) && SameCharge(t.charges[2], {400, 300, 10}) &&
           SameCharge(t.charges[3], {200, 300, -5});
  }
  SESSION_CHECK static bool Same(const ChargeTableRecord& a, const ChargeTableRecord& b) {
    if (a.count != b.count) return false;
    for (int i = 1; i <= a.count; ++i)
      if (!SameCharge(a.charges[i], b.charges[i])) return false;
    return true;
  }
  // One placement appended, one charge removed keeping the order, or the
  // table emptied; the demonstration borrows the table and gives it back.
  SESSION_CHECK static bool AllowedChange(const ChargeTableRecord& a, const ChargeTableRecord& b) {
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
          ok = SameCharge(a.charges[i], b.charges[j++]);
        }
        if (ok) return true;
      }
    }
    return false;
  }

  SESSION_CHECK void Fail(const char* what) {
    if (failure) return;
    failure = what;
    failedAtStep = headless::StepsTaken();
  }

  SESSION_CHECK void CheckTable() {
    const ChargeTableRecord& t = ChargeTable;
    if (t.count > MaxCharges) return Fail("more than 20 charges");
    if (IsDemoTable(t)) return;  // borrowed by the demonstration
    for (int i = 1; i <= t.count; ++i) {
      if (!InField(t.charges[i])) Fail("a charge outside the field");
      if (!ValidQ(t.charges[i].q)) Fail("a charge value out of range");
    }
    if (!IsDemoTable(last) && !AllowedChange(last, t)) Fail("the charge table changed unexpectedly");
    last = t;
  }

  // The area the frame changed, before it is cleared.
  SESSION_CHECK void CheckFrame() {
    const DirtyRect& d = headless::State().dirty;
    if (d.Empty()) return;
    for (int y = d.y1; y <= d.y2; ++y)
      for (int x = d.x1; x <= d.x2; ++x) {
        uint8_t c = headless::Pixel(x, y);
        if (c != 0 && c != 7 && c != 8 && c != 15) return Fail("a colour other than 0, 7, 8, 15 drawn");
      }
  }

  SESSION_CHECK void CheckPoll(PollKind kind) {
    CheckTable();
    const PointerState& p = headless::State().pointer;
    if (p.level > 0) Fail("the pointer's level above visible");
    // The steering keys stop short of the screen's edges.
    if (p.x < 0 || p.x >= ScreenWidth || p.y < 0 || p.y >= ScreenHeight) Fail("the pointer off the screen");
    // Every loop that reads the mouse is one where the user points.
    if (kind == PollKind::MouseRead && p.level != 0) Fail("the pointer hidden while the program reads it");
  }
};
