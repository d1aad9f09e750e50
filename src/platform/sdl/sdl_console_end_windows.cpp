// The console on Windows. kalvero.exe is a window program, so a double-click
// opens no console window; its texts go to standard output when that is a
// file or a pipe (a script that started it reads them as bytes, as on
// Linux), else to the console of the program that started it, when there
// is one. Else no one can read them: a program that ends before its window
// opens (no mouse, no graphics) then shows them in a message box, so that a
// double-click that starts nothing says why.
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
std::string unread;  // written with nowhere to go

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

std::wstring Utf16(std::string_view utf8) {
  if (utf8.empty()) return {};
  int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), int(utf8.size()), nullptr, 0);
  if (n <= 0) return {};
  std::wstring text(size_t(n), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), int(utf8.size()), text.data(), n);
  return text;
}

// A console shows UTF-16 whatever its code page.
void WriteConsoleText(std::string_view utf8) {
  std::wstring text = Utf16(utf8);
  DWORD n = DWORD(text.size());
  const wchar_t* p = text.data();
  DWORD left = n;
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
    case Sink::Nowhere: unread += utf8; break;
    case Sink::NotYet: break;
  }
}

void BackendEnd(int exitCode) {
  sdl::AudioShutdown();
  sdl::CloseWindow();
  // Only a program that never opened its window explains itself in a box:
  // the texts of one that did (Alt-X's position, written once the window
  // has closed) go nowhere.
  size_t from = unread.find_first_not_of("\r\n");
  if (!sdl::display.windowOpened && from != std::string::npos) {
    size_t to = unread.find_last_not_of("\r\n");
    std::wstring text = Utf16(std::string_view(unread).substr(from, to + 1 - from));
    MessageBoxW(nullptr, text.c_str(), L"KALVERO", MB_OK | MB_ICONWARNING | MB_SETFOREGROUND);
  }
  SDL_Quit();
  std::exit(exitCode);
}
