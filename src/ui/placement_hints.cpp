/*
 * Writes the placement hints through HintBar, taking the first and third lines from constants that
 * other modes share.
 */
#include "ui/placement_hints.h"

#include "platform/cp866.h"
#include "ui/hint_bar.h"
#include "ui/mouse.h"
#include "ui/pointer_rules.h"

void PlacementHints() {
  static constexpr cp866::Text line2 = "Установите заряд затем нажмите Enter или ЛЕВУЮ кнопку мыши";
  HintBar(MenuAndExitHint, line2, SteeringHint);
}

void ShowPlacementHints() {
  MouseHide();
  PlacementHints();
  MouseShow();
}
