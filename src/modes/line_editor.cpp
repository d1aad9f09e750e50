// Placeholder: being written.
#include "modes/line_editor.h"
std::string EditLine(int16_t, int16_t, const CharSet&, uint8_t) { return std::string(EditCancelled); }
