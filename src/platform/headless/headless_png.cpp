// The screen as the run left it, with the pointer, as a PNG file: for
// looking at a failed test's screen.
#include <cstdio>
#include <vector>

#include "platform/headless/headless.h"
#include "platform/picture/png_file.h"

namespace headless {

bool WritePng(const std::string& path) {
  std::vector<uint8_t> rgb;
  rgb.reserve(size_t(ScreenWidth) * ScreenHeight * 3);
  for (int y = 0; y < ScreenHeight; ++y)
    for (int x = 0; x < ScreenWidth; ++x) {
      uint8_t pixel[3];
      ShownRgb(x, y, pixel);
      rgb.insert(rgb.end(), pixel, pixel + 3);
    }
  const std::vector<uint8_t> png = EncodePng(ScreenWidth, ScreenHeight, 3, rgb);
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  bool ok = std::fwrite(png.data(), 1, png.size(), f) == png.size();
  return std::fclose(f) == 0 && ok;
}

}  // namespace headless
