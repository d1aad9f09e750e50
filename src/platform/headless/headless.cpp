#include "platform/headless/headless.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <stdexcept>

#include "platform/machine/backend.h"
#include "platform/machine/button_latch.h"
#include "platform/picture/colours.h"
#include "platform/picture/pointer_picture.h"
#include "platform/machine/poll_grant.h"

namespace headless {

namespace {

struct RunEnded {
  Ending ending;
  int exitCode;
};

struct RunState {
  const std::vector<Step>* steps = nullptr;
  size_t next = 0;          // the step being taken
  bool applied = false;     // its input has been delivered
  bool mouseSeen = false;   // the program read the mouse after it was delivered
  uint64_t waitUntil = 0;
  Options options;
  uint64_t clock = 0;
  uint64_t busyPolls = 0;  // since the script last moved on
  uint64_t busyTotal = 0;
  uint64_t appliedAtClock = 0;
  unsigned pollsSinceApplied = 0;
  uint64_t idleSince = 0;  // virtual time of the script's last move
  // The poll being served, and the sort of look the program makes.
  PollKind pollKind = PollKind::Idle;
  int look = -1;  // a Turn, or -1 where no scripted turn can come
  uint16_t handButtons = 0;  // the buttons as the scripted user holds them
  uint64_t frameTurnEndMs = 0;  // where watched work last showed a slow frame
  uint64_t rests = 0;
  bool pollLooked = false;      // its first look at the input is done
  bool pollProgressed = false;  // the script moved on, or a key repeated in its rest
  uint64_t frames = 0;
  uint64_t delays = 0;
  std::string console;
  std::string announced;
  std::vector<Tone> tones;
  LayoutRefusal refusal;
  std::vector<std::string> keptLayouts;
  std::function<void()> frameWatcher;
  std::function<void(PollKind)> pollWatcher;
} run;

bool Finished() { return run.next >= run.steps->size(); }

// The scripted user's hand on the buttons, through the machine's latch as
// a backend's events go.
void SetHandButtons(uint16_t mask) {
  for (uint16_t bit : {uint16_t(1), uint16_t(2)})
    if ((run.handButtons ^ mask) & bit) LatchButton(bit, (mask & bit) != 0, run.clock * 1000);
  run.handButtons = mask;
}

void PressAndRelease(uint16_t mask) {
  uint16_t held = run.handButtons;
  SetHandButtons(uint16_t(held | mask));
  SetHandButtons(held);
}

// The host keeps the program for the turn; the click comes in it.
void ClickInThisTurn(const Step& s) {
  run.clock += uint64_t(s.clickAtMs);
  PointerMoved(s.x, s.y);
  PressAndRelease(s.buttons);
  run.clock += uint64_t(std::max(0, s.turnMs - s.clickAtMs));
}

// Takes the script's steps as far as the program's reads allow; with
// onlyDone, only moves past the steps that are done, applying no new one.
bool Advance(bool onlyDone = false) {
  bool progressed = false;
  while (!Finished()) {
    const Step& s = (*run.steps)[run.next];
    KeyboardState& k = TheMachine.keyboard;
    if (!run.applied) {
      if (onlyDone) return progressed;
      switch (s.kind) {
        case Step::Keys:
          if (k.count > 0 || k.secondCodePending) return progressed;
          for (KeyCode c : s.keys) KeyboardQueue(c);
          break;
        case Step::Shift: KeyboardShiftFlags(s.shiftFlags); break;
        case Step::Move: PointerMoved(s.x, s.y); break;
        case Step::Buttons: SetHandButtons(s.buttons); break;
        case Step::QuickClick:
          for (int n = 0; n < std::max(1, s.clicks); ++n) PressAndRelease(s.buttons);
          break;
        case Step::ClickInTurn:
          // Only in the turn it is scripted for; the delay's is taken there.
          if (run.look != int(s.turn) || s.turn == Turn::Delay) return progressed;
          ClickInThisTurn(s);
          break;
        case Step::Wait: run.waitUntil = run.clock + uint64_t(s.ms); break;
        case Step::Break: KeyboardBreak(); break;
        case Step::Press:
          if (k.count > 0 || k.secondCodePending) return progressed;
          KeyboardPress(s.keyId, s.keys[0], run.clock);
          break;
        case Step::Release: KeyboardRelease(s.keyId); break;
        case Step::FocusLost: InputFocusLost(run.clock * 1000); break;
        case Step::Hidden: HostHidden(s.hidden); break;
      }
      run.applied = true;
      run.mouseSeen = false;
      run.appliedAtClock = run.clock;
      run.pollsSinceApplied = 0;
      progressed = true;
    }
    bool done = true;
    switch (s.kind) {
      case Step::Keys: done = k.count == 0 && !k.secondCodePending; break;
      case Step::Move:
      case Step::Buttons:
      case Step::QuickClick:
      case Step::ClickInTurn:
        // Where nobody reads the mouse (a trace, the value editor) the
        // scripted user moves on after a couple of milliseconds and polls,
        // as a real one would; a rest alone does not move them on unseen.
        done = run.mouseSeen || (run.clock - run.appliedAtClock >= 2 && run.pollsSinceApplied >= 2);
        break;
      case Step::Wait: done = run.clock >= run.waitUntil; break;
      default: break;
    }
    if (!done) return progressed;
    ++run.next;
    run.applied = false;
  }
  return progressed;
}

constexpr uint64_t Never = UINT64_MAX;

// When the script's next input comes by itself, without the program doing
// anything: the end of a wait, or a user who moves on where nobody reads
// the mouse. Keys wait for the program to read the ones before them.
uint64_t ScriptInputDueMs() {
  if (Finished() || !run.applied) return Never;
  const Step& s = (*run.steps)[run.next];
  switch (s.kind) {
    case Step::Wait: return run.waitUntil;
    case Step::Move:
    case Step::Buttons:
    case Step::QuickClick:
    case Step::ClickInTurn: return run.appliedAtClock + 2;
    default: return Never;
  }
}

// Queues the repeat due by now; true when one was.
bool RepeatKeys() { return KeyboardRepeatTick(run.clock); }

void ShowFrame() {
  // Only a graphics screen is shown; the text screen is the console.
  if (TheMachine.phase != GraphicsPhase::On) return;
  if (!ScreenChanged()) return;
  ++run.frames;
  // The watcher sees the frame's changed area before it is cleared.
  if (run.frameWatcher) run.frameWatcher();
  NoteFrameShown();
}

bool KeyQueued() { return TheMachine.keyboard.count > 0 || TheMachine.keyboard.secondCodePending; }

// One look at the input: the held key's repeat when due, the script's steps
// as far as the program's reads allow, and a frame when the screen changed.
// The poll's first look shows it to the poll watcher. True when input came;
// advanced says whether the script moved on.
bool LookAtInput(bool& advanced) {
  bool repeated = RepeatKeys();
  advanced = Advance();
  ShowFrame();
  if (advanced) run.pollProgressed = true;
  if (!run.pollLooked) {
    run.pollLooked = true;
    if (run.pollWatcher) run.pollWatcher(run.pollKind);
  }
  return repeated || advanced;
}

uint64_t NowUs() { return run.clock * 1000; }

// A waiting poll's pump on the virtual clock: a look at the input, and with
// none come and restUntilUs ahead, a rest in which the clock runs on to
// then, or to the moment input comes (the script's next step, a held key's
// repeat), which is then taken in. True when input came, or came due and
// cut the rest short.
bool Pump(uint64_t restUntilUs) {
  bool advanced;
  bool inputCame = LookAtInput(advanced);
  // A program that waits for the user once the script is spent would wait
  // for ever: that is where the run ends. Keys still queued are the
  // program's to read first.
  // A click the latch still holds for the read this poll makes is input
  // the program has yet to see.
  bool clickHeld = run.pollKind == PollKind::MouseRead && TheMachine.latch.releaseDue;
  if (Finished() && !advanced && !KeyQueued() && !clickHeld) throw RunEnded{Ending::ScriptEnd, 0};
  run.busyPolls = 0;
  if (inputCame || restUntilUs <= NowUs()) return inputCame;
  uint64_t untilMs = restUntilUs >= Never - 999 ? Never : (restUntilUs + 999) / 1000;
  uint64_t wakeMs = std::min(untilMs, ScriptInputDueMs());
  const KeyboardState& k = TheMachine.keyboard;
  if (k.held) wakeMs = std::min(wakeMs, k.nextRepeatAt);
  // Input that will never come: the script waits for a program that waits
  // for it.
  if (wakeMs == Never) throw RunEnded{Ending::Deadlock, 0};
  if (wakeMs > run.clock) {
    run.clock = wakeMs;
    ++run.rests;
  }
  bool repeated = RepeatKeys();
  if (repeated) run.pollProgressed = true;
  return LookAtInput(advanced) || repeated || wakeMs < untilMs;
}

// A busy poll: a look at the input, and the time that watched work takes
// too, a few thousand steps a millisecond.
void PumpBusy(uint64_t) {
  bool advanced;
  // A slow machine's frame, at most one every display frame's 16 ms.
  if (run.options.frameTurnMs && run.clock >= run.frameTurnEndMs + 16) {
    run.clock += run.options.frameTurnMs;
    run.frameTurnEndMs = run.clock;
  }
  LookAtInput(advanced);
  if ((++run.busyTotal & 4095) == 0) ++run.clock;
  if (advanced) run.busyPolls = 0;
  if (++run.busyPolls > run.options.busyBudget) throw RunEnded{Ending::BudgetSpent, 0};
}

// Every busy poll is served: the virtual clock costs nothing to read, and
// a script's step must come at the very poll it comes due.
constexpr EventPolls Polls{NowUs, Pump, PumpBusy, 1};

}  // namespace

}  // namespace headless

