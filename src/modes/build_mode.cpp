// Placeholder: being written.
#include "modes/build_mode.h"
void BuildMode() {}
