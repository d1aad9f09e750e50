// The glyphs of the stroke font: the space and "a" to "z".
#pragma once

// Draws c at the pen and moves the pen on to the next cell; a character
// without a glyph draws nothing and leaves the pen where it is.
void DrawStrokeGlyph(char c);
