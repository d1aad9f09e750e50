// The four pointer shapes: 16 rows of screen mask, then 16 of cursor mask;
// bit 15 is a row's leftmost pixel.
#pragma once
#include <cstdint>

extern const uint16_t PlusPointer[32];    // build mode, hot spot (7, 7)
extern const uint16_t CrossPointer[32];   // delete mode, hot spot (7, 7)
extern const uint16_t TargetPointer[32];  // charge placement, hot spot (7, 7)
extern const uint16_t ArrowPointer[32];   // everywhere else, hot spot (1, 1)
