#include "platform/command_line.h"

#include "platform/machine/backend.h"

void TakeCommandLine(int argc, char** argv, std::string_view layoutLimits) {
  BackendCommandLine(argc, argv, layoutLimits);
}
