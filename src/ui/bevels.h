// The bevel primitives of every screen. (x, y) is the top-left corner and
// (width, height) the outer size; the inside is not touched.
#pragma once
#include <cstdint>

// Light along the top and the right, dark along the left and the bottom,
// in a black outline without its corner pixels. Leaves colour 8.
void RaisedFrame(int16_t x, int16_t y, int16_t width, int16_t height);
// The raised bevel with its colours swapped and no outline. Leaves colour 15.
void SunkenFrame(int16_t x, int16_t y, int16_t width, int16_t height);
