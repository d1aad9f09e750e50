/*
 * Looks a drawing colour up through its palette register in the DAC and widens the levels, singly
 * or as a table of 16 opaque host pixels.
 */
#include "platform/picture/colours.h"

#include "platform/machine/machine.h"

namespace {

// Repeating the top two bits at the bottom makes full level 63 become 252 | 3 = 255.
uint8_t Widened(uint8_t level) { return uint8_t((level << 2) | (level >> 4)); }

}  // namespace

Rgb ShownColour(uint8_t colour) {
  const uint8_t* level = TheMachine.dac[DefaultPaletteRegisters[colour & 15]];
  return {Widened(level[0]), Widened(level[1]), Widened(level[2])};
}

void ShownColourTable(uint32_t pixels[16], PixelLayout layout) {
  for (int c = 0; c < 16; ++c) {
    Rgb rgb = ShownColour(uint8_t(c));
    pixels[c] = 0xFF000000u | uint32_t(rgb.red) << layout.redShift | uint32_t(rgb.green) << layout.greenShift |
                uint32_t(rgb.blue) << layout.blueShift;
  }
}
