// The program's own stroke font: lower-case Latin letters and the space,
// built from lines and arcs and scaled by one size.
#pragma once
#include <cstdint>
#include <string_view>

// (penX, penY) is the right edge and the reference row of the first cell.
// After every character, drawn or not, a tone of toneHz sounds for toneMs
// and then pauseMs pass. With thick set the line thickness is 3 and stays so.
void StrokeText(int16_t penX, int16_t penY, int16_t size, int16_t gap, uint16_t toneHz,
                uint16_t toneMs, uint16_t pauseMs, bool thick, std::string_view text);
