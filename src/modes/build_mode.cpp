#include "modes/build_mode.h"

#include "field/tracer.h"
#include "ui/field_panel.h"
#include "platform/cp866.h"
#include "platform/keyboard.h"
#include "ui/hint_bar.h"
#include "ui/mouse.h"
#include "ui/placement_hints.h"
#include "ui/pointer_rules.h"
#include "ui/pointer_shapes.h"

namespace {

void ChoosingHints() {
  static constexpr cp866::Text line1 = "Клавишами или мышью выберите точку затем нажмите Enter или ЛЕВУЮ кнопку мыши";
  static constexpr cp866::Text line3 = "ESC или ПРАВАЯ кнопка мыши - очистка экрана и возврат в установку зарядов";
  ShowHints(line1, SteeringHint, line3);
}

void TraceFrom(uint16_t x, uint16_t y) {
  static constexpr cp866::Text line1 = "Идет построение эквипотенциальной поверхности из точки.";
  static constexpr cp866::Text line2 = "Для отмены построния нажмите ESC";
  MouseHide();
  HintBar(line1, line2, "");
  TraceEquipotential(x, y);
  MouseShow();
}

void Leave() {
  MouseHide();
  RedrawField();
  PlacementHints();
  MouseShow();
}

}  // namespace

void BuildMode() {
  // The menu left the arrow in force.
  bool pointerOutside = true;
  for (;;) {
    ChoosingHints();
    uint16_t x, y;
    uint8_t key;
    for (;;) {
      uint16_t buttons;
      MouseRead(x, y, buttons);
      TrackPointerShape(x, y, PlusPointer, pointerOutside);
      // The left button picks only inside the field; keys pick anywhere.
      if (!TakePassKey(buttons, !pointerOutside, true, key)) continue;
      if (key == KeyEscape || key == KeyEnter || key == KeySpace) break;
      if (key == KeyExtended) {
        uint8_t code = ReadKey();
        if (IsSteeringKey(code)) SteerPointer(code, x, y);
      }
    }
    if (key == KeyEscape) {
      Leave();
      return;
    }
    TraceFrom(x, y);
  }
}
