#include "platform/command_line.h"
#include "shell/startup.h"

int main(int argc, char** argv) {
  TakeCommandLine(argc, argv);
  ProgramMain();
}
