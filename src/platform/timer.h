// Time: a millisecond clock and a delay that keeps the screen and the
// input alive while it waits.
#pragma once
#include <cstdint>

// Milliseconds since an arbitrary start.
uint64_t ClockMilliseconds();
// Waits ms milliseconds without burning the processor; 0 returns at once.
// Keys typed meanwhile stay queued.
void Delay(unsigned ms);
