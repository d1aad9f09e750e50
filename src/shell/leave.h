// The ways out of the program. Every end the program takes itself has exit
// code 1.
#pragma once

// The menu's exit: back to the text screen, exit code 1.
[[noreturn]] void LeaveProgram();
// Alt-X: back to the text screen, the pointer's x, two spaces and its y
// written there with no line end, exit code 1.
[[noreturn]] void LeaveWithPosition(unsigned x, unsigned y);
