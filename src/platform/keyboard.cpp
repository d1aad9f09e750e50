#include "platform/keyboard.h"

#include "platform/console.h"
#include "platform/description.h"
#include "platform/machine/backend.h"
#include "platform/machine/machine.h"
#include "platform/program_end.h"

static_assert(ShiftRight == ShiftFlagRight && ShiftLeft == ShiftFlagLeft, "the BIOS's shift flags");

namespace {

bool Waiting() {
  const KeyboardState& k = TheMachine.keyboard;
  return k.secondCodePending || k.count > 0;
}

}  // namespace

bool KeyWaiting() {
  RespondBeforePoll(false);
  BackendPoll(PollKind::Idle);
  RespondAtPoll();
  return Waiting();
}

bool KeyWaitingBusy() {
  RespondBeforePoll(true);
  BackendPoll(PollKind::Busy);
  RespondAtPoll();
  return Waiting();
}

uint8_t ReadKey() {
  KeyboardState& k = TheMachine.keyboard;
  if (k.secondCodePending) {
    k.secondCodePending = false;
    return k.pendingScan;
  }
  BackendPoll(PollKind::Busy);
  if (k.count == 0) RespondBeforePoll(false);
  while (!k.breakPending && k.count == 0) BackendPoll(PollKind::Blocking);
  RespondAtPoll();
  if (k.breakPending) {
    // Ctrl-Break ends the program at the read, as DOS did.
    k.breakPending = false;
    ConsoleWrite("^C");
    ConsoleLineEnd();
    EndProgram(255);
  }
  KeyCode code = k.queue[k.head];
  k.head = (k.head + 1) % KeyboardState::Capacity;
  --k.count;
  if (code.ascii == 0) {
    k.secondCodePending = true;
    k.pendingScan = code.scan;
  }
  return code.ascii;
}

uint8_t ShiftFlags() { return TheMachine.keyboard.shiftFlags; }

void SetKeyboardRepeat(int delayCode, int rateCode) {
  KeyboardState& k = TheMachine.keyboard;
  k.repeatDelayMs = 250 * ((delayCode & 3) + 1);
  // The PC's typematic rates: (8 + A) * 2^B * 4.17 ms, A the low three bits
  // of the code and B the next two; code 0 is 30 keys a second.
  int a = rateCode & 7, b = (rateCode >> 3) & 3;
  k.repeatIntervalMs = int((8 + a) * (1 << b) * 4.17 + 0.5);
}
