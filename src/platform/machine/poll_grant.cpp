#include "platform/machine/poll_grant.h"

#include <algorithm>

#include "platform/machine/button_latch.h"
#include "platform/machine/machine.h"

namespace {

uint64_t nextSlotUs = 0;  // the moment the next poll is granted for

// The input as the program last saw it: the key queue at its last look for
// a key (an idle poll), the pointer at its last read of the mouse.
struct KeysSeen {
  int head = -1, count = 0;
  bool secondCodePending = false;
  bool operator==(const KeysSeen&) const = default;
} keysSeen;
struct PointerSeen {
  int x = -1, y = -1;
  uint16_t buttons = 0;
  bool operator==(const PointerSeen&) const = default;
} pointerSeen;

// Whether input came that the program has not had a look at: it must not
// wait through a rest for that. Input that the program looks at and leaves
// (keys a loop that only reads the mouse does not take) does not count again.
bool InputAwaitsProgram(PollKind kind) {
  if (kind == PollKind::Idle) {
    const KeyboardState& k = TheMachine.keyboard;
    KeysSeen now{k.head, k.count, k.secondCodePending};
    bool changed = !(now == keysSeen);
    keysSeen = now;
    return changed;
  }
  const PointerState& p = TheMachine.pointer;
  PointerSeen now{p.x, p.y, p.buttons};
  bool changed = !(now == pointerSeen);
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
  keysSeen = {};
  pointerSeen = {};
}

void ServeEventPoll(PollKind kind, const EventPolls& backend) {
  if (kind == PollKind::MouseRead) ReleaseLatchedButtons(backend.nowUs());
  switch (kind) {
    case PollKind::Busy: return;
    case PollKind::Blocking:
      while (!backend.round(UINT64_MAX)) {}
      RestartPollGrant(backend.nowUs());
      break;
    case PollKind::Idle:
    case PollKind::MouseRead: {
      // What has come in so far, without resting; then, with nothing new,
      // the rest the grant allows (none while polls are owed).
      bool news = backend.round(0);
      uint64_t until = GrantWaitingPoll(backend.nowUs(), kind, news);
      while (!news && backend.nowUs() < until) news = backend.round(until);
      break;
    }
  }
  // The program reads the buttons right after this poll.
  if (kind == PollKind::MouseRead) NoteButtonsRead();
}
