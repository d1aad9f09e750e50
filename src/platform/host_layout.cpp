#include "platform/host_layout.h"

#include "platform/machine/backend.h"

std::string_view StartingLayout() { return BackendStartingLayout(); }

void RefuseStartingLayout(std::string_view russian, std::string_view english) {
  BackendRefuseLayout(russian, english);
}

void KeepLayout(std::string_view layout) { BackendKeepLayout(layout); }

void CheckLayoutsWith(bool (*check)(std::string_view, std::string&, std::string&)) {
  BackendCheckLayoutsWith(check);
}
