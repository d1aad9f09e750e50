// Ending the process. The screen mode is left as it is.
#pragma once

[[noreturn]] void EndProgram(int exitCode);
