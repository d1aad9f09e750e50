#include "field/charge_table.h"
#include "platform/console.h"
#include "platform/cp866.h"
#include "platform/graphics.h"
#include "platform/keyboard.h"
#include "platform/program_end.h"
#include "shell/host_layout_sync.h"
#include "shell/main_screen.h"
#include "shell/main_loop.h"
#include "shell/startup.h"
#include "splash/splash_screen.h"
#include "ui/menu.h"
#include "ui/mouse.h"

namespace {

void NoMouseMessage() {
  static constexpr cp866::Text title = " Программа моделирования электрического поля KALVERO";
  static constexpr cp866::Text line1 = " Невозможно запустить программу. Недоступна мышь или не установлен";
  static constexpr cp866::Text line2 = " драйвер мыши...";
  ConsoleLineEnd();
  ConsoleLineEnd();
  ConsoleWrite(title);
  ConsoleLineEnd();
  ConsoleLineEnd();
  ConsoleLineEnd();
  ConsoleWrite(line1);
  ConsoleLineEnd();
  ConsoleWrite(line2);
  ConsoleLineEnd();
}

}  // namespace

void ProgramMain() {
  ChargeTable.count = 0;
  TakeStartingLayout();
  SetKeyboardRepeat(0, 0);
  RegisterVideoDriver();
  uint16_t buttons;
  if (!MouseReset(buttons)) {
    NoMouseMessage();
    EndProgram(1);
  }
  StartGraphics(VgaDriver, VgaHiMode);
  SplashScreen();
  InitMainMenu();
  DrawMainScreen();
  PlacementMode();
}
