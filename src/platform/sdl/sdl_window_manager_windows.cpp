// Windows itself makes a window full screen: SDL's request is always done.
#include "platform/sdl/sdl_window_manager.h"

namespace sdl {

bool WindowManagerDoesFullscreen(SDL_Window*) { return true; }

}  // namespace sdl
