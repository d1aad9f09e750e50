// Placeholder: being written.
#include "modes/delete_mode.h"
void DeleteMode() {}
