/*
 * Fills the phrase templates and picks the Russian noun form that agrees with a number.
 */
#include "described/words.h"

namespace words {

std::string Fill(std::string_view phrase, std::initializer_list<std::string_view> parts) {
  std::string out;
  auto part = parts.begin();
  for (size_t at = 0; at < phrase.size();) {
    size_t hole = phrase.find("{}", at);
    // When the parts run out, the rest is copied as it stands, later "{}" included; surplus parts
    // are ignored.
    if (hole == std::string_view::npos || part == parts.end()) {
      out += phrase.substr(at);
      break;
    }
    out += phrase.substr(at, hole - at);
    out += *part++;
    at = hole + 2;
  }
  return out;
}

std::string_view CountForm(int n, const std::string_view (&forms)[3]) {
  int tens = n % 100, ones = n % 10;
  // Must precede the tests on the last digit: 11 takes "шагов", though 21 takes "шаг".
  if (tens >= 11 && tens <= 14) return forms[2];
  if (ones == 1) return forms[0];
  if (ones >= 2 && ones <= 4) return forms[1];
  return forms[2];
}

}  // namespace words
