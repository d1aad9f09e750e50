// The rule for a charge's value, as typed in the value dialog: an optional
// single sign, then one or more digits, and nothing else; nonzero and at
// most 100 in magnitude.
#pragma once
#include <cstdint>
#include <string_view>

constexpr int MostChargeValue = 100;

// True when text is a charge's value, which then goes into value.
bool ReadChargeValue(std::string_view text, int16_t& value);
