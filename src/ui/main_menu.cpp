// MainMenu, the one menu, with its five items.
#include "platform/cp866.h"
#include "ui/menu.h"

Menu MainMenu;

void InitMainMenu() {
  static constexpr cp866::Text build = "ПОСТРОИТЬ";
  static constexpr cp866::Text remove = "УДАЛИТЬ";
  static constexpr cp866::Text clear = "ОЧИСТИТЬ";
  static constexpr cp866::Text demo = "ДЕМОНСТРАЦИЯ";
  static constexpr cp866::Text leave = "ВЫХОД";
  // Slot 0 is unused and slot 6 is left empty.
  const std::string_view items[7] = {{}, build, remove, clear, demo, leave, {}};
  MainMenu.Init(10, 3, items, 5);
}
