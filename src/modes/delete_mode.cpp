#include "modes/delete_mode.h"

#include "field/charge_table.h"
#include "ui/field_panel.h"
#include "platform/cp866.h"
#include "platform/keyboard.h"
#include "platform/timer.h"
#include "ui/hint_bar.h"
#include "ui/mouse.h"
#include "ui/placement_hints.h"
#include "ui/pointer_rules.h"
#include "ui/pointer_shapes.h"

namespace {

void EntryHints() {
  static constexpr cp866::Text line1 = "Укажите нужный заряд и нажмите Enter или ЛЕВУЮ кнопку мыши";
  static constexpr cp866::Text line3 = "ESC или ПРАВАЯ кнопка мыши - отмена удаления";
  ShowHints(line1, SteeringHint, line3);
}

void NoChargeHints() {
  static constexpr cp866::Text line1 = "Вы не указали курсором ни одного заряда. ";
  static constexpr cp866::Text line2 = "Укажите заряд и нажмите Enter или ЛЕВУЮ кнопку мыши";
  ShowHints(line1, line2, SteeringHint);
}

int Distance(uint16_t a, uint16_t b) { return a > b ? a - b : b - a; }

// The earliest entry whose centre lies in the 5x5 square around the hot
// spot, or 0.
int ChargeUnder(uint16_t x, uint16_t y) {
  for (int i = 1; i <= ChargeTable.count; ++i)
    if (Distance(ChargeTable.charges[i].x, x) <= 2 && Distance(ChargeTable.charges[i].y, y) <= 2) return i;
  return 0;
}

// Closes the gap so that the table keeps its placement order.
void RemoveCharge(int i) {
  for (int j = i; j < ChargeTable.count; ++j) ChargeTable.charges[j] = ChargeTable.charges[j + 1];
  --ChargeTable.count;
}

}  // namespace

void DeleteMode() {
  EntryHints();
  // The menu left the arrow in force.
  bool pointerOutside = true;
  for (;;) {
    uint16_t x, y, buttons;
    MouseRead(x, y, buttons);
    TrackPointerShape(x, y, CrossPointer, pointerOutside);
    uint8_t key;
    // The left button picks wherever the pointer is.
    if (!TakePassKey(buttons, true, true, key)) continue;
    if (key == KeyEscape) {
      ShowPlacementHints();
      return;
    }
    if (key == KeyEnter || key == KeySpace) {
      int i = ChargeUnder(x, y);
      if (i == 0) {
        NoChargeHints();
        continue;
      }
      RemoveCharge(i);
      MouseHide();
      RedrawField();
      PlacementHints();
      Delay(200);
      MouseShow();
      return;
    }
    if (key == KeyExtended) {
      uint8_t code = ReadKey();
      if (IsSteeringKey(code)) SteerPointer(code, x, y);
    }
  }
}
