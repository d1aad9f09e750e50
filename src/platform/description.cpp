#include "platform/description.h"

#include "platform/machine/backend.h"
#include "platform/machine/machine.h"

namespace {

// While the user holds down what brought the last response on, a
// response at most this often.
constexpr uint64_t HeldPaceMs = 1000;

// The key or a button that was down when the last response was said is
// still held: its repeats, or a mode acting again on every pass, bring the
// responses that follow.
bool UserHolds() {
  const ResponseState& r = TheMachine.responses;
  const KeyboardState& k = TheMachine.keyboard;
  return (k.held && r.keyWhenSaid == k.heldId + 1) || (TheMachine.pointer.buttons & r.buttonsWhenSaid & 3) != 0;
}

bool MaySayNow() {
  const ResponseState& r = TheMachine.responses;
  return !r.said || !UserHolds() || BackendClockMs() - r.lastSaidMs >= HeldPaceMs;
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

}  // namespace

void Describe(const ScreenDescription& d) { BackendDescribe(d.screen, d.summary, d.charges, d.pointer, d.lines); }

void Respond(std::string_view text) {
  if (text.empty()) return;
  if (!MaySayNow()) {
    TheMachine.responses.waiting = text;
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

void RespondAtPoll() {
  ResponseState& r = TheMachine.responses;
  // What was let go since counts no more.
  if (!TheMachine.keyboard.held) r.keyWhenSaid = 0;
  r.buttonsWhenSaid &= TheMachine.pointer.buttons;
  if (!r.waiting.empty() && MaySayNow()) SayWaiting();
}
