#include "ui/menu.h"

#include <algorithm>

#include "platform/graphics.h"
#include "platform/keyboard.h"
#include "platform/timer.h"
#include "ui/mouse.h"

namespace {

constexpr size_t MaxItemLength = 14;
// ItemX has five slots.
constexpr uint8_t MaxItems = 5;

// Item texts are measured by the font's fixed 8-pixel cells when laid out.
constexpr int CharWidth = 8;
constexpr int ItemGap = 12;
// Rows of the screen in which a left click picks an item, whatever Y is.
constexpr uint16_t ClickBandTop = 5, ClickBandBottom = 15;
constexpr unsigned ChoiceHighlightMs = 200;

}  // namespace

void Menu::Init(int16_t x, int16_t y, const std::string_view items[7], uint8_t count) {
  Selected = 1;
  X = x;
  Y = y;
  for (int k = 1; k <= 6; ++k) Items[k] = std::string(items[k].substr(0, MaxItemLength));
  Count = std::min(count, MaxItems);
  if (Count == 0) {
    Width = 0;
    return;
  }
  ItemX[1] = X;
  for (int k = 2; k <= Count; ++k)
    ItemX[k] = int16_t(ItemX[k - 1] + CharWidth * int(Items[k - 1].size()) + ItemGap);
  Width = int16_t(ItemX[Count] + TextWidth(Items[Count]) - X);
}

namespace {

void DrawItem(const Menu& menu, int k, int background, int ink) {
  SetFillColour(background);
  FillBar(menu.ItemX[k] + 1, menu.Y + 1, menu.ItemX[k] + TextWidth(menu.Items[k]) + 10, menu.Y + 15);
  SetDrawColour(ink);
  DrawText(menu.ItemX[k] + 6, menu.Y + 5, menu.Items[k]);
}

void Highlight(const Menu& menu, int k) { DrawItem(menu, k, 8, 15); }
void Unhighlight(const Menu& menu, int k) { DrawItem(menu, k, 15, 0); }

// 0 when x lies in no item's cell. The cells run on without a gap; the last
// one reaches the frame's right edge.
uint8_t ItemAt(const Menu& menu, uint16_t x) {
  for (int k = menu.Count; k >= 1; --k) {
    int right = k == menu.Count ? menu.X + menu.Width + 11 : menu.ItemX[k + 1] - 1;
    if (int(x) >= menu.ItemX[k] && int(x) <= right) return uint8_t(k);
  }
  return 0;
}

}  // namespace

void Menu::Show(bool highlight) {
  MouseHide();
  SetDrawColour(0);
  SetFillColour(15);
  FillBar(X, Y, X + Width + 8, Y + 16);
  for (int k = 1; k <= Count; ++k) DrawText(ItemX[k] + 6, Y + 5, Items[k]);
  SetLineThickness(1);
  DrawRectangle(X, Y, X + Width + 11, Y + 16);
  MouseShow();
  if (highlight) {
    MouseHide();
    Highlight(*this, Selected);
    MouseShow();
  }
}

uint8_t Menu::Run() {
  for (;;) {
    uint16_t x, y, buttons;
    MouseRead(x, y, buttons);
    if (y > ClickBandTop && y < ClickBandBottom && buttons == 1) {
      // A click beside the box picks nothing; the menu keeps waiting.
      if (uint8_t k = ItemAt(*this, x)) {
        MouseHide();
        Unhighlight(*this, Selected);
        Selected = k;
        Highlight(*this, Selected);
        Delay(ChoiceHighlightMs);
        Show(false);
        MouseShow();
        return Selected;
      }
    } else if (buttons & 2) {
      return 0;
    }
    if (!KeyWaiting()) continue;
    uint8_t key = ReadKey();
    if (key == KeyEscape) return 0;
    if (key == KeyEnter) return Selected;
    if (key != KeyExtended) continue;
    uint8_t code = ReadKey();
    if (code != ScanRight && code != ScanLeft) continue;
    MouseHide();
    Unhighlight(*this, Selected);
    if (code == ScanRight) Selected = Selected >= Count ? 1 : Selected + 1;
    else Selected = Selected <= 1 ? Count : Selected - 1;
    Highlight(*this, Selected);
    MouseShow();
  }
}
