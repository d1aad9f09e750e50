// Placeholder: being written.
#include "ui/menu.h"
Menu MainMenu;
void Menu::Init(int16_t, int16_t, const std::string_view[7], uint8_t) {}
void Menu::Show(bool) {}
uint8_t Menu::Run() { return 0; }
void Menu::Hide() {}
void Menu::Done() {}
void InitMainMenu() {}
