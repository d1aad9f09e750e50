#include "modes/line_editor.h"

#include "described/described.h"
#include "platform/graphics.h"
#include "platform/keyboard.h"

namespace {

constexpr char Caret = '\xB3';
constexpr uint16_t BlinkPeriod = 1000;

void DrawCharacter(int x, int y, char c, int colour) {
  SetDrawColour(colour);
  DrawText(x, y, std::string_view(&c, 1));
}

}  // namespace

std::string EditLine(int16_t x, int16_t y, const CharSet& allowed, uint8_t maxLen) {
  std::string text;
  int caretX = x;
  uint8_t n = 0;
  uint16_t blink = 0;
  for (;;) {
    // One blink step per poll; KeyWaiting paces the poll at about a
    // millisecond, so the caret changes about every half second.
    if (++blink > BlinkPeriod) blink = 0;
    DrawCharacter(caretX, y, Caret, blink > BlinkPeriod / 2 ? 7 : 0);
    uint8_t code = KeyWaiting() ? ReadKey() : 0;
    if (code == KeyBackspace && n > 0) {
      DrawCharacter(caretX, y, Caret, 7);
      char last = text.back();
      int w = TextWidth(std::string_view(&last, 1));
      DrawCharacter(caretX - w, y, last, 7);
      caretX -= w;
      SetDrawColour(0);
      text.pop_back();
      --n;
      DescribeTyped(text);
    } else if (code == KeyEscape) {
      return std::string(EditCancelled);
    } else if (code == KeyEnter) {
      return text;
    }
    if (allowed[code] && n < maxLen) {
      char c = char(code);
      DrawCharacter(caretX, y, Caret, 7);
      DrawCharacter(caretX, y, c, 0);
      text += c;
      ++n;
      caretX += TextWidth(std::string_view(&c, 1));
      DescribeTyped(text);
    }
  }
}
