// Text for assistive technology: what the hint strip says, for a screen
// reader to read out where the platform has one to tell. Code page 866.
#pragma once
#include <string_view>

void AnnounceHints(std::string_view line1, std::string_view line2, std::string_view line3);
