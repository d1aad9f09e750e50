// The command line's arguments on Windows, read from the wide command line
// and given in UTF-8, so that every Windows takes and refuses them as Linux
// does. The C runtime's argv is in the ANSI code page, which loses what
// that page lacks (Cyrillic on a Western system becomes "?") and takes
// full-width digits for ASCII ones; the manifest's UTF-8 code page would
// cure that only from Windows 10 1903 on.
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#include <shellapi.h>

#include <string>
#include <vector>

#include "platform/sdl/sdl_internal.h"

namespace {

std::string Utf8(const wchar_t* text) {
  int n = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
  if (n <= 1) return {};
  std::string utf8(size_t(n), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text, -1, utf8.data(), n, nullptr, nullptr);
  utf8.pop_back();  // the terminating NUL
  return utf8;
}

}  // namespace

std::vector<std::string> sdl::Arguments(int, char**) {
  std::vector<std::string> arguments;
  int n = 0;
  wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &n);
  if (!wide) return arguments;
  for (int i = 1; i < n; ++i) arguments.push_back(Utf8(wide[i]));
  LocalFree(wide);
  return arguments;
}
