#include "platform/description.h"

#include "platform/machine/backend.h"
#include "platform/machine/machine.h"

namespace {

// While the user holds down what brought the last response on, or while
// work the user watches goes on (a trace), a response at most this often.
constexpr uint64_t PaceMs = 1000;

// The key or a button that was down when the last response was said is
// still held: its repeats, or a mode acting again on every pass, bring the
// responses that follow.
bool UserHolds() {
  const ResponseState& r = TheMachine.responses;
  const KeyboardState& k = TheMachine.keyboard;
  return (k.held && r.keyWhenSaid == k.heldId + 1) || (TheMachine.pointer.buttons & r.buttonsWhenSaid & 3) != 0;
}

bool WithinPace() {
  const ResponseState& r = TheMachine.responses;
  return r.said && BackendClockMs() - r.lastSaidMs < PaceMs;
}

void Say(std::string_view text) {
  ResponseState& r = TheMachine.responses;
  const KeyboardState& k = TheMachine.keyboard;
  r.lastSaid = text;
  r.lastSaidMs = BackendClockMs();
  r.said = true;
  r.keyWhenSaid = k.held ? k.heldId + 1 : 0;
  r.buttonsWhenSaid = uint16_t(TheMachine.pointer.buttons & 3);
  BackendRespond(text);
}

void SayWaiting() {
  ResponseState& r = TheMachine.responses;
  if (r.waiting.empty()) return;
  std::string text = std::move(r.waiting);
  r.waiting.clear();
  Say(text);
}

// What lets go of the response that waits: the second is up, or neither
// a hand nor the work holds it back any more.
void SayWaitingWhenDue(bool watching) {
  if (!TheMachine.responses.waiting.empty() && (!WithinPace() || (!UserHolds() && !watching))) SayWaiting();
}

}  // namespace

void Describe(const ScreenDescription& d) { BackendDescribe(d.screen, d.summary, d.charges, d.pointer, d.lines); }

void Respond(std::string_view text) {
  if (text.empty()) return;
  ResponseState& r = TheMachine.responses;
  if (WithinPace() && UserHolds()) {
    // Only the latest of what a held key or button brings on matters.
    r.waiting = text;
    return;
  }
  if (WithinPace() && r.watching) {
    // Each of what the work brings on does (a line closed, the next begun).
    if (!r.waiting.empty()) r.waiting += ' ';
    r.waiting += text;
    return;
  }
  SayWaiting();
  Say(text);
}

void RespondAtOnce(std::string_view text) {
  const ResponseState& r = TheMachine.responses;
  if (text.empty() || (UserHolds() && r.said && r.lastSaid == text)) return;
  SayWaiting();
  Say(text);
}

void RespondBeforePoll(bool watched) {
  ResponseState& r = TheMachine.responses;
  r.watching = watched;
  SayWaitingWhenDue(watched);
}

void RespondAtPoll() {
  ResponseState& r = TheMachine.responses;
  // What was let go since counts no more.
  if (!TheMachine.keyboard.held) r.keyWhenSaid = 0;
  r.buttonsWhenSaid &= TheMachine.pointer.buttons;
  SayWaitingWhenDue(r.watching);
}
