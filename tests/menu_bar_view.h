// What the menu bar and the hint strip look like on the screen, for tests
// of the menu and of the main loop that opens it.
#pragma once
#include <cstdint>
#include <set>
#include <string_view>
#include <utility>
#include <vector>

#include "harness.h"
#include "platform/cp866.h"
#include "platform/graphics.h"
#include "platform/keyboard.h"

// The 8x8 screen font the program carries, in code page 866 order.
extern const uint8_t ScreenFont[256][8];

namespace test {

// MainMenu's layout on the screen, items 1..5.
constexpr int ItemLeft[6] = {0, 10, 94, 162, 238, 346};
constexpr int ItemTextWidth[6] = {0, 72, 56, 64, 96, 40};
constexpr int BarTop = 3, BarBottom = 19, BarWhiteRight = 394, FrameRight = 397;

inline constexpr cp866::Text ItemBuild = "ПОСТРОИТЬ";
inline constexpr cp866::Text ItemDelete = "УДАЛИТЬ";
inline constexpr cp866::Text ItemClear = "ОЧИСТИТЬ";
inline constexpr cp866::Text ItemDemo = "ДЕМОНСТРАЦИЯ";
inline constexpr cp866::Text ItemExit = "ВЫХОД";
inline const std::string_view ItemText[6] = {{}, ItemBuild, ItemDelete, ItemClear, ItemDemo, ItemExit};

inline constexpr cp866::Text Placement1 = "F10 - меню ▌ Alt-X - выход в DOS";
inline constexpr cp866::Text Placement2 = "Установите заряд затем нажмите Enter или ЛЕВУЮ кнопку мыши";
inline constexpr cp866::Text Placement3 = "Для ускорения движения курсора используйте клавиши Shift + ↑ ↓ → ←.";
inline constexpr cp866::Text MenuHint1 = "Клавишами передвижения курсора перемещайтесь по пунктам меню";
inline constexpr cp866::Text MenuHint2 = "ESC или ПРАВАЯ кнопка мыши - выход из меню";
inline constexpr cp866::Text MenuHint3 = "Enter или ЛЕВАЯ кнопка мыши - выбор пункта меню";

using Pixels = std::vector<uint8_t>;

inline Pixels Capture(int x1, int y1, int x2, int y2) {
  Pixels out;
  for (int y = y1; y <= y2; ++y)
    for (int x = x1; x <= x2; ++x) out.push_back(headless::Pixel(x, y));
  return out;
}

inline Pixels HintStrip() { return Capture(10, 430, 625, 470); }

// The pixels the font sets for text drawn at (x, y), worked out from the
// font itself so that no run is disturbed.
inline std::set<std::pair<int, int>> TextInk(std::string_view text, int x, int y) {
  std::set<std::pair<int, int>> ink;
  for (unsigned char c : text) {
    for (int row = 0; row < 8; ++row)
      for (int col = 0; col < 8; ++col)
        if (ScreenFont[c][row] & (0x80 >> col)) ink.insert({x + col, y + row});
    x += 8;
  }
  return ink;
}

// The hint strip as it should read with these three lines: grey, with the
// lines in black at x 20, y 435, 445 and 455.
inline Pixels HintStripWith(std::string_view a, std::string_view b, std::string_view c) {
  constexpr int x1 = 10, y1 = 430, x2 = 625, y2 = 470;
  Pixels strip((x2 - x1 + 1) * (y2 - y1 + 1), Grey);
  int y = 435;
  for (std::string_view line : {a, b, c}) {
    for (auto [px, py] : TextInk(line, 20, y))
      if (px >= x1 && px <= x2 && py >= y1 && py <= y2) strip[(py - y1) * (x2 - x1 + 1) + (px - x1)] = Black;
    y += 10;
  }
  return strip;
}
inline Pixels PlacementStrip() { return HintStripWith(Placement1, Placement2, Placement3); }
inline Pixels MenuStrip() { return HintStripWith(MenuHint1, MenuHint2, MenuHint3); }

// Pixels of one colour inside a rectangle.
inline std::set<std::pair<int, int>> PixelsOf(uint8_t colour, int x1, int y1, int x2, int y2) {
  std::set<std::pair<int, int>> found;
  for (int y = y1; y <= y2; ++y)
    for (int x = x1; x <= x2; ++x)
      if (headless::Pixel(x, y) == colour) found.insert({x, y});
  return found;
}

// Bit k set for each item whose highlight bar stands, corner to corner.
inline int HighlightedItems() {
  int mask = 0;
  for (int k = 1; k <= 5; ++k)
    if (headless::Pixel(ItemLeft[k] + 1, BarTop + 1) == DarkGrey &&
        headless::Pixel(ItemLeft[k] + ItemTextWidth[k] + 10, BarTop + 15) == DarkGrey)
      mask |= 1 << k;
  return mask;
}

// No trace of a highlight inside the white bar.
inline bool BarPlain() { return PixelsOf(DarkGrey, 11, BarTop + 1, BarWhiteRight, BarBottom - 1).empty(); }

inline Script OpenByF10() { return PastSplash().Ext(ScanF10); }

}  // namespace test
