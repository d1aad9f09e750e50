// What the desktop's window manager does for the window; apart from the
// rest of the backend because the X11 headers clash with the machine's
// names.
#pragma once
#include <SDL.h>

namespace sdl {

// False where no window manager answers a request for full screen: on X11
// with none running, SDL's full screen would only believe itself done.
bool WindowManagerDoesFullscreen(SDL_Window* window);

}  // namespace sdl
