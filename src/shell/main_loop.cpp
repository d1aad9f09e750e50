/*
 * Polls the mouse and keyboard in an endless loop, opening the value dialog for a charge or the
 * menu for the other modes, which run inside the call and then fall back into the loop. The
 * pointerOutside flag is shared by pointer tracking, the menu and the placement test.
 */
#include "shell/main_loop.h"

#include "field/charge_table.h"
#include "field/field_grid.h"
#include "modes/build_mode.h"
#include "modes/charge_dialog.h"
#include "modes/delete_mode.h"
#include "modes/demo_mode.h"
#include "ui/field_panel.h"
#include "platform/cp866.h"
#include "platform/keyboard.h"
#include "shell/host_layout_sync.h"
#include "shell/leave.h"
#include "ui/hint_bar.h"
#include "ui/menu.h"
#include "ui/mouse.h"
#include "ui/placement_hints.h"
#include "ui/pointer_rules.h"
#include "ui/pointer_shapes.h"

namespace {

// Only the left button alone counts: with the right held too, buttons is 3 and the click is not
// taken.
bool InMenuBarClickRegion(uint16_t x, uint16_t y, uint16_t buttons) {
  return buttons == 1 && x >= 16 && x <= 489 && y >= 6 && y <= 19;
}

void ClearField() {
  MouseHide();
  ClearFieldPanel();
  DrawFieldGrid();
  // The comparison with the host's copy reads entries 1 to count only, so zeroing the count is
  // enough for the next pass to report an empty field.
  ChargeTable.count = 0;
  PlacementHints();
  MouseShow();
}

void OpenMenu(bool& pointerOutside) {
  static constexpr cp866::Text line1 = "Клавишами передвижения курсора перемещайтесь по пунктам меню";
  static constexpr cp866::Text line2 = "ESC или ПРАВАЯ кнопка мыши - выход из меню";
  static constexpr cp866::Text line3 = "Enter или ЛЕВАЯ кнопка мыши - выбор пункта меню";
  MouseSetShape(1, 1, ArrowPointer);
  // Set together with the arrow so that flag and shape agree; while it holds, Enter and Space
  // place nothing.
  pointerOutside = true;
  MouseHide();
  HintBar(line1, line2, line3);
  MainMenu.Show(true);
  MouseShow();
  switch (MainMenu.Run()) {
    // Escape or the right button; Run returns with the highlight still drawn, so the bar is drawn
    // again without it.
    case 0:
      MainMenu.Show(false);
      ShowPlacementHints();
      break;
    case 1:
      BuildMode();
      break;
    case 2:
      if (ChargeTable.count > 0) DeleteMode();
      else ShowPlacementHints();
      break;
    case 3:
      ClearField();
      break;
    case 4:
      DemoMode();
      break;
    case 5:
      LeaveProgram();
    default:
      break;
  }
  MouseShow();
}

}  // namespace

void PlacementMode() {
  bool pointerOutside = false;
  MouseSetShape(7, 7, TargetPointer);
  MouseMoveTo(320, 200);
  PlacementHints();
  MouseShow();
  for (;;) {
    KeepHostLayoutInStep();
    uint16_t x, y, buttons;
    MouseRead(x, y, buttons);
    TrackPointerShape(x, y, TargetPointer, pointerOutside);
    if (InMenuBarClickRegion(x, y, buttons)) {
      OpenMenu(pointerOutside);
      continue;
    }
    uint8_t key;
    // The right button has no part here.
    if (!TakePassKey(buttons, true, false, key)) continue;
    if (key == KeyEnter || key == KeySpace) {
      // With a full table or the pointer outside, the key is used up and nothing happens.
      if (ChargeTable.count < MaxCharges && !pointerOutside) {
        ChargeValueDialog(x, y);
        ShowPlacementHints();
      }
    } else if (key == KeyExtended) {
      // An extended key arrives as two reads; the second half left unread would come back as a key
      // of its own.
      uint8_t code = ReadKey();
      if (IsSteeringKey(code)) SteerPointer(code, x, y);
      else if (code == ScanF10) OpenMenu(pointerOutside);
      else if (code == ScanAltX) LeaveWithPosition(x, y);
    }
  }
}
