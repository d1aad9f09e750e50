// The layout of charges in the page's address: the page reads the one it
// was opened with, shows a notice when it is refused, and writes the
// field's charges back into the address as they change; the program's
// check is kept for the saved pictures the page opens (web_pictures.cpp).
#include <string>

#include "platform/machine/backend.h"
#include "platform/web/web_internal.h"

namespace {

std::string startingLayout;

}  // namespace

void BackendCommandLine(int, char**, std::string_view) {}

std::string_view BackendStartingLayout() {
  int length = kv_starting_layout(nullptr, 0);
  startingLayout.assign(size_t(length), '\0');
  if (length > 0) kv_starting_layout(startingLayout.data(), length + 1);
  return startingLayout;
}

void BackendRefuseLayout(std::string_view russian, std::string_view) {
  kv_refuse_layout(russian.data(), int(russian.size()));
}

void BackendKeepLayout(std::string_view layout) {
  web::keptLayout = layout;
  kv_keep_layout(layout.data(), int(layout.size()));
}

void BackendCheckLayoutsWith(bool (*check)(std::string_view, std::string&, std::string&)) {
  web::layoutCheck = check;
}
