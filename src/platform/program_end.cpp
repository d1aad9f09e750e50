/*
 * Passes the exit code to BackendEnd, which must not return.
 */
#include "platform/program_end.h"

#include "platform/machine/backend.h"

void EndProgram(int exitCode) { BackendEnd(exitCode); }
