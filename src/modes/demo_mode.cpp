// Placeholder: being written.
#include "modes/demo_mode.h"
void DemoMode() {}
