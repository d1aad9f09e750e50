#include "platform/machine/button_latch.h"

#include "platform/machine/machine.h"

namespace {

constexpr uint64_t ClickHeldAtMostUs = 100000;

}  // namespace

void LatchButton(uint16_t bit, bool pressed, uint64_t nowUs) {
  ButtonLatchState& latch = TheMachine.latch;
  uint16_t& b = TheMachine.pointer.buttons;
  if (pressed) {
    b = uint16_t(b | bit);
    latch.unread = uint16_t(latch.unread | bit);
    latch.releaseDue = uint16_t(latch.releaseDue & ~bit);
  } else if (latch.unread & bit) {
    latch.releaseDue = uint16_t(latch.releaseDue | bit);
    latch.releasedUs = nowUs;
  } else {
    b = uint16_t(b & ~bit);
  }
}

void ReleaseLatchedButtons(uint64_t nowUs) {
  ButtonLatchState& latch = TheMachine.latch;
  if (!latch.releaseDue) return;
  uint16_t due = nowUs - latch.releasedUs > ClickHeldAtMostUs ? latch.releaseDue
                                                               : uint16_t(latch.releaseDue & ~latch.unread);
  TheMachine.pointer.buttons = uint16_t(TheMachine.pointer.buttons & ~due);
  latch.releaseDue = uint16_t(latch.releaseDue & ~due);
  latch.unread = uint16_t(latch.unread & ~due);
}

void NoteButtonsRead() { TheMachine.latch.unread = 0; }
