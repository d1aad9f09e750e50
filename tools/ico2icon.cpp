// Build-time tool: takes the picture of one size out of a Windows icon file
// (an uncompressed 32-bit entry, as the program's icon holds for 16, 32 and
// 48 pixels) and writes it as a C++ source of ARGB pixels, top row first,
// for the desktop window's icon.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <vector>

namespace {

uint32_t Read16(const std::vector<uint8_t>& d, size_t at) { return d[at] | d[at + 1] << 8; }
uint32_t Read32(const std::vector<uint8_t>& d, size_t at) { return Read16(d, at) | Read16(d, at + 2) << 16; }

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: ico2icon ICON.ico SIZE OUT.cpp\n");
    return 2;
  }
  const char* path = argv[1];
  const int size = std::atoi(argv[2]);
  std::ifstream in(path, std::ios::binary);
  const std::vector<uint8_t> ico{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  if (ico.size() < 6 || Read16(ico, 0) != 0 || Read16(ico, 2) != 1) {
    std::fprintf(stderr, "ico2icon: %s is not an icon file\n", path);
    return 1;
  }
  const size_t entries = Read16(ico, 4);
  if (ico.size() < 6 + 16 * entries) {
    std::fprintf(stderr, "ico2icon: %s is cut short\n", path);
    return 1;
  }
  // The entry of that size: a BITMAPINFOHEADER of twice its height (the
  // colours, then the mask that 32-bit pictures need not use), 32 bits a
  // pixel, uncompressed, rows from the bottom up.
  const uint8_t* pixels = nullptr;
  for (size_t e = 0; e < entries && !pixels; ++e) {
    const size_t entry = 6 + 16 * e;
    const int w = ico[entry] ? ico[entry] : 256, h = ico[entry + 1] ? ico[entry + 1] : 256;
    const size_t bytes = Read32(ico, entry + 8), at = Read32(ico, entry + 12);
    if (w != size || h != size || at > ico.size() || bytes > ico.size() - at || bytes < 40) continue;
    if (Read32(ico, at) < 40 || Read32(ico, at + 4) != uint32_t(size) || Read32(ico, at + 8) != uint32_t(2 * size) ||
        Read16(ico, at + 14) != 32 || Read32(ico, at + 16) != 0)
      continue;
    const size_t header = Read32(ico, at);
    if (bytes < header + size_t(size) * size * 4) continue;
    pixels = &ico[at + header];
  }
  if (!pixels) {
    std::fprintf(stderr, "ico2icon: %s has no uncompressed 32-bit picture of %dx%d\n", path, size, size);
    return 1;
  }
  FILE* out = std::fopen(argv[3], "w");
  if (!out) {
    std::fprintf(stderr, "ico2icon: cannot write %s\n", argv[3]);
    return 1;
  }
  std::fprintf(out, "// Generated from %s by ico2icon.\n#include <cstdint>\n\n", path);
  std::fprintf(out, "extern const int WindowIconSize = %d;\n", size);
  std::fprintf(out, "extern const uint32_t WindowIconPixels[%d] = {\n", size * size);
  for (int y = 0; y < size; ++y) {
    const uint8_t* row = pixels + size_t(size - 1 - y) * size * 4;
    std::fprintf(out, " ");
    for (int x = 0; x < size; ++x) {
      const uint8_t* p = row + x * 4;  // blue, green, red, alpha
      std::fprintf(out, " 0x%02X%02X%02X%02Xu,", p[3], p[2], p[1], p[0]);
    }
    std::fprintf(out, "\n");
  }
  std::fprintf(out, "};\n");
  return std::fclose(out) == 0 ? 0 : 1;
}
