// The glyph that marks a charge: a grey disc in a black ring with a minus
// or a plus, and the magnitude written to its lower right.
#pragma once
#include <cstdint>

// Relies on the solid grey fill that every caller selects before it
// clears its area; leaves the drawing colour 0.
void DrawCharge(uint16_t x, uint16_t y, int16_t q);
// Every charge of the table, in table order.
void DrawAllCharges();
