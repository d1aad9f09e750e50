// The display's end: where the desktop's display server goes away under
// the program (a session ended, its server killed), the program ends at
// once with exit code 1, as when its window is closed, without a word to
// the display it no longer has. Apart from the rest of the backend because
// the X11 headers define names the machine uses too.
#pragma once
#include <SDL.h>

namespace sdl {

// Once the window is open on its display.
void EndWhenDisplayIsLost(SDL_Window* window);

}  // namespace sdl
