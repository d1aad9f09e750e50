// The charge glyph over the field's grid.
#include "field/charge_glyph.h"
#include "field/charge_table.h"
#include "field/field_grid.h"
#include "harness.h"
#include "platform/graphics.h"

using namespace test;
using headless::Pixel;

extern const uint8_t ScreenFont[256][8];

namespace {

// The grid on a grey field with the table's charges drawn over it, as every
// redraw of the field does it.
void DrawField(const std::vector<Charge>& charges) {
  test::Run(Script(), [&] {
    StartGraphics(VgaDriver, VgaHiMode);
    SetFillColour(7);
    FillBar(5, 22, 634, 421);
    DrawFieldGrid();
    ChargeTable.count = 0;
    for (const Charge& c : charges) ChargeTable.charges[++ChargeTable.count] = c;
    DrawAllCharges();
    for (;;) KeyWaiting();
  });
}

// Whether the ink of c's glyph stands in black in the 8x8 cell at (x, y).
bool CellShows(int x, int y, char c) {
  for (int row = 0; row < 8; ++row)
    for (int col = 0; col < 8; ++col)
      if ((ScreenFont[uint8_t(c)][row] & (0x80 >> col)) && Pixel(x + col, y + row) != Black) return false;
  return true;
}

TEST(ChargeGlyph, EmptyTableLeavesTheGridAlone) {
  DrawField({});
  // A grid line crossing (320, 222) and a plain grid crossing (280, 182).
  EXPECT_EQ(Pixel(320, 222), White);
  EXPECT_EQ(Pixel(280, 182), White);
  EXPECT_EQ(Pixel(283, 185), Grey);
}

TEST(ChargeGlyph, RingStrokeAndUnsignedLabelOverTheGrid) {
  struct Case { int16_t q; bool plus; const char* label; } cases[] = {
      {-5, false, "5"}, {5, true, "5"}, {-100, false, "100"}, {100, true, "100"}, {1, true, "1"}};
  for (auto c : cases) {
    // On a grid crossing, so that the disc must hide the lines under it.
    DrawField({{280, 182, c.q}});
    for (auto [dx, dy] : {std::pair{5, 0}, {-5, 0}, {0, 5}, {0, -5}}) EXPECT_EQ(Pixel(280 + dx, 182 + dy), Black);
    for (int d = -3; d <= 3; ++d) EXPECT_EQ(Pixel(280 + d, 182), Black) << "minus stroke " << d;
    EXPECT_EQ(Pixel(280, 182 - 3), c.plus ? Black : Grey) << c.q;
    EXPECT_EQ(Pixel(280, 182 + 3), c.plus ? Black : Grey) << c.q;
    // Grid lines under the disc are hidden by its grey inside.
    EXPECT_EQ(Pixel(280 - 2, 182 - 2), Grey);
    EXPECT_EQ(Pixel(280 + 4, 182), Grey) << "grid line between the stroke and the ring";
    EXPECT_EQ(Pixel(280 - 4, 182 - 1), Grey) << "grid line inside the disc";
    EXPECT_EQ(Pixel(280, 182 - 6), White) << "grid line outside the disc";
    for (int i = 0; c.label[i]; ++i) EXPECT_TRUE(CellShows(285 + 8 * i, 187, c.label[i])) << c.q;
  }
}

TEST(ChargeGlyph, LaterChargesLieOverEarlierOnes) {
  DrawField({{300, 200, 7}, {304, 200, -3}});
  // The second disc's grey inside covers the first one's ring at x 305.
  EXPECT_EQ(Pixel(305, 200), Black);  // the second charge's minus stroke
  EXPECT_EQ(Pixel(305, 198), Grey);   // the first ring, under the second disc
  EXPECT_EQ(Pixel(300, 197), Black);  // the first plus, outside the second disc
}

}  // namespace
