#include "shell/placement_mode.h"

#include "field/charge_table.h"
#include "platform/keyboard.h"
#include "shell/leave.h"
#include "shell/placement_hints.h"
#include "ui/mouse.h"
#include "ui/pointer_rules.h"
#include "ui/pointer_shapes.h"

namespace {

bool InMenuBarClickRegion(uint16_t x, uint16_t y, uint16_t buttons) {
  return buttons == 1 && x >= 16 && x <= 489 && y >= 6 && y <= 19;
}

}  // namespace

void PlacementMode() {
  bool pointerOutside = false;
  MouseSetShape(7, 7, TargetPointer);
  MouseMoveTo(320, 200);
  PlacementHints();
  MouseShow();
  for (;;) {
    uint16_t x, y, buttons;
    MouseRead(x, y, buttons);
    TrackPointerShape(x, y, TargetPointer, pointerOutside);
    if (InMenuBarClickRegion(x, y, buttons)) continue;
    uint8_t key;
    if (buttons & 1) {
      key = KeyEnter;
    } else if (KeyWaiting()) {
      key = ReadKey();
      ShiftState = ShiftFlags();
    } else {
      continue;
    }
    if (key == KeyExtended) {
      uint8_t code = ReadKey();
      if (IsSteeringKey(code)) SteerPointer(code, x, y);
      else if (code == ScanAltX) LeaveWithPosition(x, y);
    }
  }
}
