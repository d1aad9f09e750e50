// Resting until input comes. SDL's own wait takes in events several times
// over for each rest, and a waiting program rests a thousand times a
// second; on X11 the rest is a wait on the display connection, and SDL is
// asked for events only when something may have come.
#include <poll.h>

#include <SDL_syswm.h>

#include <cerrno>
#include <ctime>

#include "platform/sdl/sdl_wait.h"

namespace sdl {

namespace {

// Other calls that talk to the display (a present, a warp, a cursor) may
// leave events read in but not yet taken by SDL: those must be pumped.
constexpr uint64_t PumpAtLeastEveryUs = 20000;

int connection = -1;  // the X display connection, when there is one
bool mustPump = true;
uint64_t lastPumpUs = 0;

}  // namespace

void AttachDisplayWait(SDL_Window* window) {
  connection = -1;
  mustPump = true;
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!window || !SDL_GetWindowWMInfo(window, &info)) return;
  if (info.subsystem == SDL_SYSWM_X11 && info.info.x11.display) connection = ConnectionNumber(info.info.x11.display);
}

void DetachDisplayWait() { connection = -1; }

void NoteDisplayTalk() { mustPump = true; }

void NotePumped(uint64_t nowUs) {
  mustPump = false;
  lastPumpUs = nowUs;
}

bool InputMayWait(uint64_t nowUs, uint64_t timeoutUs) {
  if (connection < 0) {
    if (timeoutUs == 0) return true;
    int ms = int((timeoutUs + 999) / 1000);
    // With no event to fill in, SDL blocks on the display itself.
    return SDL_WaitEventTimeout(nullptr, ms) == 1;
  }
  if (mustPump || nowUs - lastPumpUs >= PumpAtLeastEveryUs || SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT))
    return true;
  // Whatever SDL left pending is also due within the pump interval.
  if (timeoutUs > PumpAtLeastEveryUs) timeoutUs = PumpAtLeastEveryUs;
  pollfd fd{connection, POLLIN, 0};
  timespec ts{time_t(timeoutUs / 1000000), long(timeoutUs % 1000000) * 1000};
  int ready = ppoll(&fd, 1, &ts, nullptr);
  if (ready < 0 && errno != EINTR) connection = -1;  // SDL's wait from now on
  // A signal may have brought a quit event.
  return ready != 0;
}

}  // namespace sdl
