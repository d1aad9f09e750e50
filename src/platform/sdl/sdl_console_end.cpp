// The console on standard output, messages on standard error, and the end,
// on every host but Windows (sdl_console_end_windows.cpp).
#include <cstdio>
#include <cstdlib>

#include "platform/machine/backend.h"
#include "platform/sdl/sdl_internal.h"

namespace {

void Write(std::FILE* stream, std::string_view utf8) {
  std::fwrite(utf8.data(), 1, utf8.size(), stream);
  std::fflush(stream);
}

}  // namespace

void sdl::WriteOutput(std::string_view utf8) { Write(stdout, utf8); }

void sdl::WriteError(std::string_view utf8) { Write(stderr, utf8); }

void BackendConsoleWrite(std::string_view utf8) { sdl::WriteOutput(utf8); }

void BackendEnd(int exitCode) {
  std::fflush(stdout);
  sdl::AudioShutdown();
  sdl::CloseWindow();
  SDL_Quit();
  std::exit(exitCode);
}
