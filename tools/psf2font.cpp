// Build-time tool: turns an 8x8 PSF1 console font with a Unicode table into
// the screen font, 256 glyphs in code page 866 order, as a C++ source.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <vector>

#include "platform/cp866.h"

namespace {

struct Font {
  std::vector<uint8_t> psf;
  std::map<char32_t, int> glyphOf;  // code point -> glyph number
  const uint8_t* Glyph(int g) const { return &psf[4 + size_t(g) * 8]; }
};

bool Load(const char* path, Font& font) {
  std::ifstream in(path, std::ios::binary);
  font.psf.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  const std::vector<uint8_t>& psf = font.psf;
  if (psf.size() < 4 || psf[0] != 0x36 || psf[1] != 0x04) {
    std::fprintf(stderr, "psf2font: %s is not a PSF1 font\n", path);
    return false;
  }
  const int mode = psf[2], height = psf[3];
  const int glyphs = (mode & 1) ? 512 : 256;
  const size_t tableStart = 4 + size_t(glyphs) * height;
  if (height != 8 || !(mode & 2) || psf.size() < tableStart) {
    std::fprintf(stderr, "psf2font: %s is not an 8-pixel font with a Unicode table\n", path);
    return false;
  }
  // Unicode table: per glyph, 16-bit code points up to FFFFh; FFFEh starts
  // sequences, which a single character never needs.
  size_t p = tableStart;
  for (int g = 0; g < glyphs && p + 1 < psf.size(); ++g) {
    bool inSequence = false;
    while (p + 1 < psf.size()) {
      char32_t u = psf[p] | (psf[p + 1] << 8);
      p += 2;
      if (u == 0xFFFF) break;
      if (u == 0xFFFE) inSequence = true;
      if (!inSequence && !font.glyphOf.count(u)) font.glyphOf[u] = g;
    }
  }
  return true;
}

}  // namespace

// Usage: psf2font FONT.psf REPAIR.psf OUT.cpp [HEX,HEX...]
// The listed code points are taken from REPAIR.psf: the 8x8 fonts of the
// console-setup family draw Cyrillic Pe, Ghe and Ef with box-drawing pictures,
// which their full Cyrillic sibling draws right.
int main(int argc, char** argv) {
  if (argc < 4 || argc > 5) {
    std::fprintf(stderr, "usage: psf2font FONT.psf REPAIR.psf OUT.cpp [HEX,HEX...]\n");
    return 2;
  }
  Font primary, repair;
  if (!Load(argv[1], primary) || !Load(argv[2], repair)) return 1;
  std::map<char32_t, const uint8_t*> repaired;
  if (argc == 5) {
    for (const char* p = argv[4]; *p;) {
      char* end;
      char32_t u = char32_t(std::strtoul(p, &end, 16));
      if (end == p || !repair.glyphOf.count(u)) {
        std::fprintf(stderr, "psf2font: no repair glyph for %s\n", p);
        return 1;
      }
      repaired[u] = repair.Glyph(repair.glyphOf[u]);
      p = *end == ',' ? end + 1 : end;
    }
  }
  const std::map<char32_t, int>& glyphOf = primary.glyphOf;
  std::FILE* out = std::fopen(argv[3], "w");
  if (!out) return 1;
  std::fprintf(out, "// Generated from %s by psf2font.\n#include <cstdint>\n\n", argv[1]);
  std::fprintf(out, "extern const uint8_t ScreenFont[256][8] = {\n");
  // Pictures of the control range that some fonts keep under a neighbour's
  // code point.
  const std::map<char32_t, char32_t> alternative = {{0x25BA, 0x25B6}, {0x25C4, 0x25C0}, {0x00A0, 0x0020}};
  int missing = 0;
  for (int c = 0; c < 256; ++c) {
    char32_t u = cp866::CodePoint[c];
    auto it = glyphOf.find(u);
    if (it == glyphOf.end() && alternative.count(u)) it = glyphOf.find(alternative.at(u));
    // The program draws the printable range and the four arrows; a missing
    // picture elsewhere in the control range stays blank.
    bool needed = c >= 0x20 || (c >= 0x18 && c <= 0x1B);
    if (it == glyphOf.end() && needed) {
      std::fprintf(stderr, "psf2font: no glyph for byte %02Xh (U+%04X)\n", c, unsigned(u));
      ++missing;
    }
    const uint8_t* glyph = it == glyphOf.end() ? nullptr : primary.Glyph(it->second);
    if (repaired.count(u)) glyph = repaired[u];
    std::fprintf(out, "  {");
    for (int row = 0; row < 8; ++row)
      std::fprintf(out, "0x%02X%s", glyph ? glyph[row] : 0, row < 7 ? ", " : "");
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
