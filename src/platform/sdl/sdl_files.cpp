// The desktop's files on every host but Windows (sdl_files_windows.cpp):
// a file read whole, a new file written, and the user's pictures folder as
// the XDG user directories name it. Paths are UTF-8, as Linux's are.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "platform/sdl/sdl_internal.h"

namespace {

std::string Why() { return std::strerror(errno); }

// The value of XDG_PICTURES_DIR in a line of user-dirs.dirs, which is
// written for a shell: "$HOME/..." or an absolute path in double quotes,
// with \ before a quote, a backslash, $ or `. Empty where the line sets
// something else or cannot be read so.
std::string PicturesLine(const std::string& line, const std::string& home) {
  size_t at = line.find_first_not_of(" \t");
  static const std::string Name = "XDG_PICTURES_DIR=\"";
  if (at == std::string::npos || line.compare(at, Name.size(), Name) != 0) return {};
  std::string value;
  for (at += Name.size(); at < line.size() && line[at] != '"'; ++at) {
    if (line[at] == '\\' && at + 1 < line.size()) ++at;
    value += line[at];
  }
  if (at == line.size()) return {};
  if (value.rfind("$HOME", 0) == 0 && (value.size() == 5 || value[5] == '/')) return home + value.substr(5);
  return value[0] == '/' ? value : std::string();
}

}  // namespace

bool sdl::ReadWholeFile(const std::string& path, size_t limit, std::vector<uint8_t>& bytes, std::string& why) {
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return why = Why(), false;
  bytes.clear();
  uint8_t buffer[65536];
  for (;;) {
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      why = Why();
      close(fd);
      return false;
    }
    if (n == 0) break;
    bytes.insert(bytes.end(), buffer, buffer + n);
    // One byte past the limit says the file is larger.
    if (bytes.size() > limit) break;
  }
  close(fd);
  return true;
}

sdl::NewFile sdl::WriteNewFile(const std::string& path, const std::vector<uint8_t>& bytes) {
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0) return errno == EEXIST ? NewFile{NewFile::Exists, {}} : NewFile{NewFile::Failed, Why()};
  std::string why;
  for (size_t at = 0; at < bytes.size() && why.empty();) {
    const ssize_t n = write(fd, bytes.data() + at, bytes.size() - at);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) why = Why();
    else at += size_t(n);
  }
  if (close(fd) != 0 && why.empty()) why = Why();
  if (why.empty()) return {NewFile::Written, {}};
  RemoveFile(path);  // no half a picture left behind
  return {NewFile::Failed, why};
}

void sdl::RemoveFile(const std::string& path) { unlink(path.c_str()); }

std::string sdl::PicturesFolder() {
  const char* homeVar = std::getenv("HOME");
  const std::string home = homeVar ? homeVar : "";
  const char* config = std::getenv("XDG_CONFIG_HOME");
  const std::string dirs = (config && config[0] == '/' ? std::string(config) : home + "/.config") + "/user-dirs.dirs";
  // As xdg-user-dir reads it: the last line that sets it wins, and without
  // one the folder is the home folder.
  std::string folder;
  std::ifstream file(dirs);
  for (std::string line; std::getline(file, line);)
    if (std::string value = PicturesLine(line, home); !value.empty()) folder = value;
  return folder.empty() ? home : folder;
}

char sdl::PathSeparator() { return '/'; }
