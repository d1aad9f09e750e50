#include "platform/announce.h"

#include <string>

#include "platform/cp866.h"
#include "platform/machine/backend.h"

void AnnounceHints(std::string_view line1, std::string_view line2, std::string_view line3) {
  std::string text;
  for (std::string_view line : {line1, line2, line3}) {
    if (line.empty()) continue;
    if (!text.empty()) text += '\n';
    text += cp866::ShownToUtf8(line);
  }
  BackendAnnounce(text);
}
