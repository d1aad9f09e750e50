// Xlib ends the process when it loses its display, with exit(): the
// program's own records are then destroyed, and SDL's window with them,
// whose destruction waits for an answer from the display that is gone, at
// full speed, for ever. The program ends with _exit() instead, nothing
// destroyed. Xlib is reached through SDL's loader, as SDL reaches it.
#include <SDL_syswm.h>
#include <unistd.h>

#include "platform/sdl/sdl_display_lost.h"

namespace sdl {

namespace {

int DisplayLost(Display*) {
  static const char message[] = "kalvero: the connection to the display was lost\n";
  ssize_t written = write(2, message, sizeof message - 1);
  (void)written;
  _exit(1);
}

}  // namespace

void EndWhenDisplayIsLost(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
  using SetHandlerFn = XIOErrorHandler (*)(XIOErrorHandler);
  void* xlib = SDL_LoadObject("libX11.so.6");
  auto setHandler = xlib ? reinterpret_cast<SetHandlerFn>(SDL_LoadFunction(xlib, "XSetIOErrorHandler")) : nullptr;
  if (setHandler) setHandler(DisplayLost);
}

}  // namespace sdl
