#include "platform/command_line.h"

#include "platform/machine/backend.h"

void TakeCommandLine(int argc, char** argv) { BackendCommandLine(argc, argv); }
