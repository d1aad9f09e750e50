// What the desktop's window manager does for the window; apart from the
// rest of the backend because the X11 headers define names the machine uses
// too (KeyCode, and None as a macro).
#pragma once
#include <SDL.h>

#include <string>

namespace sdl {

// False where no window manager answers a request for full screen: on X11
// with none running, SDL's full screen would only believe itself done.
bool WindowManagerDoesFullscreen(SDL_Window* window);

// Shows a title of any text (the word that the pictures were saved, in
// Russian); where the host's window system keeps an ASCII name beside it
// (X11's WM_NAME), that is ascii.
void ShowWindowTitle(SDL_Window* window, const char* ascii, const std::string& utf8);

}  // namespace sdl
