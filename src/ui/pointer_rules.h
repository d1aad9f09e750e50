// Rules shared by the three pointing modes (placement, build, delete):
// the pointer's shape follows the field's edge, and the cursor keys steer.
#pragma once
#include <cstdint>

#include "platform/cp866.h"

// The keyboard shift flags read right after the most recent key.
extern uint8_t ShiftState;

// The field rectangle of the pointing modes, its edges inside it: where the
// pointer takes the mode's own shape and a charge can be placed.
struct FieldBounds {
  int left, top, right, bottom;
};
inline constexpr FieldBounds FieldRectangle{16, 31, 624, 409};
bool InsideFieldRectangle(uint16_t x, uint16_t y);

// Installs fieldShape on crossing into the field rectangle and the arrow
// on crossing out; pointerOutside tells which is in force.
void TrackPointerShape(uint16_t x, uint16_t y, const uint16_t* fieldShape, bool& pointerOutside);

// Moves the pointer for a cursor key's scan code: 5 pixels, 15 with Shift.
// The bound is tested before the step, and the step is not clamped.
void SteerPointer(uint8_t code, uint16_t x, uint16_t y);

// The hint line of every pointing mode that tells how to steer faster.
inline constexpr cp866::Text SteeringHint = "Для ускорения движения курсора используйте клавиши Shift + ↑ ↓ → ←.";

// True for the four cursor keys' scan codes.
bool IsSteeringKey(uint8_t code);

// The key of one pass of a pointing mode's loop: a held left button counts
// as Enter where leftCounts, a held right button as ESC where rightCounts,
// or else the next key typed, with ShiftState read right after it. False
// when there is none.
bool TakePassKey(uint16_t buttons, bool leftCounts, bool rightCounts, uint8_t& key);
