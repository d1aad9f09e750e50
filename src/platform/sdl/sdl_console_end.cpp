#include <cstdio>
#include <cstdlib>

#include "platform/machine/backend.h"
#include "platform/sdl/sdl_internal.h"

void BackendConsoleWrite(std::string_view utf8) {
  std::fwrite(utf8.data(), 1, utf8.size(), stdout);
  std::fflush(stdout);
}

void BackendEnd(int exitCode) {
  std::fflush(stdout);
  sdl::AudioShutdown();
  sdl::CloseWindow();
  SDL_Quit();
  std::exit(exitCode);
}
