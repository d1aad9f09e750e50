#include <algorithm>
#include <limits>

#include "platform/backend.h"
#include "platform/graphics.h"
#include "platform/program_end.h"
#include "platform/sdl/sdl_internal.h"

namespace sdl {

namespace {

constexpr uint64_t Forever = std::numeric_limits<uint64_t>::max();

uint64_t lastPollEndUs = 0;  // when the last resting poll or wait returned
uint64_t lastServiceUs = 0;  // when events were last taken in

// Busy polls look at the clock only every stride calls; the stride follows
// the caller's pace so that events are taken in every ~2 ms.
int busyCountdown = 1;
int busyStride = 256;

// The motion a warp makes comes back as an event: it must land on the
// pixel warped to, whatever the mapping's rounding.
struct Warp {
  bool pending = false;
  int wx = 0, wy = 0, sx = 0, sy = 0;
} warp;

[[noreturn]] void LeaveAsFromMenu() {
  CloseGraphics();
  EndProgram(1);
}

void MovePointer(int wx, int wy) {
  PointerState& p = TheMachine.pointer;
  if (warp.pending && wx == warp.wx && wy == warp.wy) {
    p.x = warp.sx;
    p.y = warp.sy;
    warp.pending = false;
    return;
  }
  WindowToScreen(wx, wy, p.x, p.y);
}

void SetButton(uint8_t button, bool pressed) {
  uint16_t bit = button == SDL_BUTTON_LEFT ? 1 : button == SDL_BUTTON_RIGHT ? 2 : 0;
  uint16_t& b = TheMachine.pointer.buttons;
  b = pressed ? uint16_t(b | bit) : uint16_t(b & ~bit);
}

void HandleWindowEvent(const SDL_WindowEvent& e) {
  switch (e.event) {
    case SDL_WINDOWEVENT_SIZE_CHANGED: UpdateView(); break;
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_RESTORED: display.needRedraw = true; break;
    case SDL_WINDOWEVENT_DISPLAY_CHANGED: UpdateFramePeriod(); break;
    case SDL_WINDOWEVENT_FOCUS_LOST: ForgetKeys(); break;
    case SDL_WINDOWEVENT_CLOSE: LeaveAsFromMenu();
    default: break;
  }
}

void HandleEvent(const SDL_Event& e) {
  switch (e.type) {
    case SDL_QUIT: LeaveAsFromMenu();
    case SDL_KEYDOWN: HandleKeyDown(e.key); break;
    case SDL_KEYUP: HandleKeyUp(e.key); break;
    case SDL_TEXTINPUT: HandleTextInput(e.text); break;
    case SDL_MOUSEMOTION: MovePointer(e.motion.x, e.motion.y); break;
    case SDL_MOUSEBUTTONDOWN: SetButton(e.button.button, true); break;
    case SDL_MOUSEBUTTONUP: SetButton(e.button.button, false); break;
    case SDL_WINDOWEVENT: HandleWindowEvent(e.window); break;
    case SDL_RENDER_TARGETS_RESET: display.needUpload = display.needRedraw = true; break;
    case SDL_RENDER_DEVICE_RESET: RecreateRenderer(); break;
    default: break;
  }
}

// Takes in the events (when pump is set), lets held keys repeat and shows
// a frame when one is due. True when anything came in.
bool Service(bool pump) {
  bool news = false;
  if (pump && VideoUp()) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
      HandleEvent(e);
      news = true;
    }
  }
  uint64_t nowMs = SDL_GetTicks64();
  int queued = TheMachine.keyboard.count;
  KeyboardRepeatTick(nowMs);
  if (TheMachine.keyboard.count != queued) news = true;
  AudioMaintain(nowMs);
  uint64_t now = NowUs();
  PresentIfDue(now);
  if (pump) lastServiceUs = now;
  return news;
}

// Sleeps until an event comes or untilUs, waking early for a due frame or a
// key's repeat. True when events are waiting.
bool Rest(uint64_t untilUs) {
  uint64_t now = NowUs();
  uint64_t until = untilUs;
  if (FramePending()) until = std::min(until, FrameDueUs());
  const KeyboardState& k = TheMachine.keyboard;
  if (k.held) {
    uint64_t nowMs = SDL_GetTicks64();
    until = std::min(until, k.nextRepeatAt <= nowMs ? now : now + (k.nextRepeatAt - nowMs) * 1000);
  }
  if (until <= now) return true;
  // A second at most, so that nothing can sleep for ever unseen.
  uint64_t waitUs = std::min<uint64_t>(until - now, 1000000);
  int ms = int((waitUs + 999) / 1000);
  if (!VideoUp()) {
    SDL_Delay(Uint32(ms));
    return false;
  }
  // With no event to fill in, SDL blocks on the display connection itself.
  return SDL_WaitEventTimeout(nullptr, ms) == 1;
}

void BusyPoll() {
  if (--busyCountdown > 0) return;
  uint64_t now = NowUs();
  uint64_t since = now - lastServiceUs;
  if (since < 1000) busyStride = std::min(busyStride * 2, 4096);
  else if (since > 3000) busyStride = std::max(busyStride / 2, 1);
  busyCountdown = busyStride;
  if (since >= 2000) Service(true);
}

}  // namespace

}  // namespace sdl

using namespace sdl;

void BackendPoll(PollKind kind) {
  if (kind == PollKind::Busy) {
    BusyPoll();
    return;
  }
  if (!Service(true)) {
    // A waiting program: rest about a millisecond since the last poll, or,
    // for a read, until input comes.
    bool events = Rest(kind == PollKind::Blocking ? Forever : lastPollEndUs + 1000);
    Service(events);
  }
  lastPollEndUs = NowUs();
}

uint64_t BackendClockMs() { return SDL_GetTicks64(); }

void BackendDelay(unsigned ms) {
  uint64_t deadline = NowUs() + uint64_t(ms) * 1000;
  bool events = true;
  for (;;) {
    Service(events);
    if (NowUs() >= deadline) break;
    events = Rest(deadline);
  }
  lastPollEndUs = NowUs();
}

void BackendWarpPointer(int x, int y) {
  if (!display.window) return;
  int wx, wy;
  ScreenToWindow(x, y, wx, wy);
  // Motion from before the warp must not undo it.
  SDL_PumpEvents();
  SDL_FlushEvent(SDL_MOUSEMOTION);
  warp = {true, wx, wy, x, y};
  SDL_WarpMouseInWindow(display.window.get(), wx, wy);
}
