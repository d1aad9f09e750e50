// The console on Windows. kalvero.exe is a window program, so a double-click
// opens no console window; its texts go to standard output (its messages
// about the command line to standard error) when that is a file or a pipe
// (a script that started it reads them as bytes, as on Linux), else to the
// console of the program that started it, when there is one. Else no one can read them: a program that ends before its window
// opens (no mouse, no graphics, a wrong option in a shortcut) then shows
// them in a message box, so that a double-click that starts nothing says why.
// A write that fails says why on the error stream (sdl_output.cpp).
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/machine/backend.h"
#include "platform/sdl/sdl_internal.h"

namespace {

enum class SinkKind { NotYet, Bytes, Console, Nowhere };
struct Sink {
  DWORD stdHandle;
  SinkKind kind = SinkKind::NotYet;
  HANDLE handle = INVALID_HANDLE_VALUE;
};
Sink outputSink{STD_OUTPUT_HANDLE}, errorSink{STD_ERROR_HANDLE};
std::string unread;  // written with nowhere to go

bool IsConsole(HANDLE h) {
  DWORD mode;
  return GetConsoleMode(h, &mode) != 0;
}

// The console of the command prompt that started the program, which a
// window program is not given by itself; opened once for both streams.
HANDLE ParentConsole() {
  static HANDLE console = [] {
    if (!AttachConsole(ATTACH_PARENT_PROCESS)) return INVALID_HANDLE_VALUE;
    return CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                       OPEN_EXISTING, 0, nullptr);
  }();
  return console;
}

void FindSink(Sink& sink) {
  HANDLE h = GetStdHandle(sink.stdHandle);
  if (h && h != INVALID_HANDLE_VALUE && GetFileType(h) != FILE_TYPE_UNKNOWN) {
    sink.handle = h;
    sink.kind = IsConsole(h) ? SinkKind::Console : SinkKind::Bytes;
    return;
  }
  sink.handle = ParentConsole();
  sink.kind = sink.handle != INVALID_HANDLE_VALUE ? SinkKind::Console : SinkKind::Nowhere;
}

bool WriteBytes(HANDLE out, const char* data, size_t size) {
  while (size > 0) {
    DWORD done = 0;
    if (!WriteFile(out, data, DWORD(size), &done, nullptr) || done == 0) return false;
    data += done;
    size -= done;
  }
  return true;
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
bool WriteConsoleText(HANDLE out, std::string_view utf8) {
  std::wstring text = Utf16(utf8);
  const wchar_t* p = text.data();
  DWORD left = DWORD(text.size());
  while (left > 0) {
    DWORD done = 0;
    if (!WriteConsoleW(out, p, left, &done, nullptr) || done == 0) return false;
    p += done;
    left -= done;
  }
  return true;
}

// False when the text could not be written where it goes; text with
// nowhere to go is kept for the message box, which is no failure.
bool Write(Sink& sink, std::string_view utf8) {
  if (sink.kind == SinkKind::NotYet) FindSink(sink);
  switch (sink.kind) {
    case SinkKind::Bytes: return WriteBytes(sink.handle, utf8.data(), utf8.size());
    case SinkKind::Console: return WriteConsoleText(sink.handle, utf8);
    case SinkKind::Nowhere: unread += utf8; return true;
    case SinkKind::NotYet: break;
  }
  return true;
}

// Why a write failed, in the words the Linux build's C library uses.
int ErrnoOf(DWORD error) {
  switch (error) {
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL: return ENOSPC;
    case ERROR_BROKEN_PIPE:
    case ERROR_NO_DATA:
    case ERROR_PIPE_NOT_CONNECTED: return EPIPE;
    case ERROR_INVALID_HANDLE: return EBADF;
    default: return EIO;
  }
}

}  // namespace

void sdl::WriteError(std::string_view utf8) { Write(errorSink, utf8); }

std::string sdl::WriteOutputChecked(std::string_view utf8) {
  SetLastError(ERROR_SUCCESS);
  if (Write(outputSink, utf8)) return {};
  return std::strerror(ErrnoOf(GetLastError()));
}

void BackendConsoleWrite(std::string_view utf8) { sdl::WriteOutput(utf8); }

void BackendEnd(int exitCode) {
  sdl::AudioShutdown();
  sdl::CloseWindow();
  // Only a program that never opened its window explains itself in a box:
  // the texts of one that did (Alt-X's position, written once the window
  // has closed) go nowhere.
  size_t from = unread.find_first_not_of("\r\n");
  if (!sdl::output.windowOpened && from != std::string::npos) {
    size_t to = unread.find_last_not_of("\r\n");
    std::wstring text = Utf16(std::string_view(unread).substr(from, to + 1 - from));
    MessageBoxW(nullptr, text.c_str(), L"KALVERO", MB_OK | MB_ICONWARNING | MB_SETFOREGROUND);
  }
  SDL_Quit();
  std::exit(exitCode);
}