using namespace headless;

bool BackendOpenPointer() { return run.options.pointerService; }

bool BackendStartGraphics() { return run.options.graphicsStart; }

void BackendCloseGraphics() { ShowFrame(); }

void BackendPoll(PollKind kind) {
  ++run.pollsSinceApplied;
  run.pollKind = kind;
  run.look = kind == PollKind::Idle        ? int(Turn::KeyLook)
             : kind == PollKind::MouseRead ? int(Turn::MouseRead)
             : kind == PollKind::Busy      ? int(Turn::BusyLook)
                                           : -1;
  run.pollLooked = false;
  run.pollProgressed = false;
  // Polls are granted by time and served as on the desktop: with no input
  // come and no poll owed, the clock runs on through a rest.
  ServeEventPoll(kind, Polls);
  if (kind == PollKind::Busy) return;
  // A script whose next step the program never takes (keys nobody reads)
  // must not hang the test either.
  if (run.pollProgressed) run.idleSince = run.clock;
  else if (run.clock - run.idleSince > run.options.idleLimitMs) throw RunEnded{Ending::Deadlock, 0};
  // The program reads the mouse right after this poll, rest and all.
  if (kind == PollKind::MouseRead) run.mouseSeen = true;
}

uint64_t BackendClockMs() { return run.clock; }

