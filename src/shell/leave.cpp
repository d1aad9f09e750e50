#include "shell/leave.h"

#include "platform/console.h"
#include "platform/graphics.h"
#include "platform/program_end.h"

void LeaveProgram() {
  CloseGraphics();
  EndProgram(1);
}

void LeaveWithPosition(unsigned x, unsigned y) {
  CloseGraphics();
  ConsoleWriteNumber(long(x));
  ConsoleWrite("  ");
  ConsoleWriteNumber(long(y));
  EndProgram(1);
}
