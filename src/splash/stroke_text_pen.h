// StrokeText that also tells where its pen ended, for a caller that goes on
// drawing beside the text.
#pragma once
#include <cstdint>
#include <string_view>

// Draws exactly as StrokeText does and gives the pen x after the last
// character.
int16_t StrokeTextPen(int16_t penX, int16_t penY, int16_t size, int16_t gap, uint16_t toneHz,
                      uint16_t toneMs, uint16_t pauseMs, bool thick, std::string_view text);
