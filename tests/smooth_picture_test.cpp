// The picture between whole scales as the hosts make it on the processor:
// nearest-neighbour exact at a whole multiple, the main screen's grid crisp
// and even at every window width a desktop or a page may have, and the
// part made again after a change the same as the whole picture made anew.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "harness.h"
#include "platform/picture/colours.h"
#include "platform/picture/screen_fit.h"
#include "platform/picture/smooth_picture.h"

namespace {

constexpr uint32_t Grey = 0xFFA2A2A2, White = 0xFFFFFFFF, Black = 0xFF000000;

std::unique_ptr<ScreenCopy> CopyOf(uint32_t colour) {
  auto copy = std::make_unique<ScreenCopy>();
  for (auto& row : copy->pixels)
    for (uint32_t& p : row) p = colour;
  return copy;
}

ScreenChange All() {
  ScreenChange all;
  DirtyRect screen;
  screen.AddAll();
  all.Add(screen);
  return all;
}

// A picture of w x h kept whole, as a host's texture or canvas keeps it.
struct Kept {
  SmoothPicture picture;
  std::vector<uint32_t> pixels;
  Kept(const ScreenCopy& copy, int w, int h) : pixels(size_t(w) * size_t(h)) {
    SizeSmoothPicture(picture, w, h);
    Update(copy, All());
  }
  void Update(const ScreenCopy& copy, const ScreenChange& change) {
    MakeSmoothPicture(picture, copy, change, [&](const PictureArea& part, const uint32_t* from, int pitch) {
      for (int y = 0; y < part.h; ++y)
        std::copy(from + size_t(y) * size_t(pitch), from + size_t(y) * size_t(pitch) + size_t(part.w),
                  &pixels[size_t(part.y + y) * size_t(picture.w) + size_t(part.x)]);
    });
  }
  uint32_t At(int x, int y) const { return pixels[size_t(y) * size_t(picture.w) + size_t(x)]; }
};

TEST(SmoothPicture, AtAWholeMultipleIsTheNearestNeighbourPicture) {
  auto copy = CopyOf(Grey);
  std::mt19937 random(7);
  for (auto& row : copy->pixels)
    for (uint32_t& p : row) p = random() % 3 == 0 ? White : random() % 2 ? Black : Grey;
  Kept picture(*copy, 1280, 960);
  for (int y = 0; y < 960; ++y)
    for (int x = 0; x < 1280; ++x) ASSERT_EQ(picture.At(x, y), copy->pixels[y / 2][x / 2]) << x << "," << y;
}

// The check a user's eye makes of the field, on a run of the picture's
// pixels across the grid: between grey and white at most one pixel of
// neither (two where a line shows no pixel of its own colour), and every
// line as wide as its screen pixels at this scale, its whiteness summed
// across it within a fifth of a whole number of screen pixels. Empty when
// it holds, else what is wrong.
std::string GridFault(const std::vector<uint32_t>& run, double scale) {
  struct Run {
    char kind;
    std::vector<int> levels;
  };
  std::vector<Run> runs;
  for (uint32_t p : run) {
    int v = int(p & 0xFF);
    char kind = v == 0xA2 ? 'G' : v == 0xFF ? 'W' : v > 0xA2 && v < 0xFF ? 'M' : 'X';
    if (kind == 'X') return "a pixel neither grey nor white nor between";
    if (runs.empty() || runs.back().kind != kind) runs.push_back({kind, {}});
    runs.back().levels.push_back(v);
  }
  for (size_t i = 1; i + 1 < runs.size(); ++i)
    if (runs[i].kind == 'M' && runs[i].levels.size() > (runs[i - 1].kind != runs[i + 1].kind ? 1u : 2u))
      return std::to_string(runs[i].levels.size()) + " soft pixels in a row";
  double line = 0;
  bool inLine = false;
  for (const Run& r : runs) {
    if (r.kind != 'G') {
      for (int v : r.levels) line += (v - 0xA2) / double(0xFF - 0xA2);
      inLine = true;
      continue;
    }
    if (inLine) {
      double pixels = line / scale;
      if (std::abs(pixels - std::round(pixels)) > 0.2 || std::round(pixels) < 1)
        return "a line " + std::to_string(pixels) + " screen pixels wide";
    }
    line = 0;
    inLine = false;
  }
  return {};
}

// The main screen's grid at every window width from 641 to 1600 points,
// at one, one and a half, two and three device pixels a point, the height
// no limit, as the desktop fits it and as the page does (in whole CSS
// pixels): along rows through the middle of the grid's cells and columns
// likewise, in the picture's own pixels (each shown as a block of device
// pixels, screen_fit.h), as the window tests and the browser tests check
// their screenshots at a few of these widths.
TEST(SmoothPicture, TheFieldIsCrispAtEveryWindowWidth) {
  ASSERT_EQ(test::RunProgram(test::PastSplash()).ending, headless::Ending::ScriptEnd);
  auto copy = std::make_unique<ScreenCopy>();
  for (int y = 0; y < ScreenHeight; ++y)
    for (int x = 0; x < ScreenWidth; ++x) {
      Rgb c = ShownColour(headless::Pixel(x, y));
      copy->pixels[y][x] = 0xFF000000u | uint32_t(c.red) << 16 | uint32_t(c.green) << 8 | c.blue;
    }
  struct Ratio {
    double devicePixels;
    int unit;  // the page's: the fewest device pixels that make whole CSS ones
  };
  int checked = 0;
  for (Ratio ratio : {Ratio{1, 1}, Ratio{1.5, 1}, Ratio{1.5, 3}, Ratio{2, 1}, Ratio{2, 2}, Ratio{3, 1}, Ratio{3, 3}})
    for (int width = 641; width <= 1600; ++width) {
      ScreenFit fit = FitScreen(int(width * ratio.devicePixels), 100000, false, ratio.unit);
      int w = fit.w / fit.block, h = fit.h / fit.block;
      SmoothPicture picture;
      SizeSmoothPicture(picture, w, h);
      // Only the rows and columns looked at are made.
      auto rowAt = [&](int y) { return (2 * y + 1) * h / 960; };
      auto columnAt = [&](int x) { return (2 * x + 1) * w / 1280; };
      std::vector<std::string> faults;
      for (int y = 42; y < 410; y += 40) {
        PictureArea part{columnAt(12), rowAt(y), columnAt(628) - columnAt(12), 1};
        MakeSmoothRows(picture, *copy, part);
        std::string fault = GridFault({&picture.strip[size_t(part.x)], &picture.strip[size_t(part.x + part.w)]},
                                      w / 640.0);
        if (!fault.empty()) faults.push_back("screen row " + std::to_string(y) + ": " + fault);
      }
      for (int x = 20; x < 620; x += 40) {
        std::vector<uint32_t> column;
        for (int y = rowAt(30); y < rowAt(415); y += SmoothPicture::StripRows) {
          PictureArea part{columnAt(x), y, 1, std::min(SmoothPicture::StripRows, rowAt(415) - y)};
          MakeSmoothRows(picture, *copy, part);
          for (int r = 0; r < part.h; ++r) column.push_back(picture.strip[size_t(r) * size_t(w) + size_t(part.x)]);
        }
        std::string fault = GridFault(column, h / 480.0);
        if (!fault.empty()) faults.push_back("screen column " + std::to_string(x) + ": " + fault);
      }
      EXPECT_TRUE(faults.empty()) << "a window " << width << " points wide at " << ratio.devicePixels
                                  << " device pixels a point, in units of " << ratio.unit << ", "
                                  << "the picture " << fit.w << "x" << fit.h << " in blocks of " << fit.block << ": "
                                  << faults.front();
      ++checked;
    }
  EXPECT_EQ(checked, 7 * 960);
}

// The part made again where the screen changed is the picture made anew,
// for changes anywhere, edges and corners included, in bands apart, at
// sizes above and below the screen's.
TEST(SmoothPicture, APartMadeAgainIsThePictureMadeAnew) {
  std::mt19937 random(11);
  for (auto [w, h] : {std::pair{1024, 768}, std::pair{932, 699}, std::pair{2048, 1536}, std::pair{500, 375}}) {
    auto copy = CopyOf(Grey);
    Kept kept(*copy, w, h);
    for (int change = 0; change < 40; ++change) {
      ScreenChange made;
      for (int band = 0; band < 1 + change % 3; ++band) {
        int x1 = int(random() % 640), y1 = int(random() % 480);
        if (change % 5 == 0) x1 = y1 = 0;
        if (change % 5 == 1) x1 = 639, y1 = 479;
        int x2 = std::min(639, x1 + int(random() % 9)), y2 = std::min(479, y1 + int(random() % 9));
        DirtyRect area;
        area.Add(x1, y1, x2, y2);
        uint32_t colour = change % 2 ? White : Black;
        for (int y = y1; y <= y2; ++y)
          for (int x = x1; x <= x2; ++x) copy->pixels[y][x] = colour;
        made.Add(area);
      }
      kept.Update(*copy, made);
      ASSERT_EQ(kept.pixels, Kept(*copy, w, h).pixels) << w << "x" << h << " after change " << change;
    }
  }
}

}  // namespace
