// The pictures a user saves of the screen: the screen as it is shown (its
// colours through the colour registers) and the ink picture for printing
// (each drawing colour as InkColours maps it), both SavedPictureScale times
// the screen, each screen pixel a square of whole pixels, so that they
// print sharp on A4; the pointer is not in them. Their PNG files say what
// made them ("Software") and carry the layout of charges on the field as
// a link's fragment carries it ("kalvero layout": charges=x,y,value;...),
// so that a saved picture opens its field again: on the page, dropped or
// chosen, and on the desktop's command line. A file to be opened may come
// from anywhere, so it is read with every length checked, and a fault
// leaves the field as it was.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/picture/colours.h"

enum class PictureKind : uint8_t { Screen, Ink };
constexpr int SavedPictureScale = 3;

// The picture's colours, one for each drawing colour, as it is made now.
Rgb PictureColour(PictureKind kind, uint8_t colour);
// The PNG file of the picture of the screen as it is now; software names
// the program and its version ("kalvero 1.0").
std::vector<uint8_t> SavedPicturePng(PictureKind kind, std::string_view layout, std::string_view software);
// The file's name for a picture saved at stamp (a date and time, as
// "2027-01-03-141502"): kalvero-<stamp>.png and kalvero-<stamp>-print.png.
std::string SavedPictureName(PictureKind kind, std::string_view stamp);

// What is wrong with a file given as a saved picture.
enum class PictureFault : uint8_t {
  None,
  TooLarge,       // larger than any picture saved here could be
  NotPng,         // not a PNG file
  Truncated,      // a PNG file cut short
  Damaged,        // a PNG file whose chunks are broken
  NoLayout,       // a PNG without the layout's chunk: a picture from elsewhere
  LayoutTooLong,  // the chunk longer than any layout could be
  LayoutNotUtf8,  // the chunk's text is not UTF-8
};
// No file this large is read at all.
constexpr size_t MaxPictureFileBytes = size_t(4) << 20;
// The layout's chunk is at most this long.
constexpr size_t MaxLayoutChunkBytes = 1024;

struct PictureLayout {
  PictureFault fault = PictureFault::None;
  std::string layout;  // when there is no fault; still to be checked as a layout is
};
PictureLayout ReadPictureLayout(const uint8_t* bytes, size_t size);

// The fault in a few words, in Russian for the page's notice and in
// English for the desktop's command line. UTF-8.
std::string PictureFaultRussian(PictureFault fault);
std::string PictureFaultEnglish(PictureFault fault);
