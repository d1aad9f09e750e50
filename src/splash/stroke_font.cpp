#include "splash/stroke_font.h"

#include "platform/graphics.h"
#include "platform/speaker.h"
#include "platform/timer.h"
#include "splash/stroke_glyphs.h"
#include "splash/stroke_pen.h"
#include "splash/stroke_text_pen.h"

namespace {

// The font's texts are length-prefixed strings.
constexpr std::size_t MaxTextLength = 255;

}  // namespace

int16_t StrokeTextPen(int16_t penX, int16_t penY, int16_t size, int16_t gap, uint16_t toneHz,
                      uint16_t toneMs, uint16_t pauseMs, bool thick, std::string_view text) {
  const std::string_view copy = text.substr(0, MaxTextLength);
  Pen = {penX, penY, size, gap};
  if (thick) SetLineThickness(3);
  for (char c : copy) {
    DrawStrokeGlyph(c);
    ToneOn(toneHz);
    Delay(toneMs);
    ToneOff();
    Delay(pauseMs);
  }
  return Pen.x;
}

void StrokeText(int16_t penX, int16_t penY, int16_t size, int16_t gap, uint16_t toneHz, uint16_t toneMs,
                uint16_t pauseMs, bool thick, std::string_view text) {
  StrokeTextPen(penX, penY, size, gap, toneHz, toneMs, pauseMs, thick, text);
}
