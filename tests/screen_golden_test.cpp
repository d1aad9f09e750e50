// Whole screens as the user sees them (colours through the registers, the
// pointer included), fingerprinted and compared with fingerprints kept
// here. Every build runs this same table, so a build whose arithmetic or
// library differs in a single pixel (the WebAssembly one: its own maths
// library and vector lanes) fails it. A new fingerprint is printed on
// failure, with the screen saved beside the test binary.
#include <cinttypes>
#include <cstdio>
#include <functional>
#include <vector>

#include "field/charge_table.h"
#include "field_view.h"
#include "harness.h"
#include "platform/keyboard.h"

using namespace test;

namespace {

uint64_t ShownScreenFingerprint() {
  uint64_t h = 14695981039346656037u;  // FNV-1a
  for (int y = 0; y < ScreenHeight; ++y)
    for (int x = 0; x < ScreenWidth; ++x) {
      uint8_t rgb[3];
      headless::ShownRgb(x, y, rgb);
      for (uint8_t b : rgb) h = (h ^ b) * 1099511628211u;
    }
  return h;
}

const std::vector<Charge> TwentyCharges = {
    {80, 60, 30},    {560, 80, -20},  {320, 120, 50}, {150, 200, -40}, {480, 220, 25},
    {250, 330, 60},  {420, 380, -35}, {100, 380, 15}, {600, 300, -10}, {350, 250, -45},
    {200, 80, 12},   {520, 150, 70},  {60, 250, -8},  {300, 50, 22},   {450, 60, -18},
    {180, 280, 33},  {560, 390, 44},  {380, 180, -27}, {240, 160, 9},  {500, 320, -55}};

// The menu opens on "ПОСТРОИТЬ"; "ДЕМОНСТРАЦИЯ" is three to the right.
Script IntoDemonstration() {
  Script s = PastSplash();
  s.Ext(ScanF10).Ext(ScanRight).Ext(ScanRight).Ext(ScanRight).Key(KeyEnter);
  return s;
}

struct ScreenCase {
  const char* name;
  std::function<headless::Result()> run;
  uint64_t fingerprint;
};

void PrintTo(const ScreenCase& c, std::ostream* os) { *os << c.name; }

class Screen : public ::testing::TestWithParam<ScreenCase> {};

TEST_P(Screen, LooksAsItAlwaysHas) {
  const ScreenCase& c = GetParam();
  headless::Result result = c.run();
  ASSERT_EQ(result.ending, headless::Ending::ScriptEnd) << "the program should be waiting for the user";
  uint64_t fingerprint = ShownScreenFingerprint();
  EXPECT_EQ(fingerprint, c.fingerprint) << "new fingerprint 0x" << std::hex << fingerprint;
  if (HasFailure()) SaveScreen(std::string("screen_") + c.name);
}

INSTANTIATE_TEST_SUITE_P(Golden, Screen, ::testing::Values(
    // Stroke letters, drawn by the pen.
    ScreenCase{"Splash", [] { return test::Run(Script()); }, 0xc8e305b881b2a055},
    // Frames, menu bar, grid and the hint strip's text.
    ScreenCase{"MainScreen", [] { return test::Run(PastSplash()); }, 0xd0374f4a64c0237b},
    // The description page.
    ScreenCase{"DescriptionPage", [] { return test::Run(IntoDemonstration()); }, 0xaa1e62f8a5d8ad2c},
    // The demonstration's three charges and four lines, to the last pixel.
    ScreenCase{"Demonstration", [] {
      Script s = IntoDemonstration();
      s.Key(' ').Wait(60'000);
      return test::Run(s);
    }, 0x18de032bbdcfc1c3},
    // Twenty charges and lines traced from mouse clicks in build mode,
    // where the vector lanes do the work.
    ScreenCase{"TwentyChargesTraced", [] {
      Script s;
      s.Ext(ScanF10).Key(KeyEnter).Wait(2);
      for (auto [x, y] : std::vector<std::pair<int, int>>{{320, 222}, {100, 100}, {400, 300}, {550, 250},
                                                          {300, 400}, {480, 260}, {150, 240}, {420, 120}})
        s.Click(x, y).Wait(20'000);
      return test::Run(s, [] { StartWithCharges(TwentyCharges); });
    }, 0x2a3e2bb022e45b76}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
