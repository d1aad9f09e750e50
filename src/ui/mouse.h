// The mouse operations over the driver's register record.
#pragma once
#include <cstdint>

#include "platform/mouse_driver.h"

// The record every mouse operation fills and reads back; words an
// operation does not set keep what the previous call left.
extern DriverRegisters MouseState;

// False when no mouse driver answers; buttons gets the button count.
bool MouseReset(uint16_t& buttons);
void MouseShow();
void MouseHide();
void MouseRead(uint16_t& x, uint16_t& y, uint16_t& buttons);
void MouseMoveTo(int16_t x, int16_t y);
void MouseSetShape(int16_t hotX, int16_t hotY, const uint16_t* shape);
