#include "modes/demo_mode.h"

#include <string_view>

#include "field/charge_glyph.h"
#include "field/charge_table.h"
#include "field/field_grid.h"
#include "field/tracer.h"
#include "ui/field_panel.h"
#include "platform/cp866.h"
#include "platform/graphics.h"
#include "platform/keyboard.h"
#include "ui/bevels.h"
#include "ui/hint_bar.h"
#include "ui/menu.h"
#include "ui/mouse.h"
#include "ui/placement_hints.h"
#include "ui/pointer_rules.h"

namespace {

struct StartPoint {
  uint16_t x, y;
};

constexpr Charge DemoCharges[3] = {{200, 100, 10}, {400, 300, 10}, {200, 300, -5}};
constexpr StartPoint DemoStarts[4] = {{250, 100}, {400, 150}, {400, 200}, {200, 250}};

void DescriptionPage() {
  static constexpr cp866::Text hint1 = "Вы находитесь в окне описания программы.";
  static constexpr cp866::Text hint2 = "Для демонстрации работы нажмите ПРОБЕЛ или кнопку мыши";
  static constexpr cp866::Text title = "ПРОГРАММА МОДЕЛИРОВАНИЯ ЭЛЕКТРОСТАТИЧЕСКОГО ПОЛЯ";
  static constexpr cp866::Text line01 = "  Программа предназначена для построения эквипотенциальных поверхностей";
  static constexpr cp866::Text line02 = "электростатического поля, созданного несколькими зарядами.";
  static constexpr cp866::Text line03 = "  Программа  позволяет  расставлять несколько зарядов (до 20) различных";
  static constexpr cp866::Text line04 = "знаков  и величин используя клавиши передвижения курсора на клавиатуре.";
  static constexpr cp866::Text line05 = "Она  также  позволяет  удалять  проставленные  заряды в любом порядке и";
  static constexpr cp866::Text line06 = "просматривать картину  эквипотенциальных  поверхностей поля, созданного";
  static constexpr cp866::Text line07 = "расставленными зарядами.";
  static constexpr cp866::Text line08 = "  В  программе  предусмотрена демонстрация работы на примере нескольких";
  static constexpr cp866::Text line09 = "зарядов различных знаков и величин.";
  static constexpr cp866::Text line10 = "  В  процессе работы с программой вы всегда будете иметь краткую инфор-";
  static constexpr cp866::Text line11 = "мацию  о  текущей операции, выполняемой программой и основных доступных";
  static constexpr cp866::Text line12 = "в  данный  момент клавишах. Она находится в окне в нижней части экрана.";
  static constexpr cp866::Text credit = "KALVERO: модель поля точечных зарядов на плоскости";
  static constexpr std::string_view lines[12] = {line01, line02, line03, line04, line05, line06,
                                                 line07, line08, line09, line10, line11, line12};
  HintBar(hint1, hint2, "");
  ClearFieldPanel();
  SunkenFrame(15, 32, 610, 30);
  SetDrawColour(0);
  DrawText(125, 44, title);
  SetDrawColour(8);
  for (int i = 0; i < 12; ++i) DrawText(40, 100 + 20 * i, lines[i]);
  SetDrawColour(15);
  DrawText(40, 380, credit);
}

// The key is left waiting: whoever comes next reads it.
void WaitForUser() {
  for (;;) {
    uint16_t x, y, buttons;
    MouseRead(x, y, buttons);
    if (buttons != 0 || KeyWaiting()) return;
  }
}

void Demonstration() {
  static constexpr cp866::Text hint1 = "Вы находитесь в окне демонстрации работы программы.";
  static constexpr cp866::Text hint2 = "Для возврата в окно установки зарядов нахмите ESC или кнопку мыши";
  HintBar(hint1, hint2, "");
  ClearFieldPanel();
  DrawFieldGrid();
  ChargeTableRecord saved;
  saved.count = ChargeTable.count;
  for (int i = 1; i <= ChargeTable.count; ++i) saved.charges[i] = ChargeTable.charges[i];
  for (int i = 0; i < 3; ++i) ChargeTable.charges[i + 1] = DemoCharges[i];
  ChargeTable.count = 3;
  for (int i = 1; i <= 3; ++i) DrawCharge(ChargeTable.charges[i].x, ChargeTable.charges[i].y, ChargeTable.charges[i].q);
  for (StartPoint s : DemoStarts) TraceEquipotential(s.x, s.y);
  ChargeTable.count = saved.count;
  for (int i = 1; i <= saved.count; ++i) ChargeTable.charges[i] = saved.charges[i];
}

void BackToPlacement() {
  static constexpr cp866::Text hint2 = "Клавишами передвижения курсора установите заряд затем нажмите Enter";
  HintBar(MenuAndExitHint, hint2, SteeringHint);
  RedrawField();
}

}  // namespace

void DemoMode() {
  MainMenu.Show(false);
  MouseHide();
  DescriptionPage();
  MouseShow();
  WaitForUser();
  MouseHide();
  Demonstration();
  MouseShow();
  WaitForUser();
  MouseHide();
  BackToPlacement();
  MouseShow();
}
