// A PNG file of a picture, written without a library: 8-bit RGB or RGBA,
// or 4-bit colours from a palette of at most 16, compressed by a small
// deflate of its own (fixed codes, matches found through a hash of three
// bytes), with text chunks for what a picture should say of itself. Used
// by whatever writes a picture: the headless machine's screens for a
// failed test, the build's icons, the saved pictures (saved_picture.h).
// And its text chunks read back from a file that may come from anywhere:
// every length is checked against what is there, and so is every chunk's
// checksum, up to the file's end.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// A Latin-1 keyword (1 to 79 characters) and its text, in a tEXt chunk.
struct PngText {
  std::string keyword, text;
};

// The PNG of a w x h picture, channels 3 (RGB) or 4 (RGBA) bytes a pixel,
// its rows top to bottom.
std::vector<uint8_t> EncodePng(int w, int h, int channels, const std::vector<uint8_t>& pixels,
                               const std::vector<PngText>& texts = {});

// The PNG of a w x h picture of at most 16 colours: one palette index a
// pixel, rows top to bottom.
struct PngColour {
  uint8_t red, green, blue;
};
std::vector<uint8_t> EncodePalettePng(int w, int h, const std::vector<PngColour>& palette,
                                      const std::vector<uint8_t>& indices, const std::vector<PngText>& texts = {});

// What stands in the way of reading a file's chunks.
enum class PngFault : uint8_t {
  None,
  NotPng,     // it does not begin as a PNG file does
  Truncated,  // it ends before its last chunk (IEND)
  Damaged,    // a chunk's length runs past the file, its checksum is wrong, or the header is not first
};

// The tEXt chunks of a PNG file, each keyword with its text as the bytes
// stand (Latin-1 by the format, though a writer may have put any bytes
// there), in the file's order; or why they cannot be had, with none.
struct PngTexts {
  PngFault fault = PngFault::None;
  std::vector<PngText> texts;
};
PngTexts ReadPngTexts(const uint8_t* bytes, size_t size);
