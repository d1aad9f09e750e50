#include "ui/pointer_rules.h"

#include "platform/keyboard.h"
#include "ui/mouse.h"
#include "ui/pointer_shapes.h"

uint8_t ShiftState = 0;

bool InsideFieldRectangle(uint16_t x, uint16_t y) {
  const FieldBounds& f = FieldRectangle;
  return x >= f.left && x <= f.right && y >= f.top && y <= f.bottom;
}

void TrackPointerShape(uint16_t x, uint16_t y, const uint16_t* fieldShape, bool& pointerOutside) {
  bool inside = InsideFieldRectangle(x, y);
  if (inside && pointerOutside) {
    pointerOutside = false;
    MouseSetShape(7, 7, fieldShape);
  }
  if (!inside && !pointerOutside) {
    pointerOutside = true;
    MouseSetShape(1, 1, ArrowPointer);
  }
}

void SteerPointer(uint8_t code, uint16_t x, uint16_t y) {
  int step = (ShiftState & (ShiftRight | ShiftLeft)) ? 15 : 5;
  switch (code) {
    case ScanRight:
      if (x < 625) MouseMoveTo(int16_t(x + step), int16_t(y));
      break;
    case ScanLeft:
      if (x > 14) MouseMoveTo(int16_t(x - step), int16_t(y));
      break;
    case ScanDown:
      if (y < 465) MouseMoveTo(int16_t(x), int16_t(y + step));
      break;
    case ScanUp:
      if (y > 14) MouseMoveTo(int16_t(x), int16_t(y - step));
      break;
    default:
      break;
  }
}

bool TakePassKey(uint16_t buttons, bool leftCounts, bool rightCounts, uint8_t& key) {
  if ((buttons & 1) && leftCounts) {
    key = KeyEnter;
  } else if ((buttons & 2) && rightCounts) {
    key = KeyEscape;
  } else if (KeyWaiting()) {
    key = ReadKey();
    ShiftState = ShiftFlags();
  } else {
    return false;
  }
  return true;
}

bool IsSteeringKey(uint8_t code) {
  return code == ScanRight || code == ScanLeft || code == ScanDown || code == ScanUp;
}
