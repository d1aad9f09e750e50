// BackendPoll and BackendDelay: SDL's events taken in, and the window's
// policy in one place (close, focus loss, resize, Alt+Enter and F11, the
// pictures saved at PrtSc and Ctrl+S, sdl_keys.cpp, and the title that
// says so put back), so that no mode can forget it.
#include <algorithm>

#include "platform/machine/backend.h"
#include "platform/machine/button_latch.h"
#include "platform/machine/poll_grant.h"
#include "platform/sdl/sdl_internal.h"

namespace sdl {

namespace {

uint64_t lastServiceUs = 0;  // when SDL's events were last taken in
// SDL keeps some of its work on events for a later pump (on X11 a change
// of focus waits 200 ms): after input, SDL is pumped once more this long
// after, and then waits only for the next input.
constexpr uint64_t SettleAfterInputUs = 250000;
uint64_t settleAtUs = 0;

// The motion a warp makes comes back as an event: it must land on the
// pixel warped to, whatever the mapping's rounding.
struct Warp {
  bool pending = false;
  int wx = 0, wy = 0, sx = 0, sy = 0;
} warp;

void MovePointer(int wx, int wy) {
  if (warp.pending && wx == warp.wx && wy == warp.wy) {
    PointerMoved(warp.sx, warp.sy);
    warp.pending = false;
    return;
  }
  int x, y;
  WindowToScreen(wx, wy, x, y);
  PointerMoved(x, y);
}

void SetButton(uint8_t button, bool pressed) {
  uint16_t bit = button == SDL_BUTTON_LEFT ? 1 : button == SDL_BUTTON_RIGHT ? 2 : 0;
  if (bit) LatchButton(bit, pressed, NowUs());
}

void HandleWindowEvent(const SDL_WindowEvent& e) {
  switch (e.event) {
    case SDL_WINDOWEVENT_SIZE_CHANGED:
      UpdateView();
      if (SDL_GetTicks64() < output.keepPointerUntilMs && SDL_GetMouseFocus() == output.window.get())
        BackendWarpPointer(TheMachine.pointer.x, TheMachine.pointer.y);
      break;
    case SDL_WINDOWEVENT_EXPOSED: output.needRedraw = true; break;
    case SDL_WINDOWEVENT_MINIMIZED:
    case SDL_WINDOWEVENT_HIDDEN: HostHidden(true); break;
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_MAXIMIZED:
    case SDL_WINDOWEVENT_SHOWN:
      HostHidden(false);
      output.needRedraw = true;
      break;
    case SDL_WINDOWEVENT_DISPLAY_CHANGED: UpdateFramePeriod(); break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
      // The releases will go to another window.
      ForgetKeys();
      InputFocusLost(NowUs());
      break;
    case SDL_WINDOWEVENT_CLOSE: EndAtHostsRequest();
    default: break;
  }
}

void HandleEvent(const SDL_Event& e) {
  switch (e.type) {
    case SDL_QUIT: EndAtHostsRequest();
    case SDL_KEYDOWN: HandleKeyDown(e.key); break;
    case SDL_KEYUP: HandleKeyUp(e.key); break;
    case SDL_TEXTINPUT: HandleTextInput(e.text); break;
    case SDL_MOUSEMOTION: MovePointer(e.motion.x, e.motion.y); break;
    case SDL_MOUSEBUTTONDOWN: SetButton(e.button.button, true); break;
    case SDL_MOUSEBUTTONUP: SetButton(e.button.button, false); break;
    case SDL_WINDOWEVENT: HandleWindowEvent(e.window); break;
    case SDL_RENDER_TARGETS_RESET: output.screen.whole = output.needRedraw = true; break;
    case SDL_RENDER_DEVICE_RESET: RecreateRenderer(); break;
    default: break;
  }
}

// Takes in SDL's events. True when any came.
bool Drain() {
  bool inputCame = false;
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    HandleEvent(e);
    inputCame = true;
  }
  uint64_t now = NowUs();
  NotePumped(now);
  // Handling may have talked to the display (a fullscreen switch, say).
  if (inputCame) {
    NoteDisplayTalk();
    settleAtUs = now + SettleAfterInputUs;
  }
  lastServiceUs = now;
  return inputCame;
}

// Lets held keys repeat and shows a frame when one is due. True when a
// repeat was queued.
bool Tick() {
  uint64_t nowMs = SDL_GetTicks64();
  bool repeated = KeyboardRepeatTick(nowMs);
  AudioMaintain(nowMs);
  PutTitleBackIfDue(nowMs);
  PresentIfDue(NowUs());
  return repeated;
}

// When a rest must end: at untilUs, for a due frame, a key's repeat, the
// speaker's close, the title put back or SDL's pump after input.
uint64_t WakeAt(uint64_t untilUs, uint64_t now) {
  uint64_t wake = untilUs;
  if (FramePending()) wake = std::min(wake, FrameDueUs());
  if (settleAtUs) wake = std::min(wake, std::max(now, settleAtUs));
  uint64_t nowMs = SDL_GetTicks64();
  auto wakeAtMs = [&](uint64_t ms) { wake = std::min(wake, ms <= nowMs ? now : now + (ms - nowMs) * 1000); };
  const KeyboardState& k = TheMachine.keyboard;
  if (k.held) wakeAtMs(k.nextRepeatAt);
  if (uint64_t closeAt = AudioCloseDueMs()) wakeAtMs(closeAt);
  if (uint64_t titleAt = TitleBackDueMs()) wakeAtMs(titleAt);
  return wake;
}

// Rests until input comes or a wake-up is due, then takes in what came.
// True when any input came.
bool Pump(uint64_t restUntilUs) {
  uint64_t now = NowUs();
  if (settleAtUs && now >= settleAtUs) {
    settleAtUs = 0;
    NoteDisplayTalk();
  }
  uint64_t wake = WakeAt(restUntilUs, now);
  uint64_t timeout = wake == UntilInput ? UntilInput : wake > now ? wake - now : 0;
  bool inputCame = false;
  if (VideoUp()) {
    if (InputMayWait(now, timeout)) inputCame = Drain();
  } else if (timeout > 0) {
    // Without a window no input comes; a second at a time, should the
    // program wait for some.
    SDL_Delay(Uint32(std::min<uint64_t>(timeout, 1000000) + 999) / 1000);
  }
  return Tick() || inputCame;
}

// In work the user watches, SDL's events are taken in every 2 ms or so.
void PumpBusy(uint64_t nowUs) {
  if (nowUs - lastServiceUs < 2000) return;
  if (VideoUp()) Drain();
  else lastServiceUs = nowUs;
  Tick();
}

constexpr EventPolls Polls{NowUs, Pump, PumpBusy, 4096};

}  // namespace

}  // namespace sdl

using namespace sdl;

void BackendPoll(PollKind kind) { ServeEventPoll(kind, Polls); }

uint64_t BackendClockMs() { return SDL_GetTicks64(); }

void BackendDelay(unsigned ms) {
  uint64_t deadline = NowUs() + uint64_t(ms) * 1000;
  do Pump(deadline);
  while (NowUs() < deadline);
  NoteDelayEnded(NowUs());
}

void BackendWarpPointer(int x, int y) {
  if (!output.window) return;
  int wx, wy;
  ScreenToWindow(x, y, wx, wy);
  // Motion from before the warp must not undo it.
  SDL_PumpEvents();
  SDL_FlushEvent(SDL_MOUSEMOTION);
  warp = {true, wx, wy, x, y};
  SDL_WarpMouseInWindow(output.window.get(), wx, wy);
  NoteDisplayTalk();
}
