// Placeholder: being written.
#include "modes/charge_dialog.h"
#include "ui/mouse.h"
void ChargeValueDialog(uint16_t, uint16_t) {
  MouseHide();
  MouseShow();
}
