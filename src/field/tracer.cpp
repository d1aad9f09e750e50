#include "field/tracer.h"

#include <algorithm>

#include "field/tracer_walk.h"
#include "platform/graphics.h"
#include "platform/keyboard.h"
#include "platform/timer.h"

namespace {

// About 2000 pixels a second whatever the machine, so the user sees the
// line grow. Only plotted pixels are paced: a walk off the screen runs at
// full speed and its line comes back without a pause.
constexpr uint64_t PixelsPerMs = 2;
// Time that passed while the walk went on (off the screen, it may be a long
// stretch) earns at most this many pixels, so that the line does not burst
// onto the screen when it comes back.
constexpr uint64_t MostAhead = 8;
// Time that passed while the tracer waited for its pace is owed in full, up
// to this many pixels: a wait comes back late when the platform has shown a
// frame meanwhile (much later on a slow machine), and the line makes that up
// at once. A wait that comes back later still (a page in a background tab)
// is not made up.
constexpr uint64_t MostOwed = 100;

struct Pace {
  uint64_t lastMs;
  uint64_t allowance;  // pixels that may be plotted before the next wait
};

void Earn(Pace& pace, uint64_t most) {
  uint64_t now = ClockMilliseconds();
  pace.allowance = std::min(std::max(most, pace.allowance), pace.allowance + PixelsPerMs * (now - pace.lastMs));
  pace.lastMs = now;
}

// Reads one waiting key; true for ESC. Other keys are dropped, an
// extended key with its second code, so the caller never sees half of it.
bool EscapeRead() {
  if (!KeyWaitingBusy()) return false;
  uint8_t key = ReadKey();
  if (key == KeyExtended) {
    ReadKey();
    return false;
  }
  return key == KeyEscape;
}

// Spends one pixel of the allowance, waiting a millisecond at a time for
// it and polling the keyboard between waits; true when ESC was read.
bool KeepPace(Pace& pace) {
  Earn(pace, MostAhead);
  for (;;) {
    if (pace.allowance > 0) {
      --pace.allowance;
      return false;
    }
    Delay(1);
    if (EscapeRead()) return true;
    Earn(pace, MostOwed);
  }
}

}  // namespace

TraceOutcome TraceEquipotential(uint16_t x0, uint16_t y0) {
  TraceWalk walk;
  TraceOutcome out{TraceEnd::OnCharge, 0, x0, y0};
  if (!StartWalk(walk, x0, y0)) return out;
  Pace pace{ClockMilliseconds(), MostAhead};
  for (;;) {
    if (!WalkStep(walk)) {
      out.end = TraceEnd::Stuck;
      break;
    }
    ++out.steps;
    out.x = walk.x;
    out.y = walk.y;
    if (InsidePlottingBounds(walk.x, walk.y)) {
      PutPixel(int(walk.x), int(walk.y), 0);
      if (KeepPace(pace)) {
        out.end = TraceEnd::Stopped;
        break;
      }
    }
    if (EscapeRead()) {
      out.end = TraceEnd::Stopped;
      break;
    }
    if (WalkClosed(walk)) {
      out.end = TraceEnd::Closed;
      break;
    }
  }
  return out;
}
