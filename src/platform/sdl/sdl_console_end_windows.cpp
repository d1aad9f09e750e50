// The console on Windows. kalvero.exe is a window program, so a double-click
// opens no console window; its texts go to standard output when that is a
// file or a pipe (a script that started it reads them as bytes, as on
// Linux), else to the console of the program that started it, when there
// is one, else nowhere.
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <cstdlib>
#include <string>

#include "platform/backend.h"
#include "platform/sdl/sdl_internal.h"

namespace {

enum class Sink { NotYet, Bytes, Console, Nowhere };
Sink sink = Sink::NotYet;
HANDLE out = INVALID_HANDLE_VALUE;

bool IsConsole(HANDLE h) {
  DWORD mode;
  return GetConsoleMode(h, &mode) != 0;
}

void FindSink() {
  HANDLE h = GetStdHandle(STD_OUTPUT_HANDLE);
  if (h && h != INVALID_HANDLE_VALUE && GetFileType(h) != FILE_TYPE_UNKNOWN) {
    out = h;
    sink = IsConsole(h) ? Sink::Console : Sink::Bytes;
    return;
  }
  // Started from a command prompt: its console, which a window program is
  // not given by itself.
  if (AttachConsole(ATTACH_PARENT_PROCESS)) {
    HANDLE c = CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                           OPEN_EXISTING, 0, nullptr);
    if (c != INVALID_HANDLE_VALUE) {
      out = c;
      sink = Sink::Console;
      return;
    }
  }
  sink = Sink::Nowhere;
}

void WriteBytes(const char* data, size_t size) {
  while (size > 0) {
    DWORD done = 0;
    if (!WriteFile(out, data, DWORD(size), &done, nullptr) || done == 0) return;
    data += done;
    size -= done;
  }
}

// A console shows UTF-16 whatever its code page.
void WriteConsoleText(std::string_view utf8) {
  if (utf8.empty()) return;
  int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), int(utf8.size()), nullptr, 0);
  if (n <= 0) return;
  std::wstring text(size_t(n), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), int(utf8.size()), text.data(), n);
  const wchar_t* p = text.data();
  DWORD left = DWORD(n);
  while (left > 0) {
    DWORD done = 0;
    if (!WriteConsoleW(out, p, left, &done, nullptr) || done == 0) return;
    p += done;
    left -= done;
  }
}

}  // namespace

void BackendConsoleWrite(std::string_view utf8) {
  if (sink == Sink::NotYet) FindSink();
  switch (sink) {
    case Sink::Bytes: WriteBytes(utf8.data(), utf8.size()); break;
    case Sink::Console: WriteConsoleText(utf8); break;
    default: break;
  }
}

void BackendEnd(int exitCode) {
  sdl::AudioShutdown();
  sdl::CloseWindow();
  SDL_Quit();
  std::exit(exitCode);
}
