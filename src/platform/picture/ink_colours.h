// The ink picture's colours: each of the 16 drawing colours mapped once to
// the colour it takes on white paper. The screen's grey fills become the
// paper, its white grid and axes a light grey, its black lines, glyphs and
// texts stay black, the bevels' dark grey a middle grey, and the colours
// the main screens do not use their own hues dark enough for paper, no two
// alike. docs/pictures.md shows the table.
#pragma once
#include "platform/picture/colours.h"

extern const Rgb InkColours[16];
