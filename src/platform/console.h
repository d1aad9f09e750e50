// The text console, for the few lines the program writes outside graphics.
// Text is code page 866; a line end is CR LF.
#pragma once
#include <string_view>

void ConsoleWrite(std::string_view text);
void ConsoleWriteNumber(long value);
void ConsoleLineEnd();
