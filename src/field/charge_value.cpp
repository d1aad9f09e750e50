#include "field/charge_value.h"

bool ReadChargeValue(std::string_view text, int16_t& value) {
  bool negative = false;
  if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
    negative = text[0] == '-';
    text.remove_prefix(1);
  }
  if (text.empty()) return false;
  int magnitude = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    magnitude = magnitude * 10 + (c - '0');
    if (magnitude > MostChargeValue) return false;
  }
  if (magnitude == 0) return false;
  value = int16_t(negative ? -magnitude : magnitude);
  return true;
}
