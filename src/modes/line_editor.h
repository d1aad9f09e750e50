// A one-line text editor drawn in graphics mode.
#pragma once
#include <bitset>
#include <cstdint>
#include <string>
#include <string_view>

using CharSet = std::bitset<256>;

// What EditLine returns when the user pressed ESC.
constexpr std::string_view EditCancelled = "ESC_Cancelled";

// Reads keys until Enter (the text typed, maybe empty) or ESC
// (EditCancelled). (x, y) is the top-left of the first character's cell;
// only characters in allowed are taken, at most maxLen of them. Expects a
// grey background: it erases by drawing again in colour 7.
std::string EditLine(int16_t x, int16_t y, const CharSet& allowed, uint8_t maxLen);
