/*
 * Each operation puts its function number in AX and its arguments in other words of the shared
 * MouseState, calls the driver, and takes any results from the same record.
 */
#include "ui/mouse.h"

DriverRegisters MouseState;

static void CallMouseDriver() { MouseDriverCall(MouseState); }

bool MouseReset(uint16_t& buttons) {
  MouseState.AX = 0;
  CallMouseDriver();
  // AX went in as 0, so a nonzero value here can only have come from the driver.
  if (MouseState.AX == 0) {
    buttons = 0;
    return false;
  }
  buttons = MouseState.BX;
  return true;
}

void MouseShow() {
  MouseState.AX = 1;
  CallMouseDriver();
}

void MouseHide() {
  MouseState.AX = 2;
  CallMouseDriver();
}

void MouseRead(uint16_t& x, uint16_t& y, uint16_t& buttons) {
  MouseState.AX = 3;
  CallMouseDriver();
  x = MouseState.CX;
  y = MouseState.DX;
  buttons = MouseState.BX;
}

void MouseMoveTo(int16_t x, int16_t y) {
  MouseState.AX = 4;
  MouseState.CX = uint16_t(x);
  MouseState.DX = uint16_t(y);
  CallMouseDriver();
}

void MouseSetShape(int16_t hotX, int16_t hotY, const uint16_t* shape) {
  MouseState.AX = 9;
  MouseState.BX = uint16_t(hotX);
  MouseState.CX = uint16_t(hotY);
  MouseState.Shape = shape;
  CallMouseDriver();
}
