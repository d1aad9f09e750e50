// Windows ends a program whose session ends through its window's messages,
// which the event pump turns into the host's end.
#include "platform/sdl/sdl_display_lost.h"

namespace sdl {

void EndWhenDisplayIsLost(SDL_Window*) {}

}  // namespace sdl
