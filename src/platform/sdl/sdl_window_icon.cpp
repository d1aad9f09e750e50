// The program's picture, the one the desktop entry and kalvero.exe show,
// given to the window manager (on X11 it becomes _NET_WM_ICON). Its pixels
// are taken out of data/kalvero.ico at build time.
#include "platform/sdl/sdl_window_icon.h"

#include <cstdint>

#include "platform/sdl/sdl_internal.h"

extern const int WindowIconSize;
extern const uint32_t WindowIconPixels[];

namespace sdl {

void SetWindowIcon(SDL_Window* window) {
  // SDL copies the pixels; the surface only lends them.
  SurfacePtr icon(SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(WindowIconPixels), WindowIconSize,
                                                     WindowIconSize, 32, WindowIconSize * 4,
                                                     SDL_PIXELFORMAT_ARGB8888));
  if (icon) SDL_SetWindowIcon(window, icon.get());
}

}  // namespace sdl
