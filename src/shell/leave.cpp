#include "shell/leave.h"

#include "described/described.h"
#include "platform/console.h"
#include "platform/graphics.h"
#include "platform/program_end.h"

void LeaveProgram() {
  DescribeScreen(Screen::End);
  CloseGraphics();
  EndProgram(1);
}

void LeaveWithPosition(unsigned x, unsigned y) {
  DescribeScreen(Screen::End);
  CloseGraphics();
  ConsoleWriteNumber(long(x));
  ConsoleWrite("  ");
  ConsoleWriteNumber(long(y));
  EndProgram(1);
}
