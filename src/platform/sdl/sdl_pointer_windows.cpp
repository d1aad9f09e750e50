// Whether the Windows machine has a pointing device at all.
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include "platform/sdl/sdl_internal.h"

namespace sdl {

// Whether Windows reports a mouse attached.
bool SystemHasPointer() { return GetSystemMetrics(SM_MOUSEPRESENT) != 0; }

}  // namespace sdl
