// The desktop saves the screen's two pictures (saved_picture.h), the screen
// as it is and the ink picture for printing, into the user's pictures
// folder at a key the program does not read (sdl_keys.cpp), and says so in
// the window's title for a few seconds; a picture that cannot be written
// is said there and on standard error, and neither is left half written.
// The field's layout, which the pictures carry, is the one the program
// last told the host of.
#include <ctime>
#include <string>
#include <vector>

#include "platform/picture/saved_picture.h"
#include "platform/sdl/sdl_internal.h"
#include "platform/sdl/sdl_window_manager.h"

namespace sdl {

std::string keptLayout;

namespace {

constexpr const char* Title = "KALVERO";
constexpr uint64_t TitleShownMs = 5000;
uint64_t titleBackAtMs = 0;

void ShowInTitle(const std::string& text) {
  if (!output.window) return;
  ShowWindowTitle(output.window.get(), Title, std::string(Title) + " — " + text);
  titleBackAtMs = SDL_GetTicks64() + TitleShownMs;
}

std::string Stamp() {
  const std::time_t now = std::time(nullptr);
  const std::tm* t = std::localtime(&now);
  char text[32];
  if (!t || !std::strftime(text, sizeof text, "%Y-%m-%d-%H%M%S", t)) return "picture";
  return text;
}

}  // namespace

void SavePictures() {
  const std::string folder = PicturesFolder();
  const std::string software = "kalvero " KALVERO_VERSION;
  const std::vector<uint8_t> screen = SavedPicturePng(PictureKind::Screen, keptLayout, software);
  const std::vector<uint8_t> ink = SavedPicturePng(PictureKind::Ink, keptLayout, software);
  std::string why = folder.empty() ? "the pictures folder is not known" : "";
  std::string where = folder, names;
  // A second save within a second takes the next free name.
  for (int n = 1; why.empty() && n < 100; ++n) {
    const std::string stamp = Stamp() + (n > 1 ? "-" + std::to_string(n) : "");
    const std::string screenName = SavedPictureName(PictureKind::Screen, stamp);
    const std::string inkName = SavedPictureName(PictureKind::Ink, stamp);
    const std::string screenPath = folder + PathSeparator() + screenName;
    const std::string inkPath = folder + PathSeparator() + inkName;
    NewFile first = WriteNewFile(screenPath, screen);
    if (first.outcome == NewFile::Exists) continue;
    if (first.outcome == NewFile::Failed) {
      where = screenPath, why = first.why;
      break;
    }
    NewFile second = WriteNewFile(inkPath, ink);
    if (second.outcome != NewFile::Written) {
      RemoveFile(screenPath);
      where = inkPath, why = second.outcome == NewFile::Exists ? "a file of that name is there" : second.why;
      break;
    }
    names = screenName + " и " + inkName;
    break;
  }
  if (why.empty() && names.empty()) why = "every name for this second is taken";
  if (!why.empty()) {
    ShowInTitle("рисунки не сохранены: " + where + ": " + why);
    WriteError("kalvero: the pictures were not saved: " + where + ": " + why + "\n");
    return;
  }
  ShowInTitle("рисунки сохранены в " + folder + ": " + names);
}

uint64_t TitleBackDueMs() { return titleBackAtMs; }

void PutTitleBackIfDue(uint64_t nowMs) {
  if (!titleBackAtMs || nowMs < titleBackAtMs) return;
  titleBackAtMs = 0;
  if (output.window) SDL_SetWindowTitle(output.window.get(), Title);
}

}  // namespace sdl
