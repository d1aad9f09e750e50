// Asks the X server whether a window manager that knows full screen is
// running: one lists _NET_WM_STATE_FULLSCREEN in the root window's
// _NET_SUPPORTED. Xlib is reached through SDL's loader, as SDL reaches it.
#include "platform/sdl/sdl_window_manager.h"

#include <SDL_syswm.h>
#include <X11/Xatom.h>

#include <cstring>

namespace sdl {

namespace {

struct Xlib {
  void* library = nullptr;
  bool tried = false;
  decltype(&XInternAtom) internAtom = nullptr;
  decltype(&XGetWindowProperty) getProperty = nullptr;
  decltype(&XFree) free = nullptr;
  decltype(&XChangeProperty) changeProperty = nullptr;
  decltype(&XFlush) flush = nullptr;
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
      xlib.changeProperty =
          reinterpret_cast<decltype(&XChangeProperty)>(SDL_LoadFunction(xlib.library, "XChangeProperty"));
      xlib.flush = reinterpret_cast<decltype(&XFlush)>(SDL_LoadFunction(xlib.library, "XFlush"));
    }
  }
  return xlib.internAtom && xlib.getProperty && xlib.free && xlib.changeProperty && xlib.flush;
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

// SDL writes a title in the locale's characters, which a program that sets
// no locale has only in ASCII: the window keeps its ASCII name in WM_NAME,
// and the title every window manager of today shows, _NET_WM_NAME, is
// written here in UTF-8.
void ShowWindowTitle(SDL_Window* window, const char* ascii, const std::string& utf8) {
  SDL_SetWindowTitle(window, ascii);
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11 || !LoadXlib()) return;
  ::Display* d = info.info.x11.display;
  Atom name = xlib.internAtom(d, "_NET_WM_NAME", False), utf8String = xlib.internAtom(d, "UTF8_STRING", False);
  xlib.changeProperty(d, info.info.x11.window, name, utf8String, 8, PropModeReplace,
                      reinterpret_cast<const unsigned char*>(utf8.data()), int(utf8.size()));
  xlib.flush(d);
}

}  // namespace sdl
