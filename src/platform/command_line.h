// The options the program was started with, where its host has a command
// line (the desktop). The host reads its own options: --help and --version
// answer and end the program, a wrong option ends it with a message and
// exit code 2, and a layout of charges given with --charges is kept for
// the program to take (host_layout.h); layoutLimits says, for the host's
// help, what a layout may hold. Elsewhere it does nothing.
#pragma once
#include <string_view>

void TakeCommandLine(int argc, char** argv, std::string_view layoutLimits);
