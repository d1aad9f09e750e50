// The picture between whole scales as the desktop makes it on the
// processor: nearest-neighbour exact at a whole multiple, every edge at most
// one pixel soft between them, and the part made again after a change the
// same as the whole picture made anew.
#include <gtest/gtest.h>

#include <memory>
#include <random>

#include "platform/machine/screen_fit.h"
#include "platform/machine/smooth_picture.h"

namespace {

constexpr uint32_t Grey = 0xFFA2A2A2, White = 0xFFFFFFFF, Black = 0xFF000000;

std::unique_ptr<ScreenCopy> CopyOf(uint32_t colour) {
  auto copy = std::make_unique<ScreenCopy>();
  for (auto& row : copy->pixels)
    for (uint32_t& p : row) p = colour;
  return copy;
}

SmoothPicture Made(const ScreenCopy& copy, int w, int h) {
  ScreenFit fit = FitScreen(w, h, false);
  SmoothPicture picture;
  SizeSmoothPicture(picture, fit.w, fit.h, fit.multiple);
  UpdateSmoothPicture(picture, copy, DirtyRect{}, true);
  return picture;
}

TEST(SmoothPicture, AtAWholeMultipleIsTheNearestNeighbourPicture) {
  auto copy = CopyOf(Grey);
  std::mt19937 random(7);
  for (auto& row : copy->pixels)
    for (uint32_t& p : row) p = random() % 3 == 0 ? White : random() % 2 ? Black : Grey;
  SmoothPicture picture;
  SizeSmoothPicture(picture, 1280, 960, 2);
  UpdateSmoothPicture(picture, *copy, DirtyRect{}, true);
  for (int y = 0; y < 960; ++y)
    for (int x = 0; x < 1280; ++x)
      ASSERT_EQ(picture.pixels[size_t(y) * 1280 + size_t(x)], copy->pixels[y / 2][x / 2]) << x << "," << y;
}

// A white line one screen pixel wide across grey, at 1024x768 (a 1366x768
// laptop's full screen) and 932x699 (a resized window): along a row, grey,
// at most one pixel between, white (or two between where the line has no
// pixel of its own), grey; every line as wide as a screen pixel there.
TEST(SmoothPicture, EveryEdgeIsAtMostOnePixelSoft) {
  for (auto [w, h] : {std::pair{1366, 768}, std::pair{1000, 700}}) {
    auto copy = CopyOf(Grey);
    for (int x = 20; x < 640; x += 37)
      for (int y = 0; y < 480; ++y) copy->pixels[y][x] = White;
    SmoothPicture picture = Made(*copy, w, h);
    double scale = picture.w / 640.0;
    const uint32_t* row = &picture.pixels[size_t(picture.h / 2) * size_t(picture.w)];
    int lines = 0;
    for (int x = 0; x < picture.w;) {
      if (row[x] == Grey) {
        ++x;
        continue;
      }
      int start = x, soft = 0;
      double width = 0;
      while (x < picture.w && row[x] != Grey) {
        int level = int(row[x] & 0xFF);
        width += (level - 0xA2) / double(0xFF - 0xA2);
        soft += row[x] != White;
        ++x;
      }
      ++lines;
      EXPECT_LE(soft, 2) << w << "x" << h << ": the line at " << start;
      EXPECT_NEAR(width / scale, 1.0, 0.2) << w << "x" << h << ": the line at " << start;
    }
    EXPECT_EQ(lines, 17) << w << "x" << h;
  }
}

// The part made again where the screen changed is the picture made anew,
// for changes anywhere, edges and corners included, at sizes above and
// below the screen's.
TEST(SmoothPicture, APartMadeAgainIsThePictureMadeAnew) {
  std::mt19937 random(11);
  for (auto [w, h] : {std::pair{1366, 768}, std::pair{1000, 700}, std::pair{2732, 1536}, std::pair{500, 500}}) {
    auto copy = CopyOf(Grey);
    SmoothPicture kept = Made(*copy, w, h);
    for (int change = 0; change < 40; ++change) {
      DirtyRect area;
      int x1 = int(random() % 640), y1 = int(random() % 480);
      if (change % 5 == 0) x1 = y1 = 0;
      if (change % 5 == 1) x1 = 639, y1 = 479;
      int x2 = std::min(639, x1 + int(random() % 9)), y2 = std::min(479, y1 + int(random() % 9));
      area.Add(x1, y1, x2, y2);
      uint32_t colour = change % 2 ? White : Black;
      for (int y = y1; y <= y2; ++y)
        for (int x = x1; x <= x2; ++x) copy->pixels[y][x] = colour;
      PictureArea made = UpdateSmoothPicture(kept, *copy, area, false);
      EXPECT_GT(made.w, 0);
      ASSERT_EQ(kept.pixels, Made(*copy, w, h).pixels) << w << "x" << h << " after change " << change;
    }
  }
}

}  // namespace
