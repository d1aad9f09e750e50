#include "platform/description.h"

#include "platform/machine/backend.h"
#include "platform/machine/machine.h"

namespace {

// While the user holds something down, a response at most this often.
constexpr uint64_t HeldPaceMs = 1000;

bool UserHolds() { return TheMachine.keyboard.held || (TheMachine.pointer.buttons & 3) != 0; }

bool MaySayNow() {
  const ResponseState& r = TheMachine.responses;
  return !r.said || !UserHolds() || BackendClockMs() - r.lastSaidMs >= HeldPaceMs;
}

void Say(std::string_view text) {
  ResponseState& r = TheMachine.responses;
  r.lastSaid = text;
  r.lastSaidMs = BackendClockMs();
  r.said = true;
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
  if (!TheMachine.responses.waiting.empty() && MaySayNow()) SayWaiting();
}
