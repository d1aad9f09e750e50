// The desktop's files on Windows: a file read whole, a new file written,
// and the user's Pictures known folder; paths are UTF-8 here and UTF-16
// to Windows, so that any name works whatever the code page.
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#include <fcntl.h>
#include <io.h>
#include <knownfolders.h>
#include <shlobj.h>
#include <sys/stat.h>

#include <cerrno>
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "platform/sdl/sdl_internal.h"

namespace {

std::string Why() { return std::strerror(errno); }

// The length is passed explicitly, so n counts no terminator: "a.bmp" gives 5, and the wstring
// supplies its own null for c_str(). An empty path gives n = 0 and an empty result.
std::wstring Wide(const std::string& utf8) {
  int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), int(utf8.size()), nullptr, 0);
  std::wstring wide(size_t(n), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), int(utf8.size()), wide.data(), n);
  return wide;
}

// With -1 as the length, n includes the terminating null: "C:\Pics" gives 8, and pop_back() drops
// the null again. So n is 1 for empty text and 0 on failure, both returned as empty.
std::string Utf8(const wchar_t* text) {
  int n = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
  if (n <= 1) return {};
  std::string utf8(size_t(n), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text, -1, utf8.data(), n, nullptr, nullptr);
  utf8.pop_back();
  return utf8;
}

}  // namespace

bool sdl::ReadWholeFile(const std::string& path, size_t limit, std::vector<uint8_t>& bytes, std::string& why) {
  // Without _O_BINARY the runtime would turn CR LF into LF and take Ctrl+Z as the file's end.
  const int fd = _wopen(Wide(path).c_str(), _O_RDONLY | _O_BINARY);
  if (fd < 0) return why = Why(), false;
  bytes.clear();
  uint8_t buffer[65536];
  for (;;) {
    const int n = _read(fd, buffer, sizeof buffer);
    if (n < 0) {
      why = Why();
      _close(fd);
      return false;
    }
    if (n == 0) break;
    bytes.insert(bytes.end(), buffer, buffer + n);
    // A file past the limit still returns true; the caller tells by bytes.size() > limit.
    if (bytes.size() > limit) break;
  }
  _close(fd);
  return true;
}

sdl::NewFile sdl::WriteNewFile(const std::string& path, const std::vector<uint8_t>& bytes) {
  const std::wstring wide = Wide(path);
  const int fd = _wopen(wide.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY, _S_IREAD | _S_IWRITE);
  if (fd < 0) return errno == EEXIST ? NewFile{NewFile::Exists, {}} : NewFile{NewFile::Failed, Why()};
  std::string why;
  for (size_t at = 0; at < bytes.size() && why.empty();) {
    // _write returns an int, so each call gets at most 1 MiB; 2.5 MiB takes at least three.
    const int n = _write(fd, bytes.data() + at, unsigned(std::min<size_t>(bytes.size() - at, 1 << 20)));
    if (n < 0) why = Why();
    else at += size_t(n);
  }
  if (_close(fd) != 0 && why.empty()) why = Why();
  if (why.empty()) return {NewFile::Written, {}};
  // Only after _close: Windows won't delete a file the runtime holds open.
  RemoveFile(path);
  return {NewFile::Failed, why};
}

void sdl::RemoveFile(const std::string& path) { _wunlink(Wide(path).c_str()); }

std::string sdl::PicturesFolder() {
  PWSTR path = nullptr;
  std::string folder;
  if (SUCCEEDED(SHGetKnownFolderPath(FOLDERID_Pictures, 0, nullptr, &path))) folder = Utf8(path);
  // Needed whether or not the call succeeded; null is accepted.
  CoTaskMemFree(path);
  return folder;
}

char sdl::PathSeparator() { return '\\'; }
