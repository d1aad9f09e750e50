// A one-row menu bar: a white box in a black frame holding a row of item
// texts, one of which can be highlighted. A plain record with its
// operations; MainMenu is its one instance, drawn for the whole run and
// never hidden.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

class Menu {
 public:
  int16_t X = 0;
  int16_t Y = 0;
  uint8_t Selected = 1;  // 1..Count, kept from one opening to the next
  std::string Items[7];  // 1..6 used; texts cut to 14 characters
  uint8_t Count = 0;     // 1..5
  int16_t ItemX[6] = {}; // 1..5: left edge of each item's cell
  int16_t Width = 0;     // from X to the right end of the last item's text

  void Init(int16_t x, int16_t y, const std::string_view items[7], uint8_t count);
  void Show(bool highlight);
  // 0 when the user left without choosing, else the item chosen.
  uint8_t Run();
};

extern Menu MainMenu;

// Builds MainMenu at (10, 3) with its five items.
void InitMainMenu();
