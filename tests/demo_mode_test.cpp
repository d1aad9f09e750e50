#include <cstdlib>
#include <cstring>
#include <string_view>
#include <vector>

#include "field/charge_glyph.h"
#include "field/charge_table.h"
#include "field/tracer.h"
#include "field_view.h"
#include "harness.h"
#include "platform/cp866.h"
#include "platform/graphics.h"
#include "platform/machine/machine.h"
#include "shell/main_screen.h"
#include "shell/main_loop.h"
#include "ui/hint_bar.h"
#include "ui/menu.h"
#include "ui/mouse.h"
#include "ui/pointer_shapes.h"

using namespace test;
using headless::Ending;
using headless::Pixel;

namespace {

constexpr cp866::Text Page1 = "Вы находитесь в окне описания программы.";
constexpr cp866::Text Page2 = "Для демонстрации работы нажмите ПРОБЕЛ или кнопку мыши";
constexpr cp866::Text Demo1 = "Вы находитесь в окне демонстрации работы программы.";
constexpr cp866::Text Demo2 = "Для возврата в окно установки зарядов нахмите ESC или кнопку мыши";
constexpr cp866::Text Back1 = "F10 - меню ▌ Alt-X - выход в DOS";
constexpr cp866::Text Back2 = "Клавишами передвижения курсора установите заряд затем нажмите Enter";
constexpr cp866::Text Back3 = "Для ускорения движения курсора используйте клавиши Shift + ↑ ↓ → ←.";
constexpr cp866::Text Menu1 = "Клавишами передвижения курсора перемещайтесь по пунктам меню";
constexpr cp866::Text Menu2 = "ESC или ПРАВАЯ кнопка мыши - выход из меню";
constexpr cp866::Text Menu3 = "Enter или ЛЕВАЯ кнопка мыши - выбор пункта меню";

struct Point {
  uint16_t x, y;
};
constexpr Point LineStarts[4] = {{250, 100}, {400, 150}, {400, 200}, {200, 250}};

// Marks standing in for lines traced earlier.
void EarlierLines() {
  for (int d = 0; d < 300; ++d) PutPixel(100 + d, 60 + d, 0);
}

headless::Result RunWith(const std::vector<Charge>& charges, const Script& script, bool earlierLines = false) {
  return test::Run(script, [&] { StartWithCharges(charges, earlierLines ? EarlierLines : nullptr); });
}

// The menu opens on "ПОСТРОИТЬ"; "ДЕМОНСТРАЦИЯ" is three to the right.
Script IntoDemo() { return Script().Ext(ScanF10).Ext(ScanRight).Ext(ScanRight).Ext(ScanRight).Key(KeyEnter); }

// Past the description page and then, once the four lines are drawn (a
// minute outlasts them), the key that ends the demonstration.
Script ThroughDemo(uint8_t pageKey, KeyCode endKey) {
  return IntoDemo().Key(pageKey).Wait(60'000).Burst({endKey});
}

bool StripShows(std::string_view a, std::string_view b, std::string_view c) {
  return AreaShows(10, 430, 625, 470, [&] { HintBar(a, b, c); });
}

// A text on a grey band, as drawn on a cleared panel.
bool TextShows(int x, int y, int colour, std::string_view text) {
  return AreaShows(18, y, 621, y + 7, [&] {
    SetFillColour(7);
    FillBar(18, y, 621, y + 7);
    SetDrawColour(colour);
    DrawText(x, y, text);
  });
}

// The demonstration's picture made directly: the grid, its three charges
// and the lines from the chosen starts.
std::vector<uint8_t> DemoPicture(std::vector<int> lines) {
  test::Run(Script(), [&] {
    StartWithCharges({{200, 100, 10}, {400, 300, 10}, {200, 300, -5}}, [&] {
      for (int i : lines) TraceEquipotential(LineStarts[i].x, LineStarts[i].y);
      for (;;) KeyWaiting();
    });
  });
  return FieldPanel();
}

std::vector<Charge> TwentyCharges() {
  std::vector<Charge> charges;
  for (int i = 0; i < 20; ++i)
    charges.push_back({uint16_t(40 + 28 * i), uint16_t(60 + 15 * i), int16_t(i % 2 ? -(i + 1) : 5 * i + 1)});
  return charges;
}

TEST(DemoMode, DescriptionPage) {
  auto result = RunWith({{320, 200, 7}}, IntoDemo(), true);
  ASSERT_EQ(result.ending, Ending::ScriptEnd);
  EXPECT_TRUE(StripShows(Page1, Page2, ""));
  // The menu's highlight on "ДЕМОНСТРАЦИЯ" is gone.
  EXPECT_EQ(Pixel(240, 5), White);
  // The title box's bevel: dark along the top and right, light along the
  // left and bottom.
  EXPECT_EQ(Pixel(100, 33), DarkGrey);
  EXPECT_EQ(Pixel(623, 45), DarkGrey);
  EXPECT_EQ(Pixel(16, 45), White);
  EXPECT_EQ(Pixel(100, 60), White);
  static constexpr cp866::Text title = "ПРОГРАММА МОДЕЛИРОВАНИЯ ЭЛЕКТРОСТАТИЧЕСКОГО ПОЛЯ";
  EXPECT_TRUE(TextShows(125, 44, Black, title));
  struct Line {
    int y;
    std::string_view text;
  };
  static constexpr cp866::Text l1 = "  Программа предназначена для построения эквипотенциальных поверхностей";
  static constexpr cp866::Text l2 = "электростатического поля, созданного несколькими зарядами.";
  static constexpr cp866::Text l3 = "  Программа  позволяет  расставлять несколько зарядов (до 20) различных";
  static constexpr cp866::Text l4 = "знаков  и величин используя клавиши передвижения курсора на клавиатуре.";
  static constexpr cp866::Text l5 = "Она  также  позволяет  удалять  проставленные  заряды в любом порядке и";
  static constexpr cp866::Text l6 = "просматривать картину  эквипотенциальных  поверхностей поля, созданного";
  static constexpr cp866::Text l7 = "расставленными зарядами.";
  static constexpr cp866::Text l8 = "  В  программе  предусмотрена демонстрация работы на примере нескольких";
  static constexpr cp866::Text l9 = "зарядов различных знаков и величин.";
  static constexpr cp866::Text l10 = "  В  процессе работы с программой вы всегда будете иметь краткую инфор-";
  static constexpr cp866::Text l11 = "мацию  о  текущей операции, выполняемой программой и основных доступных";
  static constexpr cp866::Text l12 = "в  данный  момент клавишах. Она находится в окне в нижней части экрана.";
  const Line lines[] = {{100, l1}, {120, l2}, {140, l3}, {160, l4},  {180, l5},  {200, l6},
                        {220, l7}, {240, l8}, {260, l9}, {280, l10}, {300, l11}, {320, l12}};
  for (const Line& line : lines) EXPECT_TRUE(TextShows(40, line.y, DarkGrey, line.text)) << line.y;
  int credit = 0;
  for (int y = 380; y < 388; ++y)
    for (int x = 40; x < 200; ++x) credit += Pixel(x, y) == White;
  EXPECT_GT(credit, 50);
  // Nothing else is left of the field: no grid, no charge, no line.
  for (int y = 62; y <= 418; ++y) {
    bool textRow = (y >= 100 && y < 328 && (y - 100) % 20 < 8) || (y >= 380 && y < 388);
    for (int x = 8; x <= 631 && !textRow; ++x) ASSERT_EQ(Pixel(x, y), Grey) << x << "," << y;
  }
  const PointerState& p = headless::State().pointer;
  EXPECT_EQ(p.level, 0);
  EXPECT_EQ(std::memcmp(p.shape, ArrowPointer, sizeof p.shape), 0);
}

struct EscCase {
  const char* name;
  uint8_t pageKey;   // the key that ends the description page
  int escAtLine;     // ESC pressed as this line (0..3) starts; -1 none
  int stoppedLine;   // the line cut short after its first pixel; -1 none
};

TEST(DemoMode, EscStopsOnlyTheLineBeingTraced) {
  const EscCase cases[] = {
      {"Space ends the page", ' ', -1, -1},
      {"another key ends the page", 'q', -1, -1},
      {"ESC ends the page", KeyEscape, -1, 0},
      {"ESC during the second line", ' ', 1, 1},
      {"ESC during the last line", ' ', 3, 3},
  };
  for (const EscCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<int> others;
    for (int i = 0; i < 4; ++i)
      if (i != c.stoppedLine) others.push_back(i);
    const std::vector<uint8_t> expected = DemoPicture(others);

    bool pressed = false;
    headless::OnFrame([&] {
      if (c.escAtLine < 0 || pressed || ChargeTable.count != 3) return;
      const Point s = LineStarts[c.escAtLine];
      for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
          if ((dx || dy) && Pixel(s.x + dx, s.y + dy) == Black) pressed = true;
      if (pressed) KeyboardQueue({KeyEscape, 0});
    });
    auto result = RunWith({}, IntoDemo().Key(c.pageKey));
    ASSERT_EQ(result.ending, Ending::ScriptEnd);
    EXPECT_TRUE(StripShows(Demo1, Demo2, ""));
    EXPECT_EQ(headless::State().pointer.level, 0);
    EXPECT_EQ(ChargeTable.count, 0);

    // The shown picture differs from one without the stopped line by that
    // line's first pixel, next to its start.
    const std::vector<uint8_t> shown = FieldPanel();
    int differing = 0;
    for (size_t i = 0; i < shown.size(); ++i)
      if (shown[i] != expected[i]) {
        ++differing;
        int x = 5 + int(i % 630), y = 22 + int(i / 630);
        ASSERT_GE(c.stoppedLine, 0) << x << "," << y;
        EXPECT_EQ(shown[i], Black);
        EXPECT_LE(std::abs(x - LineStarts[c.stoppedLine].x), 1);
        EXPECT_LE(std::abs(y - LineStarts[c.stoppedLine].y), 1);
      }
    EXPECT_EQ(differing, c.stoppedLine >= 0 ? 1 : 0);
  }
}

TEST(DemoMode, TheUsersTwentyChargesComeBackInOrderOnAFreshField) {
  const std::vector<Charge> charges = TwentyCharges();
  RunWith(charges, Script());
  const std::vector<uint8_t> expected = FieldPanel();

  auto result = RunWith(charges, ThroughDemo(' ', Ascii(' ')), true);
  ASSERT_EQ(result.ending, Ending::ScriptEnd);
  ASSERT_EQ(ChargeTable.count, 20);
  for (int i = 1; i <= 20; ++i) {
    EXPECT_EQ(ChargeTable.charges[i].x, charges[i - 1].x) << i;
    EXPECT_EQ(ChargeTable.charges[i].y, charges[i - 1].y) << i;
    EXPECT_EQ(ChargeTable.charges[i].q, charges[i - 1].q) << i;
  }
  EXPECT_TRUE(FieldPanel() == expected);
  EXPECT_TRUE(StripShows(Back1, Back2, Back3));
  EXPECT_EQ(headless::State().pointer.level, 0);
}

TEST(DemoMode, WithoutChargesTheFieldShowsTheGridAloneAfterwards) {
  RunWith({}, Script());
  const std::vector<uint8_t> expected = FieldPanel();
  auto result = RunWith({}, ThroughDemo(' ', Ascii(KeyEscape)), true);
  ASSERT_EQ(result.ending, Ending::ScriptEnd);
  EXPECT_EQ(ChargeTable.count, 0);
  EXPECT_TRUE(FieldPanel() == expected);
  // ESC means nothing to the main loop.
  EXPECT_TRUE(StripShows(Back1, Back2, Back3));
}

TEST(DemoMode, TheKeyThatEndsTheDemonstrationGoesToTheMainLoop) {
  auto result = RunWith({}, ThroughDemo(' ', Extended(ScanAltX)));
  ASSERT_EQ(result.ending, Ending::Exit);
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_EQ(headless::ConsoleText(), "320  200");

  result = RunWith({}, ThroughDemo(' ', Extended(ScanF10)));
  ASSERT_EQ(result.ending, Ending::ScriptEnd);
  EXPECT_TRUE(StripShows(Menu1, Menu2, Menu3));
}

TEST(DemoMode, AButtonStillHeldEndsEachWaitAtOnce) {
  RunWith({}, Script());
  const std::vector<uint8_t> expected = FieldPanel();
  // The button goes down on the description page and stays down, with the
  // pointer below the field where the main loop ignores it; the run goes
  // on for a minute, and it ends in the main loop.
  auto result = RunWith({}, IntoDemo().MoveTo(600, 450).SetButtons(1).Wait(60'000));
  ASSERT_EQ(result.ending, Ending::ScriptEnd);
  EXPECT_TRUE(StripShows(Back1, Back2, Back3));
  EXPECT_TRUE(FieldPanel() == expected);
}

}  // namespace
