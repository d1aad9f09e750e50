#include "platform/console.h"

#include <string>

#include "platform/cp866.h"
#include "platform/machine/backend.h"

void ConsoleWrite(std::string_view text) { BackendConsoleWrite(cp866::ToUtf8(text)); }

void ConsoleWriteNumber(long value) { BackendConsoleWrite(std::to_string(value)); }

void ConsoleLineEnd() { BackendConsoleWrite("\r\n"); }
