// The three-line help strip at the bottom of the screen.
#pragma once
#include <string_view>

// Clears the strip and writes the lines; an empty line draws nothing.
// Leaves solid grey fill and colour 0. It does not hide the pointer.
void HintBar(std::string_view line1, std::string_view line2, std::string_view line3);
// HintBar with the pointer hidden around it.
void ShowHints(std::string_view line1, std::string_view line2, std::string_view line3);