void BackendDelay(unsigned ms) {
  ShowFrame();
  uint64_t end = run.clock + ms;
  if (run.options.lateDelayEvery && ++run.delays % run.options.lateDelayEvery == 0) end += run.options.lateDelayMs;
  // A click scripted for this delay's turn comes before its end.
  Advance(true);
  if (!Finished() && !run.applied) {
    const Step& s = (*run.steps)[run.next];
    if (s.kind == Step::ClickInTurn && s.turn == Turn::Delay) {
      run.clock = std::max(run.clock, end - std::min<uint64_t>(end, uint64_t(s.clickAtMs)));
      PointerMoved(s.x, s.y);
      PressAndRelease(s.buttons);
      run.applied = true;
      run.mouseSeen = false;
      run.appliedAtClock = run.clock;
      run.pollsSinceApplied = 0;
    }
  }
  run.clock = end;
  KeyboardRepeatTick(run.clock);
  run.look = int(Turn::Delay);
  Advance();
  NoteDelayEnded(run.clock * 1000);
}

void BackendWarpPointer(int, int) {}

void BackendTone(unsigned hertz) {
  if (!run.tones.empty() && run.tones.back().hertz == hertz) return;
  if (run.tones.empty() && hertz == 0) return;
  run.tones.push_back({run.clock, hertz});
}

void BackendConsoleWrite(std::string_view utf8) { run.console += utf8; }

void BackendAnnounce(std::string_view utf8) { run.announced = utf8; }

void BackendCommandLine(int, char**, std::string_view) {}

std::string_view BackendStartingLayout() { return run.options.startingLayout; }

void BackendRefuseLayout(std::string_view russian, std::string_view english) {
  run.refusal = {std::string(russian), std::string(english)};
}

void BackendKeepLayout(std::string_view layout) { run.keptLayouts.emplace_back(layout); }

namespace {

headless::LayoutCheck givenCheck = nullptr;

}  // namespace

void BackendCheckLayoutsWith(headless::LayoutCheck check) { givenCheck = check; }

headless::LayoutCheck headless::GivenLayoutCheck() { return givenCheck; }

void BackendEnd(int exitCode) {
  ShowFrame();
  throw RunEnded{Ending::Exit, exitCode};
}

