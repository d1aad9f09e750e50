// Build-time tool: turns an 8x8 PSF1 console font with a Unicode table into
// the screen font, 256 glyphs in code page 866 order, as a C++ source.
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <vector>

#include "platform/cp866.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: psf2font FONT.psf OUT.cpp\n");
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  std::vector<uint8_t> psf((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (psf.size() < 4 || psf[0] != 0x36 || psf[1] != 0x04) {
    std::fprintf(stderr, "psf2font: %s is not a PSF1 font\n", argv[1]);
    return 1;
  }
  const int mode = psf[2], height = psf[3];
  const int glyphs = (mode & 1) ? 512 : 256;
  if (height != 8 || !(mode & 2)) {
    std::fprintf(stderr, "psf2font: need an 8-pixel font with a Unicode table\n");
    return 1;
  }
  const size_t tableStart = 4 + size_t(glyphs) * height;
  if (psf.size() < tableStart) {
    std::fprintf(stderr, "psf2font: truncated font\n");
    return 1;
  }
  // Unicode table: per glyph, 16-bit code points up to FFFFh; FFFEh starts
  // sequences, which a single character never needs.
  std::map<char32_t, int> glyphOf;
  size_t p = tableStart;
  for (int g = 0; g < glyphs && p + 1 < psf.size(); ++g) {
    bool inSequence = false;
    while (p + 1 < psf.size()) {
      char32_t u = psf[p] | (psf[p + 1] << 8);
      p += 2;
      if (u == 0xFFFF) break;
      if (u == 0xFFFE) inSequence = true;
      if (!inSequence && !glyphOf.count(u)) glyphOf[u] = g;
    }
  }
  std::FILE* out = std::fopen(argv[2], "w");
  if (!out) return 1;
  std::fprintf(out, "// Generated from %s by psf2font.\n#include <cstdint>\n\n", argv[1]);
  std::fprintf(out, "extern const uint8_t ScreenFont[256][8] = {\n");
  // Pictures of the control range that some fonts keep under a neighbour's
  // code point.
  const std::map<char32_t, char32_t> alternative = {{0x25BA, 0x25B6}, {0x25C4, 0x25C0}, {0x00A0, 0x0020}};
  int missing = 0;
  for (int c = 0; c < 256; ++c) {
    char32_t u = cp866::kToUnicode[c];
    auto it = glyphOf.find(u);
    if (it == glyphOf.end() && alternative.count(u)) it = glyphOf.find(alternative.at(u));
    // The program draws the printable range and the four arrows; a missing
    // picture elsewhere in the control range stays blank.
    bool needed = c >= 0x20 || (c >= 0x18 && c <= 0x1B);
    if (it == glyphOf.end() && needed) {
      std::fprintf(stderr, "psf2font: no glyph for byte %02Xh (U+%04X)\n", c, unsigned(u));
      ++missing;
    }
    std::fprintf(out, "  {");
    for (int row = 0; row < 8; ++row) {
      int bits = it == glyphOf.end() ? 0 : psf[4 + size_t(it->second) * height + row];
      std::fprintf(out, "0x%02X%s", bits, row < 7 ? ", " : "");
    }
    std::fprintf(out, "},\n");
  }
  std::fprintf(out, "};\n");
  std::fclose(out);
  if (missing) {
    std::fprintf(stderr, "psf2font: %d characters of code page 866 missing\n", missing);
    return 1;
  }
  return 0;
}
