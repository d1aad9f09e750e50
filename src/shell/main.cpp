#include "shell/program.h"

int main() { ProgramMain(); }
