// Windows itself makes a window full screen: SDL's request is always done.
#include "platform/sdl/sdl_window_manager.h"

namespace sdl {

bool WindowManagerDoesFullscreen(SDL_Window*) { return true; }

// Windows takes titles in UTF-16, whatever the locale.
void ShowWindowTitle(SDL_Window* window, const char*, const std::string& utf8) {
  SDL_SetWindowTitle(window, utf8.c_str());
}

}  // namespace sdl
