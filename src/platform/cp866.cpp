/*
 * Turns code page 866 bytes into UTF-8 by looking up each code point and encoding it.
 */
#include "platform/cp866.h"

namespace cp866 {

// Three bytes are the longest form needed, as the page's characters lie below 10000h. For example,
// 0410h becomes D0h 90h.
static void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

std::string ToUtf8(std::string_view text) {
  std::string out;
  for (char c : text) {
    // Where char is signed, bytes from 80h up would be negative, pass for control bytes and skip
    // the conversion.
    auto b = static_cast<unsigned char>(c);
    // Control bytes keep their meaning on a terminal (CR, LF and friends).
    if (b < 0x20) out += c;
    else AppendUtf8(out, CodePoint[b]);
  }
  return out;
}

std::string ShownToUtf8(std::string_view text) {
  std::string out;
  for (char c : text) AppendUtf8(out, CodePoint[static_cast<unsigned char>(c)]);
  return out;
}

}  // namespace cp866
