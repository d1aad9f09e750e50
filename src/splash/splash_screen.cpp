#include "splash/splash_screen.h"

#include "platform/announce.h"
#include "platform/cp866.h"
#include "platform/graphics.h"
#include "platform/keyboard.h"
#include "platform/timer.h"
#include "splash/stroke_font.h"
#include "splash/stroke_text_pen.h"

namespace {

constexpr int White = 15;

// Reads the whole of one key. An extended key's scan code left behind
// would reach the main loop as a key of its own (Alt-D's is a Space, which
// places a charge).
void WaitForKey() {
  if (ReadKey() == KeyExtended) ReadKey();
}

void FadeOut(int colourRegister) {
  for (int level = 63; level >= 0; --level) {
    SetColourRegister(colourRegister, level, level, level);
    Delay(20);
  }
}

}  // namespace

void SplashScreen() {
  static constexpr cp866::Text mark = "r";
  const Palette palette = DefaultPalette();
  SetDrawColour(White);
  const int16_t nameEnd = StrokeTextPen(60, 130, 14, 5, 0, 0, 0, true, SplashMaker);
  SetLineThickness(1);
  // The mark stands just right of the name, its circle's foot on the
  // name's pen row.
  const int markX = nameEnd + 8;
  StrokeText(int16_t(markX + 3), 110, 7, 1, 0, 0, 0, false, mark);
  DrawCircle(markX, 113, 17);
  StrokeText(250, 300, 10, 7, 0, 0, 0, true, SplashPresents);
  // A screen reader hears the words drawn; the mark is a picture.
  AnnounceHints(SplashMaker, SplashPresents, {});
  WaitForKey();
  FadeOut(palette.registers[White]);
  SetLineThickness(1);
}
