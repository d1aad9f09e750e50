// The console on standard output, messages on standard error, and the end,
// on every host but Windows (sdl_console_end_windows.cpp).
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/machine/backend.h"
#include "platform/sdl/sdl_internal.h"

void sdl::WriteError(std::string_view utf8) {
  std::fwrite(utf8.data(), 1, utf8.size(), stderr);
  std::fflush(stderr);
}

std::string sdl::WriteOutputChecked(std::string_view utf8) {
  errno = 0;
  bool written = std::fwrite(utf8.data(), 1, utf8.size(), stdout) == utf8.size();
  if (std::fflush(stdout) == 0 && written) return {};
  return std::strerror(errno != 0 ? errno : EIO);
}

void BackendConsoleWrite(std::string_view utf8) { sdl::WriteOutput(utf8); }

void BackendEnd(int exitCode) {
  std::fflush(stdout);
  sdl::AudioShutdown();
  sdl::CloseWindow();
  SDL_Quit();
  std::exit(exitCode);
}
