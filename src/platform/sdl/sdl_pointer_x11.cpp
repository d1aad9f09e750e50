// Whether the Linux desktop has a pointing device at all.
#include "platform/sdl/sdl_internal.h"

namespace sdl {

// An X server always has its core pointer; with no display there is no
// video, and so no mouse, already.
bool SystemHasPointer() { return true; }

}  // namespace sdl
