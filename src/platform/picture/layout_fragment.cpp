#include "platform/picture/layout_fragment.h"

#include <optional>

namespace {

constexpr std::string_view Name = "charges";

bool IsLayoutName(std::string_view part) {
  if (part.size() <= Name.size() || part[Name.size()] != '=') return false;
  for (size_t i = 0; i < Name.size(); ++i) {
    char c = part[i];
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    if (c != Name[i]) return false;
  }
  return true;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Percent-decoded as a browser's decodeURIComponent decodes: none where an
// escape is malformed or what it spells is not UTF-8.
std::optional<std::string> Decoded(std::string_view text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') {
      out += text[i];
      continue;
    }
    if (text.size() - i < 3) return std::nullopt;
    const int high = HexDigit(text[i + 1]), low = HexDigit(text[i + 2]);
    if (high < 0 || low < 0) return std::nullopt;
    out += char(high << 4 | low);
    i += 2;
  }
  if (!IsUtf8(out)) return std::nullopt;
  return out;
}

std::string DecodedOrAsIs(std::string_view text) {
  std::optional<std::string> decoded = Decoded(text);
  return decoded ? *decoded : std::string(text);
}

}  // namespace

bool IsUtf8(std::string_view text) {
  for (size_t i = 0; i < text.size();) {
    const unsigned char lead = static_cast<unsigned char>(text[i]);
    // The continuation bytes a lead byte takes, and the range the first of
    // them must fall in, so that no character is written longer than it
    // needs, none is a surrogate and none lies past U+10FFFF.
    size_t more;
    unsigned char low = 0x80, high = 0xBF;
    if (lead < 0x80) more = 0;
    else if (lead >= 0xC2 && lead <= 0xDF) more = 1;
    else if (lead >= 0xE0 && lead <= 0xEF) more = 2, low = lead == 0xE0 ? 0xA0 : 0x80, high = lead == 0xED ? 0x9F : 0xBF;
    else if (lead >= 0xF0 && lead <= 0xF4) more = 3, low = lead == 0xF0 ? 0x90 : 0x80, high = lead == 0xF4 ? 0x8F : 0xBF;
    else return false;
    if (text.size() - i - 1 < more) return false;
    for (size_t k = 1; k <= more; ++k) {
      const unsigned char c = static_cast<unsigned char>(text[i + k]);
      if (c < (k == 1 ? low : 0x80) || c > (k == 1 ? high : 0xBF)) return false;
    }
    i += more + 1;
  }
  return true;
}

std::string FragmentLayout(std::string_view fragment) {
  if (fragment.find('=') == std::string_view::npos) return DecodedOrAsIs(fragment);
  for (;;) {
    const size_t end = fragment.find('&');
    const std::string_view part = fragment.substr(0, end);
    if (IsLayoutName(part)) return DecodedOrAsIs(part.substr(Name.size() + 1));
    if (end == std::string_view::npos) return {};
    fragment.remove_prefix(end + 1);
  }
}

std::string LayoutFragment(std::string_view layout) { return std::string(Name) + "=" + std::string(layout); }
