// The command line's arguments on every host but Windows
// (sdl_arguments_windows.cpp): as the system gives them, in UTF-8 where
// the user's locale is, as Linux's are.
#include <string>
#include <vector>

#include "platform/sdl/sdl_internal.h"

std::vector<std::string> sdl::Arguments(int argc, char** argv) {
  return std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc);
}
