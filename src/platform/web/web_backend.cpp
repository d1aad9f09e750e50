// Polls, waits and the program's end in the browser. The program runs as
// one long call on the page's thread; every rest and every short yield
// unwinds it to the browser's event loop, and input comes in meanwhile
// through the page's handlers (web_input.cpp).
#include <emscripten.h>

#include <algorithm>

#include "platform/machine/backend.h"
#include "platform/machine/poll_grant.h"
#include "platform/web/web_internal.h"

namespace web {

namespace {

// Work that never waits still lets the browser show a frame and take input
// about once a display frame.
constexpr uint64_t YieldEveryUs = 16000;
// A browser's timers come late by up to a few milliseconds: shorter waits
// than that are spent here, looking at the clock.
constexpr uint64_t TimerSlackUs = 4000;

uint64_t lastYieldUs = 0;

// Lets held keys repeat and asks for a frame when the screen changed. True
// when a repeat was queued.
bool Tick() {
  bool repeated = KeyboardRepeatTick(NowUs() / 1000);
  AskForFrame();
  return repeated;
}

void YieldIfDue(uint64_t now) {
  if (now - lastYieldUs < YieldEveryUs) return;
  Tick();
  kv_yield();
  lastYieldUs = NowUs();
}

// When a rest must end: at untilUs, or at a held key's repeat.
uint64_t WakeAt(uint64_t untilUs, uint64_t now) {
  uint64_t wake = untilUs;
  const KeyboardState& k = TheMachine.keyboard;
  if (k.held) wake = std::min(wake, std::max(now, k.nextRepeatAt * 1000));
  return wake;
}

// Rests until input comes or restUntilUs, then takes in what came. True
// when any input came.
// One timer for each rest, set for its moment: a browser fires it at that
// moment or a few milliseconds after, so that a rest for the screen's next
// change (the caret's) costs no time spent looking at the clock; one that
// fires a little early leaves a wait shorter than the slack, spent here. A
// delay, which must end on time, asks for a rest that ends a little before
// its end (BackendDelay).
bool Pump(uint64_t restUntilUs) {
  uint64_t now = NowUs();
  uint64_t wake = WakeAt(restUntilUs, now);
  if (wake == UntilInput || (wake > now && wake - now > TimerSlackUs)) {
    Tick();
    // Until input alone: no timer at all.
    kv_rest(wake == UntilInput ? -1.0 : double(wake - now) / 1000.0);
    lastYieldUs = NowUs();
  } else {
    YieldIfDue(now);
  }
  bool inputCame = TakeInputCame();
  return Tick() || inputCame;
}

// In work the user watches: the browser's turn every frame or so, and the
// input that came meanwhile.
void PumpBusy(uint64_t nowUs) {
  YieldIfDue(nowUs);
  TakeInputCame();
  Tick();
}

constexpr EventPolls Polls{NowUs, Pump, PumpBusy, 4096};

}  // namespace

uint64_t NowUs() { return uint64_t(emscripten_get_now() * 1000.0); }

}  // namespace web

using namespace web;

bool BackendOpenPointer() { return true; }

bool BackendStartGraphics() {
  kv_graphics(1);
  ForgetFrame();
  return true;
}

void BackendCloseGraphics() {
  ForgetFrame();
  kv_graphics(0);
}

void BackendPoll(PollKind kind) { ServeEventPoll(kind, Polls); }

uint64_t BackendClockMs() { return NowUs() / 1000; }

void BackendDelay(unsigned ms) {
  uint64_t deadline = NowUs() + uint64_t(ms) * 1000;
  for (uint64_t now = NowUs(); now < deadline; now = NowUs()) {
    if (deadline - now > TimerSlackUs) {
      Pump(deadline - TimerSlackUs / 2);
    } else {
      YieldIfDue(now);
      Tick();
    }
  }
  TakeInputCame();
  NoteDelayEnded(NowUs());
}

// A page cannot move the user's mouse: the pointer's picture goes where the
// driver put it, and the mouse's next move brings it back under the mouse.
void BackendWarpPointer(int, int) { AskForFrame(); }

void BackendTone(unsigned hertz) { kv_tone(hertz); }

void BackendConsoleWrite(std::string_view utf8) { kv_console(utf8.data(), int(utf8.size())); }

void BackendAnnounce(std::string_view utf8) { kv_announce(utf8.data(), int(utf8.size())); }

void BackendDescribe(std::string_view screen, std::string_view summary, std::string_view charges,
                     std::string_view pointer, std::string_view lines) {
  kv_describe(screen.data(), int(screen.size()), summary.data(), int(summary.size()), charges.data(),
              int(charges.size()), pointer.data(), int(pointer.size()), lines.data(), int(lines.size()));
}

void BackendRespond(std::string_view utf8) { kv_respond(utf8.data(), int(utf8.size())); }

void BackendEnd(int exitCode) {
  kv_tone(0);
  kv_end(exitCode);
  __builtin_unreachable();
}
