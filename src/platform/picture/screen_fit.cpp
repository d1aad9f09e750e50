#include "platform/picture/screen_fit.h"

#include <algorithm>
#include <cmath>

#include "platform/machine/machine.h"

namespace {

// The rule's two sizes (screen_fit.h): the largest picture made pixel for
// pixel, as 4k x 3k, and the most pixels a picture is made of beyond it.
constexpr int PixelForPixelUpTo = 400;  // 1600x1200
constexpr long MadeAtMost = 1000000;

ScreenFit Centred(int areaW, int areaH, int w, int h) {
  ScreenFit fit;
  fit.w = w;
  fit.h = h;
  fit.x = (areaW - w) / 2;
  fit.y = (areaH - h) / 2;
  return fit;
}

// The k of the largest 4:3 picture of 4k x 3k blocks of block x block
// pixels that the area holds.
int FourByThree(int areaW, int areaH, int block) {
  return std::max(1, std::min(areaW / (4 * block), areaH / (3 * block)));
}

long MadePixels(int k) { return 12L * k * k; }

}  // namespace

ScreenFit FitScreen(int areaW, int areaH, bool wholeOnly, int unit) {
  areaW = std::max(areaW, 1);
  areaH = std::max(areaH, 1);
  if (wholeOnly) {
    int scale = std::min(areaW / ScreenWidth, areaH / ScreenHeight);
    if (scale >= 1) return Centred(areaW, areaH, ScreenWidth * scale, ScreenHeight * scale);
    double f = std::min(double(areaW) / ScreenWidth, double(areaH) / ScreenHeight);
    return Centred(areaW, areaH, std::max(1, int(std::lround(ScreenWidth * f))),
                   std::max(1, int(std::lround(ScreenHeight * f))));
  }
  // 4:3 exactly, so that rows and columns scale alike.
  int k = FourByThree(areaW, areaH, 1);
  int block = 1;
  if (k > PixelForPixelUpTo) {
    block = 2;
    while (MadePixels(FourByThree(areaW, areaH, block)) > MadeAtMost) ++block;
  }
  int made = FourByThree(areaW, areaH, block);
  // 4 x made x block and 3 x made x block whole multiples of the unit.
  while (made > 1 && made * block % std::max(unit, 1) != 0) --made;
  constexpr int Step = ScreenWidth / 4;  // k for each whole multiple
  int whole = k / Step * Step;
  if (whole > 0 && whole >= made * block) return Centred(areaW, areaH, 4 * whole, 3 * whole);
  ScreenFit fit = Centred(areaW, areaH, 4 * made * block, 3 * made * block);
  fit.smooth = true;
  fit.block = block;
  return fit;
}
