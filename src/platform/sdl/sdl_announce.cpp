// The hint strip's lines for screen readers: the desktop window has no
// live region to fill, on Linux or Windows.
#include "platform/machine/backend.h"

void BackendAnnounce(std::string_view) {}
