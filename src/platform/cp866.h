// Code page 866: the program's character set. Texts are written in the
// sources as UTF-8 and turned into code page 866 bytes at compile time.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace cp866 {

// Unicode code point of each of the 256 code page 866 bytes, with the
// screen font's pictures for the control range (18h..1Bh are the arrows).
extern const char32_t CodePoint[256];

// Byte for a code point, or -1 when code page 866 has none. Constexpr so
// that literals convert at compile time.
constexpr int FromUnicode(char32_t cp) {
  if (cp < 0x80 && cp >= 0x20) return static_cast<int>(cp);
  constexpr char32_t high[128] = {
      0x0410, 0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417, 0x0418, 0x0419, 0x041A,
      0x041B, 0x041C, 0x041D, 0x041E, 0x041F, 0x0420, 0x0421, 0x0422, 0x0423, 0x0424, 0x0425,
      0x0426, 0x0427, 0x0428, 0x0429, 0x042A, 0x042B, 0x042C, 0x042D, 0x042E, 0x042F, 0x0430,
      0x0431, 0x0432, 0x0433, 0x0434, 0x0435, 0x0436, 0x0437, 0x0438, 0x0439, 0x043A, 0x043B,
      0x043C, 0x043D, 0x043E, 0x043F, 0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562,
      0x2556, 0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510, 0x2514, 0x2534,
      0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F, 0x255A, 0x2554, 0x2569, 0x2566, 0x2560,
      0x2550, 0x256C, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,
      0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580, 0x0440, 0x0441, 0x0442,
      0x0443, 0x0444, 0x0445, 0x0446, 0x0447, 0x0448, 0x0449, 0x044A, 0x044B, 0x044C, 0x044D,
      0x044E, 0x044F, 0x0401, 0x0451, 0x0404, 0x0454, 0x0407, 0x0457, 0x040E, 0x045E, 0x00B0,
      0x2219, 0x00B7, 0x221A, 0x2116, 0x00A4, 0x25A0, 0x00A0};
  for (int i = 0; i < 128; ++i)
    if (high[i] == cp) return 0x80 + i;
  constexpr char32_t low[32] = {
      0x0000, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022, 0x25D8, 0x25CB, 0x25D9,
      0x2642, 0x2640, 0x266A, 0x266B, 0x263C, 0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7,
      0x25AC, 0x21A8, 0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC};
  for (int i = 1; i < 32; ++i)
    if (low[i] == cp) return i;
  if (cp == 0x2302) return 0x7F;
  return -1;
}

// The code point that starts at text[i] in UTF-8; i moves past it. A
// malformed or cut-short sequence gives U+FFFD.
constexpr char32_t DecodeUtf8(std::string_view text, std::size_t& i) {
  auto b = static_cast<unsigned char>(text[i++]);
  int extra = b < 0x80 ? 0 : (b & 0xE0) == 0xC0 ? 1 : (b & 0xF0) == 0xE0 ? 2 : (b & 0xF8) == 0xF0 ? 3 : -1;
  if (extra < 0) return 0xFFFD;
  char32_t cp = extra == 0 ? b : b & (0x3F >> extra);
  for (int k = 0; k < extra; ++k) {
    if (i >= text.size() || (static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) return 0xFFFD;
    cp = (cp << 6) | (static_cast<unsigned char>(text[i]) & 0x3F);
    ++i;
  }
  return cp;
}

// A code page 866 text made from a UTF-8 literal at compile time; a
// character with no code page 866 byte fails the build.
template <std::size_t N>
struct Text {
  char bytes[N]{};
  std::size_t length = 0;

  consteval Text(const char (&utf8)[N]) {
    const std::string_view source(utf8, N - 1);
    for (std::size_t i = 0; i < source.size();) {
      int byte = FromUnicode(DecodeUtf8(source, i));
      if (byte < 0) throw "character outside code page 866";
      bytes[length++] = static_cast<char>(byte);
    }
  }
  constexpr std::string_view view() const { return {bytes, length}; }
  constexpr operator std::string_view() const { return view(); }
};

// Code page 866 bytes to UTF-8, for the terminal.
std::string ToUtf8(std::string_view text);
// The same as the screen shows it: the control range as the font's
// pictures (arrows, say), not as control characters.
std::string ShownToUtf8(std::string_view text);

}  // namespace cp866
