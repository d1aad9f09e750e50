// The colours the screen shows: each drawing colour through its colour
// register, whose 6-bit levels are widened to 8 bits as the VGA's converter
// widened them. A backend takes them packed into its host's pixels.
#pragma once
#include <cstdint>

struct Rgb {
  uint8_t red, green, blue;
};

// What drawing colour 0..15 shows now.
Rgb ShownColour(uint8_t colour);

// Where a host's 32-bit pixel keeps each 8-bit level; alpha is the top byte.
struct PixelLayout {
  uint8_t redShift, greenShift, blueShift;
};
// The opaque pixel that each of the 16 drawing colours shows now.
void ShownColourTable(uint32_t pixels[16], PixelLayout layout);
