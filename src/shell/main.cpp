// main(): the host's command line first (it may end the program for --help,
// --version or a wrong option), then the program's start.
#include "platform/command_line.h"
#include "shell/charge_layout.h"
#include "shell/startup.h"

int main(int argc, char** argv) {
  TakeCommandLine(argc, argv, LayoutLimitsEnglish());
  ProgramMain();
}
