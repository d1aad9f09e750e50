#include "platform/program_end.h"

#include "platform/backend.h"

void EndProgram(int exitCode) { BackendEnd(exitCode); }
