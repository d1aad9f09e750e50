#include "platform/poll_grant.h"

#include <algorithm>

#include "platform/machine.h"

namespace {

uint64_t nextSlotUs = 0;  // the moment the next poll is granted for

struct PointerSeen {
  int x = -1, y = -1;
  uint16_t buttons = 0;
} pointerSeen;  // as the program last read it

bool InputAwaitsProgram(PollKind kind) {
  const KeyboardState& k = TheMachine.keyboard;
  if (k.count > 0 || k.secondCodePending) return true;
  if (kind != PollKind::MouseRead) return false;
  const PointerState& p = TheMachine.pointer;
  PointerSeen now{p.x, p.y, p.buttons};
  bool changed = now.x != pointerSeen.x || now.y != pointerSeen.y || now.buttons != pointerSeen.buttons;
  pointerSeen = now;
  return changed;
}

}  // namespace

uint64_t GrantWaitingPoll(uint64_t nowUs, PollKind kind, bool news) {
  if (InputAwaitsProgram(kind)) news = true;
  // Polls owed for longer than a rest are forgiven: the process was stopped,
  // or each of the program's polls takes longer than the period.
  uint64_t slot = std::max(nextSlotUs, nowUs > LongestRestUs ? nowUs - LongestRestUs : 0);
  nextSlotUs = slot + PollPeriodUs;
  if (news || slot <= nowUs) return nowUs;
  return std::max(slot, nowUs + LongestRestUs);
}

void RestartPollGrant(uint64_t nowUs) { nextSlotUs = nowUs; }

void ResetPollGrant() {
  nextSlotUs = 0;
  pointerSeen = {};
}
