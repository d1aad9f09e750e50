// The page's pictures (saved_picture.h): the PNG files of the screen and of
// the ink picture that the page's buttons save, made here from the screen
// memory with the layout the page's address carries; the ink picture's
// pixels for the page's printing; and a saved picture's file opened, its
// layout read and checked as the program checks a link's, before the page
// opens it as it opens a link, so that a file it refuses changes nothing.
// And the layout in the page's address, read by the link's rule
// (layout_fragment.h).
#include <emscripten.h>

#include <string>
#include <vector>

#include "platform/machine/backend.h"
#include "platform/picture/ink_colours.h"
#include "platform/picture/layout_fragment.h"
#include "platform/picture/saved_picture.h"
#include "platform/web/web_internal.h"

namespace web {

std::string keptLayout;
bool (*layoutCheck)(std::string_view, std::string&, std::string&) = nullptr;

namespace {

std::vector<uint8_t> made;  // the last file made, or the file being opened
std::string text;           // what the last call has to say, NUL-terminated
std::string input;          // a text the page hands over
uint32_t inkScreen[ScreenHeight * ScreenWidth];

}  // namespace

}  // namespace web

using namespace web;

extern "C" {

// Room for a text of size bytes (its NUL included) that the page hands to
// one of the calls below.
EMSCRIPTEN_KEEPALIVE char* kv_text_room(int size) {
  input.assign(size_t(size > 0 ? size : 1), '\0');
  return input.data();
}

// The PNG file of the screen (kind 0) or of the ink picture (1), at
// kv_made_size() bytes.
EMSCRIPTEN_KEEPALIVE const uint8_t* kv_make_picture(int kind) {
  made = SavedPicturePng(kind ? PictureKind::Ink : PictureKind::Screen, keptLayout, "kalvero " KALVERO_VERSION);
  return made.data();
}

EMSCRIPTEN_KEEPALIVE int kv_made_size() { return int(made.size()); }

// A picture's file name for a date and time ("2027-01-03-141502").
EMSCRIPTEN_KEEPALIVE const char* kv_picture_name(int kind, const char* stamp) {
  text = SavedPictureName(kind ? PictureKind::Ink : PictureKind::Screen, stamp);
  return text.c_str();
}

// The ink picture's 640x480 pixels, RGBA, for printing.
EMSCRIPTEN_KEEPALIVE const uint32_t* kv_ink_screen() {
  for (int y = 0; y < ScreenHeight; ++y)
    for (int x = 0; x < ScreenWidth; ++x) {
      const Rgb c = InkColours[TheMachine.screen[y][x] & 15];
      inkScreen[y * ScreenWidth + x] = 0xFF000000u | uint32_t(c.blue) << 16 | uint32_t(c.green) << 8 | c.red;
    }
  return inkScreen;
}

// Room for a file of size bytes to be opened, to be filled by the page;
// null for a file too large to be a saved picture (kv_opened_text says so).
EMSCRIPTEN_KEEPALIVE uint8_t* kv_picture_buffer(int size) {
  made.clear();
  if (size < 0 || size_t(size) > MaxPictureFileBytes) {
    text = PictureFaultRussian(PictureFault::TooLarge);
    return nullptr;
  }
  made.resize(size_t(size));
  return made.data();
}

// The file in the buffer opened: 1 where its layout is to be opened (the
// layout in kv_opened_text), 0 where it is refused (the reason there, in
// Russian).
EMSCRIPTEN_KEEPALIVE int kv_open_picture() {
  const PictureLayout read = ReadPictureLayout(made.data(), made.size());
  made.clear();
  if (read.fault != PictureFault::None) {
    text = PictureFaultRussian(read.fault);
    return 0;
  }
  std::string english;
  if (layoutCheck && !layoutCheck(read.layout, text, english)) return 0;
  text = read.layout;
  return 1;
}

EMSCRIPTEN_KEEPALIVE const char* kv_opened_text() { return text.c_str(); }

// The layout in the page's address's fragment (without its "#").
EMSCRIPTEN_KEEPALIVE const char* kv_fragment_layout(const char* fragment) {
  text = FragmentLayout(fragment);
  return text.c_str();
}

}  // extern "C"
