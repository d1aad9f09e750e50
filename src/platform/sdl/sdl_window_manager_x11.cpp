// Asks the X server whether a window manager that knows full screen is
// running: one lists _NET_WM_STATE_FULLSCREEN in the root window's
// _NET_SUPPORTED. Xlib is reached through SDL's loader, as SDL reaches it.
#include "platform/sdl/sdl_window_manager.h"

#include <SDL_syswm.h>
#include <X11/Xatom.h>

namespace sdl {

namespace {

struct Xlib {
  void* library = nullptr;
  bool tried = false;
  decltype(&XInternAtom) internAtom = nullptr;
  decltype(&XGetWindowProperty) getProperty = nullptr;
  decltype(&XFree) free = nullptr;
} xlib;

bool LoadXlib() {
  if (!xlib.tried) {
    xlib.tried = true;
    xlib.library = SDL_LoadObject("libX11.so.6");
    if (xlib.library) {
      xlib.internAtom = reinterpret_cast<decltype(&XInternAtom)>(SDL_LoadFunction(xlib.library, "XInternAtom"));
      xlib.getProperty =
          reinterpret_cast<decltype(&XGetWindowProperty)>(SDL_LoadFunction(xlib.library, "XGetWindowProperty"));
      xlib.free = reinterpret_cast<decltype(&XFree)>(SDL_LoadFunction(xlib.library, "XFree"));
    }
  }
  return xlib.internAtom && xlib.getProperty && xlib.free;
}

}  // namespace

bool WindowManagerDoesFullscreen(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return true;
  // Not knowing, leave it to SDL.
  if (!LoadXlib()) return true;
  ::Display* d = info.info.x11.display;
  Atom supported = xlib.internAtom(d, "_NET_SUPPORTED", True);
  Atom fullscreen = xlib.internAtom(d, "_NET_WM_STATE_FULLSCREEN", True);
  if (supported == None || fullscreen == None) return false;
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  if (xlib.getProperty(d, DefaultRootWindow(d), supported, 0, 1 << 16, False, XA_ATOM, &type, &format, &count,
                       &after, &data) != Success)
    return false;
  bool found = false;
  if (data && type == XA_ATOM && format == 32) {
    const auto* atoms = reinterpret_cast<const Atom*>(data);
    for (unsigned long i = 0; i < count && !found; ++i) found = atoms[i] == fullscreen;
  }
  if (data) xlib.free(data);
  return found;
}

}  // namespace sdl
