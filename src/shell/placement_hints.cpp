#include "shell/placement_hints.h"

#include "platform/cp866.h"
#include "shell/hint_bar.h"
#include "ui/mouse.h"

void PlacementHints() {
  static constexpr cp866::Text line1 = "F10 - меню ▌ Alt-X - выход в DOS";
  static constexpr cp866::Text line2 = "Установите заряд затем нажмите Enter или ЛЕВУЮ кнопку мыши";
  static constexpr cp866::Text line3 = "Для ускорения движения курсора используйте клавиши Shift + ↑ ↓ → ←.";
  HintBar(line1, line2, line3);
}

void ShowPlacementHints() {
  MouseHide();
  PlacementHints();
  MouseShow();
}
