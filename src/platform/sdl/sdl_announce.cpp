// The hint strip's lines and the screen's description for screen readers:
// the desktop window has no live region to fill nor a document to hold a
// description, on Linux or Windows.
#include "platform/machine/backend.h"

void BackendAnnounce(std::string_view) {}

void BackendDescribe(std::string_view, std::string_view, std::string_view, std::string_view, std::string_view) {}

void BackendRespond(std::string_view) {}
