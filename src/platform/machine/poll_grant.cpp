#include "platform/machine/poll_grant.h"

#include <algorithm>

#include "platform/machine/button_latch.h"
#include "platform/machine/machine.h"

namespace {

// Whether input came that the program has not had a look at: it must not
// wait through a rest for that. Input that the program looks at and leaves
// (keys a loop that only reads the mouse does not take) does not count again.
bool InputAwaitsProgram(PollKind kind) {
  PollGrantState& g = TheMachine.polls;
  if (kind == PollKind::Idle) {
    const KeyboardState& k = TheMachine.keyboard;
    PollGrantState::KeysSeen now{k.head, k.count, k.secondCodePending};
    bool changed = !(now == g.keysSeen);
    g.keysSeen = now;
    return changed;
  }
  const PointerState& p = TheMachine.pointer;
  PollGrantState::PointerSeen now{p.x, p.y, p.buttons};
  bool changed = !(now == g.pointerSeen);
  g.pointerSeen = now;
  return changed;
}

void ServeBusyPoll(const EventPolls& backend) {
  PollGrantState& g = TheMachine.polls;
  if (--g.busyCountdown > 0) return;
  uint64_t now = backend.nowUs();
  // Aim at a look at the clock about every millisecond.
  uint64_t sinceLook = std::max<uint64_t>(now - g.lastBusyLookUs, 1);
  g.busyStride = int(std::clamp<uint64_t>(uint64_t(g.busyStride) * 1000 / sinceLook, 1,
                                          uint64_t(backend.longestBusyStride)));
  g.busyCountdown = g.busyStride;
  g.lastBusyLookUs = now;
  backend.pumpBusy(now);
  RestartPollGrant(backend.nowUs());
}

}  // namespace

uint64_t GrantWaitingPoll(uint64_t nowUs, PollKind kind, bool inputCame) {
  if (InputAwaitsProgram(kind)) inputCame = true;
  PollGrantState& g = TheMachine.polls;
  // Polls owed for longer than a rest are forgiven: the process was stopped,
  // or each of the program's polls takes longer than the period.
  uint64_t slot = std::max(g.nextSlotUs, nowUs > LongestRestUs ? nowUs - LongestRestUs : 0);
  g.nextSlotUs = slot + PollPeriodUs;
  if (inputCame || slot <= nowUs) return nowUs;
  return std::max(slot, nowUs + LongestRestUs);
}

void RestartPollGrant(uint64_t nowUs) { TheMachine.polls.nextSlotUs = nowUs; }

void ServeEventPoll(PollKind kind, const EventPolls& backend) {
  if (kind == PollKind::Busy) return ServeBusyPoll(backend);
  if (kind == PollKind::MouseRead) ReleaseLatchedButtons(backend.nowUs());
  if (kind == PollKind::Blocking) {
    while (!backend.pump(UINT64_MAX)) {}
    RestartPollGrant(backend.nowUs());
  } else {
    // What has come so far, without resting; then, with nothing come, the
    // rest the grant allows (none while polls are owed).
    bool inputCame = backend.pump(0);
    uint64_t until = GrantWaitingPoll(backend.nowUs(), kind, inputCame);
    while (!inputCame && backend.nowUs() < until) inputCame = backend.pump(until);
  }
  // The program reads the buttons right after this poll.
  if (kind == PollKind::MouseRead) NoteButtonsRead();
}
