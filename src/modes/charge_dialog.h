// The box that asks for a new charge's value beside the chosen point.
#pragma once
#include <cstdint>

// Appends the charge on a valid value; ESC leaves the table as it was.
// Hides the pointer while it runs and shows it again before returning;
// the hint strip keeps the dialog's hints.
void ChargeValueDialog(uint16_t x, uint16_t y);
