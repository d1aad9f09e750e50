// Placeholder: being written.
#include "splash/stroke_font.h"
void StrokeText(int16_t, int16_t, int16_t, int16_t, uint16_t, uint16_t, uint16_t, bool, std::string_view) {}
