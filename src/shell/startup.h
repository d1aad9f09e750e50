// The program's start: the start-up sequence, then the main loop.
#pragma once

// Never returns: every way out ends the process.
[[noreturn]] void ProgramMain();
