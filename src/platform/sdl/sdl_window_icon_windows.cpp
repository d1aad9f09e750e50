// On Windows the window has kalvero.exe's own icon, in all its sizes: SDL's
// window class takes the first icon among the exe's resources.
#include "platform/sdl/sdl_window_icon.h"

namespace sdl {

void SetWindowIcon(SDL_Window*) {}

}  // namespace sdl
