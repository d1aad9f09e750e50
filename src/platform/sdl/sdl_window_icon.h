// The window's own icon, for the task bar and the window switcher.
#pragma once
#include <SDL.h>

namespace sdl {

void SetWindowIcon(SDL_Window* window);

}  // namespace sdl
