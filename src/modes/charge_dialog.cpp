#include "modes/charge_dialog.h"

#include <string>
#include <string_view>

#include "described/described.h"
#include "field/charge_glyph.h"
#include "field/charge_table.h"
#include "field/charge_value.h"
#include "field/field_grid.h"
#include "modes/line_editor.h"
#include "platform/cp866.h"
#include "platform/graphics.h"
#include "platform/speaker.h"
#include "platform/timer.h"
#include "ui/bevels.h"
#include "ui/hint_bar.h"
#include "ui/mouse.h"

namespace {

constexpr int BoxWidth = 250;
constexpr int BoxHeight = 50;
constexpr uint8_t MaxValueLength = 4;

static constexpr cp866::Text Caption = "ВВЕДИТЕ ВЕЛИЧИНУ ЗАРЯДА";
static constexpr cp866::Text HintType = "Введите величину заряда используя цифровые клавиши.";
static constexpr cp866::Text HintSign = "Изменять знак заряда можно ставя перед числом знак. '+' или '-'";
static constexpr cp866::Text HintRange = "Модуль величины заряда может быть от 1 до 100. ESC - отмена ввода.";
static constexpr cp866::Text HintError = "Вы ввели неверное или нечисловое выражение. Повторите ввод.";

CharSet ValueCharacters() {
  CharSet set;
  set['+'] = set['-'] = true;
  for (char c = '0'; c <= '9'; ++c) set[uint8_t(c)] = true;
  return set;
}

// Beside the point, away from the nearer right or bottom edge, so the box
// never covers the point and stays inside the field panel.
void PlaceBox(uint16_t x, uint16_t y, int& bx, int& by) {
  bx = x < 370 ? x + 10 : x - 260;
  by = y < 350 ? y + 10 : y - 60;
}

void DrawBox(int bx, int by) {
  SetFillColour(7);
  FillBar(bx, by, bx + BoxWidth, by + BoxHeight);
  RaisedFrame(bx, by, BoxWidth, BoxHeight);
  DrawText(bx + 5, by + 22, Caption);  // in the colour 8 the frame leaves
  SunkenFrame(bx + 195, by + 10, 48, 30);
}

void RejectEntry(int bx, int by) {
  ToneOn(1000);
  Delay(10);
  ToneOff();
  SetFillColour(7);
  FillBar(bx + 198, by + 13, bx + 239, by + 36);
  HintBar(HintError, HintSign, HintRange);
}

}  // namespace

void ChargeValueDialog(uint16_t x, uint16_t y) {
  static const CharSet allowed = ValueCharacters();
  MouseHide();
  HintBar(HintType, HintSign, HintRange);
  int bx, by;
  PlaceBox(x, y, bx, by);
  DrawBox(bx, by);
  DescribeDialog(x, y);
  for (;;) {
    SetDrawColour(0);
    std::string text = EditLine(int16_t(bx + 202), int16_t(by + 22), allowed, MaxValueLength);
    if (text == EditCancelled) break;
    int16_t value;
    if (ReadChargeValue(text, value)) {
      ++ChargeTable.count;
      ChargeTable.charges[ChargeTable.count] = {x, y, value};
      DescribeCharges();
      break;
    }
    RejectEntry(bx, by);
    DescribeRefusal(Refusal::BadValue);
  }
  SetFillColour(7);
  FillBar(bx, by, bx + BoxWidth, by + BoxHeight);
  DrawFieldGrid();
  DrawAllCharges();
  MouseShow();
}
