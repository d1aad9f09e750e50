// Where the hosts show the screen on the displays a school has, and how.
#include <gtest/gtest.h>

#include <string>

#include "platform/machine/machine.h"
#include "platform/picture/screen_fit.h"

namespace {

struct FitCase {
  const char* what;
  int areaW, areaH;
  bool wholeOnly;
  ScreenFit expected;
  int unit = 1;
};

const FitCase Cases[] = {
    // The largest 4:3 picture, made smooth.
    {"a 1366x768 laptop, full screen", 1366, 768, false, {171, 0, 1024, 768, true}},
    {"a 1280x800 projector", 1280, 800, false, {108, 1, 1064, 798, true}},
    {"a 1024x768 tablet less a 52-pixel key strip", 1024, 716, false, {36, 1, 952, 714, true}},
    {"a 1920x1080 monitor less a bookmarks bar", 1920, 940, false, {334, 0, 1252, 939, true}},
    {"a 1920x1080 monitor, full screen", 1920, 1080, false, {240, 0, 1440, 1080, true}},
    {"a 1920x1200 monitor, full screen", 1920, 1200, false, {160, 0, 1600, 1200, true}},
    {"a window smaller than the screen", 500, 500, false, {0, 62, 500, 375, true}},
    // Larger, in blocks of device pixels: at most a million pixels made.
    {"a 1366x768 laptop at two device pixels a point", 2732, 1536, false, {342, 0, 2048, 1536, true, 2}},
    {"a 1920x1080 screen at one and a half device pixels a point", 2880, 1620, false, {360, 0, 2160, 1620, true, 2}},
    {"a 1920x1080 screen at two device pixels a point", 3840, 2160, false, {480, 0, 2880, 2160, true, 3}},
    {"a 2560x1600 monitor, a few pixels short of 4:3 in blocks", 2560, 1600, false, {216, 2, 2128, 1596, true, 2}},
    {"just above pixel for pixel", 1604, 1203, false, {2, 1, 1600, 1200, true, 2}},
    {"a 5120x2880 monitor, a whole multiple", 5120, 2880, false, {640, 0, 3840, 2880, false}},
    {"a whole multiple as large as the picture in blocks", 3848, 2886, false, {4, 3, 3840, 2880, false}},
    // A page's picture is a whole number of CSS pixels.
    {"a page at two device pixels a point", 2486, 1878, false, {7, 12, 2472, 1854, true, 3}, 2},
    {"a page at one and a half device pixels a point", 2151, 2100, false, {7, 249, 2136, 1602, true, 2}, 3},
    {"a page at one and a half device pixels a point, pixel for pixel", 1800, 1050, false, {204, 3, 1392, 1044, true}, 3},
    // A whole multiple is the plain nearest-neighbour picture.
    {"a 1280x1000 window", 1280, 1000, false, {0, 20, 1280, 960, false}},
    {"a 640x480 window", 640, 480, false, {0, 0, 640, 480, false}},
    // Whole scales only.
    {"whole: the laptop, full screen", 1366, 768, true, {363, 144, 640, 480, false}},
    {"whole: a 1920x1080 monitor", 1920, 1080, true, {320, 60, 1280, 960, false}},
    {"whole: a window smaller than the screen", 320, 300, true, {0, 30, 320, 240, false}},
    // Whole multiples of the screen in device pixels, whatever a point is.
    {"whole: a phone whose point is two device pixels", 780, 1400, true, {70, 460, 640, 480, false}},
    {"whole: a 700x500 window at one and a half device pixels a point", 1050, 750, true, {205, 135, 640, 480, false}},
    {"whole: a phone too small for the screen", 600, 1000, true, {0, 275, 600, 450, false}},
    {"whole: a tablet whose point is two device pixels", 2048, 1432, true, {384, 236, 1280, 960, false}},
};

void PrintTo(const FitCase& c, std::ostream* os) { *os << c.what; }

class FitOnDisplays : public testing::TestWithParam<FitCase> {};

TEST_P(FitOnDisplays, PictureSizeAndMaking) {
  const FitCase& c = GetParam();
  ScreenFit got = FitScreen(c.areaW, c.areaH, c.wholeOnly, c.unit);
  const ScreenFit& e = c.expected;
  EXPECT_EQ(got.x, e.x) << c.what;
  EXPECT_EQ(got.y, e.y) << c.what;
  EXPECT_EQ(got.w, e.w) << c.what;
  EXPECT_EQ(got.h, e.h) << c.what;
  EXPECT_EQ(got.smooth, e.smooth) << c.what;
  EXPECT_EQ(got.block, e.block) << c.what;
  // 4:3, and inside the area.
  if (!c.wholeOnly) {
    EXPECT_EQ(got.w * 3, got.h * 4) << c.what;
  }
  EXPECT_LE(got.x + got.w, c.areaW) << c.what;
  EXPECT_LE(got.y + got.h, c.areaH) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Displays, FitOnDisplays, testing::ValuesIn(Cases));

// Whatever the area, a picture made on the processor is a whole number of
// blocks and of the host's unit; made in blocks, it has every screen pixel
// (at least 640x480 made) and at most a million pixels; made pixel for
// pixel, at most 1600x1200.
TEST(FitInBlocks, NeverLosesAScreenPixelNorCostsMoreThanAMillion) {
  for (int unit : {1, 2, 3})
  for (int w = 641; w <= 6000; w += 7)
    for (int h : {w * 9 / 16, w * 3 / 4, w * 10 / 16, w}) {
      ScreenFit f = FitScreen(w, h, false, unit);
      if (!f.smooth) continue;
      std::string at = std::to_string(w) + "x" + std::to_string(h) + " in units of " + std::to_string(unit);
      ASSERT_EQ(f.w % f.block, 0) << at;
      ASSERT_EQ(f.h % f.block, 0) << at;
      ASSERT_EQ(f.w % unit, 0) << at;
      ASSERT_EQ(f.h % unit, 0) << at;
      int madeW = f.w / f.block, madeH = f.h / f.block;
      if (f.block > 1) {
        ASSERT_GE(madeW, ScreenWidth) << at;
        ASSERT_GE(madeH, ScreenHeight) << at;
        ASSERT_LE(long(madeW) * madeH, 1000000L) << at;
      } else {
        ASSERT_LE(long(madeW) * madeH, 1600L * 1200) << at;
      }
    }
}

}  // namespace
