#include "platform/announce.h"

#include <string>

#include "platform/backend.h"
#include "platform/cp866.h"

namespace {

// As the screen shows it: the control range as the font's pictures (the
// arrows of the placement hints), not as control characters.
void AppendShown(std::string& out, std::string_view line) {
  for (char c : line) {
    char32_t cp = cp866::kToUnicode[static_cast<unsigned char>(c)];
    if (cp < 0x80) {
      out += char(cp);
    } else if (cp < 0x800) {
      out += char(0xC0 | (cp >> 6));
      out += char(0x80 | (cp & 0x3F));
    } else {
      out += char(0xE0 | (cp >> 12));
      out += char(0x80 | ((cp >> 6) & 0x3F));
      out += char(0x80 | (cp & 0x3F));
    }
  }
}

}  // namespace

void AnnounceHints(std::string_view line1, std::string_view line2, std::string_view line3) {
  std::string text;
  for (std::string_view line : {line1, line2, line3}) {
    if (line.empty()) continue;
    if (!text.empty()) text += '\n';
    AppendShown(text, line);
  }
  BackendAnnounce(text);
}