namespace headless {

Result Run(const Script& script, const Program& program, const Options& options) {
  std::function<void()> frameWatcher = std::move(run.frameWatcher);
  std::function<void(PollKind)> pollWatcher = std::move(run.pollWatcher);
  run = RunState{};
  run.frameWatcher = std::move(frameWatcher);
  run.pollWatcher = std::move(pollWatcher);
  run.steps = &script.steps();
  run.options = options;
  // A fresh start: the machine at power-on, the program as a new process
  // holds it.
  ResetMachine();
  program.reset();
  Result result{Ending::ScriptEnd, 0};
  try {
    program.start();
    throw std::logic_error("the program returned");
  } catch (const RunEnded& e) {
    result = {e.ending, e.exitCode};
  }
  run.frameWatcher = nullptr;
  run.pollWatcher = nullptr;
  return result;
}

void OnFrame(std::function<void()> watcher) { run.frameWatcher = std::move(watcher); }
void OnPoll(std::function<void(PollKind)> watcher) { run.pollWatcher = std::move(watcher); }
size_t StepsTaken() { return run.next; }

const Machine& State() { return TheMachine; }
uint8_t Pixel(int x, int y) { return TheMachine.screen[y][x]; }
uint8_t ShownPixel(int x, int y) { return ComposedPixel(x, y); }

void ShownRgb(int x, int y, uint8_t rgb[3]) {
  Rgb shown = ShownColour(ComposedPixel(x, y));
  rgb[0] = shown.red;
  rgb[1] = shown.green;
  rgb[2] = shown.blue;
}

const std::string& ConsoleText() { return run.console; }
const std::string& Announced() { return run.announced; }
const std::vector<Tone>& Tones() { return run.tones; }
const LayoutRefusal& RefusedLayout() { return run.refusal; }
const std::vector<std::string>& KeptLayouts() { return run.keptLayouts; }
uint64_t ClockMs() { return run.clock; }
uint64_t FramesShown() { return run.frames; }
uint64_t Rests() { return run.rests; }

Script& Script::Key(uint8_t code) { return Burst({{code, 0}}); }
Script& Script::Ext(uint8_t scan) { return Burst({{0, scan}}); }
Script& Script::Type(const std::string& text) {
  for (char c : text) Key(uint8_t(c));
  return *this;
}
static Step StepOf(Step::Kind kind) {
  Step s;
  s.kind = kind;
  return s;
}
Script& Script::Add(Step step) {
  steps_.push_back(std::move(step));
  return *this;
}
Script& Script::Burst(std::vector<KeyCode> codes) {
  Step s = StepOf(Step::Keys);
  s.keys = std::move(codes);
  return Add(std::move(s));
}
Script& Script::Strike(PcKey key, KeyModifiers mods, char32_t typed) {
  KeyCode code = StrikePcKey(key, mods, typed).code;
  return Burst(GivesCodes(code) ? std::vector<KeyCode>{code} : std::vector<KeyCode>{});
}
Script& Script::ShiftFlags(uint8_t flags) {
  Step s = StepOf(Step::Shift);
  s.shiftFlags = flags;
  return Add(s);
}
Script& Script::MoveTo(int x, int y) {
  Step s = StepOf(Step::Move);
  s.x = x;
  s.y = y;
  return Add(s);
}
Script& Script::SetButtons(uint16_t mask) {
  Step s = StepOf(Step::Buttons);
  s.buttons = mask;
  return Add(s);
}
Script& Script::Click(int x, int y, uint16_t mask) { return MoveTo(x, y).SetButtons(mask).SetButtons(0); }
Script& Script::QuickClick(int x, int y, uint16_t mask, int count) {
  MoveTo(x, y);
  Step s = StepOf(Step::QuickClick);
  s.buttons = mask;
  s.clicks = count;
  return Add(s);
}
Script& Script::ClickInTurn(Turn turn, int turnMs, int clickAtMs, int x, int y, uint16_t mask) {
  Step s = StepOf(Step::ClickInTurn);
  s.x = x;
  s.y = y;
  s.buttons = mask;
  s.turn = turn;
  s.turnMs = turnMs;
  s.clickAtMs = clickAtMs;
  return Add(s);
}
Script& Script::Wait(int ms) {
  Step s = StepOf(Step::Wait);
  s.ms = ms;
  return Add(s);
}
Script& Script::CtrlBreak() { return Add(StepOf(Step::Break)); }
Script& Script::HoldKey(int id, KeyCode code) {
  Step s = StepOf(Step::Press);
  s.keys = {code};
  s.keyId = id;
  return Add(std::move(s));
}
Script& Script::ReleaseKey(int id) {
  Step s = StepOf(Step::Release);
  s.keyId = id;
  return Add(s);
}
Script& Script::Hide(bool hidden) {
  Step s = StepOf(Step::Hidden);
  s.hidden = hidden;
  return Add(s);
}
Script& Script::LoseFocus() { return Add(StepOf(Step::FocusLost)); }

}  // namespace headless
