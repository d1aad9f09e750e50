// A whole session on the headless machine from fuzzed bytes: whatever the
// user types, points at and clicks, the charge table stays sound, only the
// program's four colours reach the screen, the pointer's visibility never
// goes wrong nor does it leave the screen, and every end the program takes
// is one of its own.
//
// The bytes are a list of steps, each an opcode byte (taken modulo
// OpcodeCount) and its operands; a step cut short by the end of the input
// is dropped. Coordinates are two bytes, low first, taken modulo the
// screen's size.
//
//   0 key       code                 an ordinary key
//   1 ext       scan                 an extended key: 0, then scan
//   2 type      n, n codes           n % 16 + 1 keys, each typed once the one
//                                    before has been read
//   3 burst     n, n (kind, code)    n % 8 + 1 keys queued at once; an odd
//                                    kind makes the key extended
//   4 shift     flags
//   5 move      x(2), y(2)
//   6 buttons   mask                 mask % 4, held until changed
//   7 click     x(2), y(2), mask     move, press mask % 3 + 1, release
//   8 wait      t                    t ms below 128, else (t - 127) * 16 ms
//   9 break                          Ctrl-Break
//  10 hold      id, kind, code       a physical key held down (id % 4)
//  11 release   id
//  12 blur                           the window loses the focus
//
// Built with -DMAKE_CORPUS instead, the same file is the seed corpus's
// encoder and a reader for any input: see main() at the end.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "field/charge_table.h"
#include "platform/headless/headless.h"
#include "platform/keyboard.h"
#include "platform/machine/backend.h"
#include "platform/machine/machine.h"
#include "session_invariants.h"
#include "shell/program_state.h"
#include "shell/startup.h"

namespace {

enum Opcode : uint8_t {
  OpKey, OpExt, OpType, OpBurst, OpShift, OpMove, OpButtons, OpClick, OpWait, OpBreak, OpHold, OpRelease, OpBlur,
  OpcodeCount
};

// An endless trace (a line that never closes, or the walk off the screen)
// is cut after this many polls without the script moving on: some 12 ms
// of a walk off the screen, or 20 s of a line drawn at its pace, which
// outlasts any line that closes on the field.
constexpr uint64_t BusyBudget = 50'000;
// A program that ignores the script's next step for this many virtual
// milliseconds (keys queued while a held button keeps a mode from reading
// them) has nothing more to show. Longer than the longest wait step,
// 2048 ms.
constexpr uint64_t StalledMs = 5'000;

class Reader {
 public:
  Reader(const uint8_t* data, size_t size) : p_(data), end_(data + size) {}
  bool More() const { return p_ < end_; }
  bool Take(uint8_t& b) {
    if (p_ == end_) return false;
    b = *p_++;
    return true;
  }
  bool Take(int& coordinate, int modulo) {
    uint8_t lo, hi;
    if (!Take(lo) || !Take(hi)) return false;
    coordinate = (lo | hi << 8) % modulo;
    return true;
  }

 private:
  const uint8_t* p_;
  const uint8_t* end_;
};

KeyCode KeyOf(uint8_t kind, uint8_t code) { return kind & 1 ? KeyCode{0, code} : KeyCode{code, 0}; }

int WaitMs(uint8_t t) { return t < 128 ? t : (t - 127) * 16; }

// Appends one step to s; false when the input ends inside it.
bool DecodeStep(Reader& in, headless::Script& s) {
  uint8_t op, a, b, c;
  int x, y;
  if (!in.Take(op)) return false;
  switch (op % OpcodeCount) {
    case OpKey:
      if (!in.Take(a)) return false;
      s.Key(a);
      return true;
    case OpExt:
      if (!in.Take(a)) return false;
      s.Ext(a);
      return true;
    case OpType: {
      if (!in.Take(a)) return false;
      std::string text;
      for (int n = a % 16 + 1; n > 0; --n) {
        if (!in.Take(b)) return false;
        text += char(b);
      }
      s.Type(text);
      return true;
    }
    case OpBurst: {
      if (!in.Take(a)) return false;
      std::vector<KeyCode> keys;
      for (int n = a % 8 + 1; n > 0; --n) {
        if (!in.Take(b) || !in.Take(c)) return false;
        keys.push_back(KeyOf(b, c));
      }
      s.Burst(keys);
      return true;
    }
    case OpShift:
      if (!in.Take(a)) return false;
      s.ShiftFlags(a);
      return true;
    case OpMove:
      if (!in.Take(x, ScreenWidth) || !in.Take(y, ScreenHeight)) return false;
      s.MoveTo(x, y);
      return true;
    case OpButtons:
      if (!in.Take(a)) return false;
      s.SetButtons(a % 4);
      return true;
    case OpClick:
      if (!in.Take(x, ScreenWidth) || !in.Take(y, ScreenHeight) || !in.Take(a)) return false;
      s.Click(x, y, uint16_t(a % 3 + 1));
      return true;
    case OpWait:
      if (!in.Take(a)) return false;
      s.Wait(WaitMs(a));
      return true;
    case OpBreak:
      s.CtrlBreak();
      return true;
    case OpHold:
      if (!in.Take(a) || !in.Take(b) || !in.Take(c)) return false;
      s.HoldKey(a % 4, KeyOf(b, c));
      return true;
    case OpRelease:
      if (!in.Take(a)) return false;
      s.ReleaseKey(a % 4);
      return true;
    case OpBlur:
      s.LoseFocus();
      return true;
  }
  return false;
}

// Starts past the opening screen, as a user does: a key, then its fade.
headless::Script Decode(const uint8_t* data, size_t size) {
  headless::Script s;
  s.Key(' ').Wait(1500);
  Reader in(data, size);
  while (in.More() && DecodeStep(in, s)) {
  }
  return s;
}

using Invariants = SessionInvariants;

struct Outcome {
  headless::Result result;
  bool stalled;
  const char* failure;
  size_t failedAtStep;
};

Outcome RunSession(const headless::Script& script) {
  Invariants inv;
  headless::OnFrame([&] { inv.CheckFrame(); });
  headless::OnPoll([&](PollKind kind) { inv.CheckPoll(kind); });
  headless::Options options;
  options.busyBudget = BusyBudget;
  options.idleLimitMs = StalledMs;
  Outcome out{{headless::Ending::ScriptEnd, 0}, false, nullptr, 0};
  out.result = headless::Run(script, {ResetProgramState, ProgramMain}, options);
  out.stalled = out.result.ending == headless::Ending::BudgetSpent || out.result.ending == headless::Ending::Deadlock;
  out.failure = inv.failure;
  out.failedAtStep = inv.failedAtStep;
  // Every end the program takes itself is exit code 1; Ctrl-Break at a
  // key read is 255.
  if (!out.failure && out.result.ending == headless::Ending::Exit && out.result.exitCode != 1 &&
      out.result.exitCode != 255) {
    out.failure = "an exit code other than 1 or 255";
    out.failedAtStep = headless::StepsTaken();
  }
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Outcome out = RunSession(Decode(data, size));
  if (out.failure) {
    // Steps count from the script's start, the two that pass the opening
    // screen included.
    std::fprintf(stderr, "session fuzzer: %s at step %zu\n", out.failure, out.failedAtStep);
    __builtin_trap();
  }
  return 0;
}

#ifdef MAKE_CORPUS
// The seed corpus, written with the same opcodes the fuzzer reads:
//   session_corpus DIR          writes the seeds into DIR and plays each
//   session_corpus --show FILE [PNG]
//                               prints an input as Script builder calls and
//                               plays it, saving the last screen as PNG
//   session_corpus --digest COUNT [SEED]
//                               plays COUNT sessions of random bytes and
//                               prints a line for each: how it ended, its
//                               clock and frames, and checksums of every
//                               frame shown, every poll's kind and moment,
//                               the last screen, the colour registers, the
//                               console, the hints, the tones and the
//                               charges. Two builds that print the same
//                               lines behave alike for those sessions.
#include <cstring>
#include <fstream>
#include <iterator>
#include <random>

namespace {

class Encoder {
 public:
  Encoder& Key(uint8_t code) { return Put({OpKey, code}); }
  Encoder& Ext(uint8_t scan) { return Put({OpExt, scan}); }
  Encoder& Type(const std::string& text) {
    for (size_t at = 0; at < text.size(); at += 16) {
      std::string part = text.substr(at, 16);
      Put({OpType, uint8_t(part.size() - 1)});
      for (char c : part) Put({uint8_t(c)});
    }
    return *this;
  }
  Encoder& Burst(const std::vector<KeyCode>& keys) {
    Put({OpBurst, uint8_t(keys.size() - 1)});
    for (KeyCode k : keys) Put(k.ascii == 0 ? std::vector<uint8_t>{1, k.scan} : std::vector<uint8_t>{0, k.ascii});
    return *this;
  }
  Encoder& ShiftFlags(uint8_t flags) { return Put({OpShift, flags}); }
  Encoder& MoveTo(int x, int y) { return Put({OpMove}).Coordinates(x, y); }
  Encoder& SetButtons(uint8_t mask) { return Put({OpButtons, mask}); }
  Encoder& Click(int x, int y, uint8_t mask = 1) { return Put({OpClick}).Coordinates(x, y).Put({uint8_t(mask - 1)}); }
  // Long waits are made of several steps of at most 2048 ms.
  Encoder& Wait(int ms) {
    while (ms > 0) {
      if (ms < 128) return Put({OpWait, uint8_t(ms)});
      int units = std::min(ms / 16, 128);
      Put({OpWait, uint8_t(127 + units)});
      ms -= units * 16;
    }
    return *this;
  }
  Encoder& CtrlBreak() { return Put({OpBreak}); }
  Encoder& HoldKey(uint8_t id, KeyCode k) {
    return Put({OpHold, id, uint8_t(k.ascii == 0), k.ascii == 0 ? k.scan : k.ascii});
  }
  Encoder& ReleaseKey(uint8_t id) { return Put({OpRelease, id}); }
  Encoder& LoseFocus() { return Put({OpBlur}); }

  // Helpers for the program's own dialogs and menu.
  Encoder& Place(int x, int y, const std::string& value) { return MoveTo(x, y).Key(KeyEnter).Type(value).Key(KeyEnter); }
  // A click on the menu bar opens the menu, a second one on an item picks
  // it, whichever item the keys left selected.
  Encoder& Choose(int item) {
    static constexpr int itemX[] = {0, 55, 130, 205, 290, 370};
    return Click(itemX[item], 10).Click(itemX[item], 10);
  }

  const std::vector<uint8_t>& bytes() const { return bytes_; }

 private:
  Encoder& Put(std::vector<uint8_t> b) {
    bytes_.insert(bytes_.end(), b.begin(), b.end());
    return *this;
  }
  Encoder& Coordinates(int x, int y) {
    return Put({uint8_t(x & 255), uint8_t(x >> 8), uint8_t(y & 255), uint8_t(y >> 8)});
  }
  std::vector<uint8_t> bytes_;
};

constexpr int Build = 1, Delete = 2, Clear = 3, Demo = 4, Leave = 5;

struct Seed {
  const char* name;
  Encoder session;
};

std::vector<Seed> Seeds() {
  std::vector<Seed> seeds;
  auto add = [&](const char* name, Encoder e) { seeds.push_back({name, std::move(e)}); };

  add("place_through_the_dialog",
      Encoder().Place(200, 150, "50").MoveTo(400, 300).Key(KeySpace).Type("-25").Key(KeyEnter)
          .Click(300, 100).Type("7").Key(KeyEnter).Wait(100));
  // Wrong values, the editor's keys, and a dialog left with ESC.
  add("dialog_errors_and_editing",
      Encoder().MoveTo(320, 222).Key(KeyEnter).Type("abc").Key(KeyEnter).Wait(20).Key(KeyBackspace)
          .Key(KeyBackspace).Key(KeyBackspace).Type("101").Key(KeyEnter).Type("0").Key(KeyEnter)
          .Type("-").Key(KeyEnter).Type("+100").Key(KeyEnter).Place(610, 400, "-100")
          .MoveTo(100, 100).Key(KeyEnter).Type("33").Key(KeyEscape).Wait(600));
  // A line cut short by ESC, then a ring that closes, then back out.
  add("build_trace_escape",
      Encoder().Place(320, 222, "50").Choose(Build).MoveTo(380, 222).Key(KeyEnter).Wait(50).Key(KeyEscape)
          .Click(320, 150).Wait(2000).MoveTo(300, 300).Key(KeySpace).Wait(30).Key('x').Wait(30).Key(KeyEscape)
          .Click(10, 10, 2));
  // A line that runs off the screen and never comes back: the budget ends it.
  add("build_endless_line", Encoder().Choose(Build).MoveTo(400, 300).Key(KeyEnter).Wait(3000));
  add("delete_hit_and_miss",
      Encoder().Place(150, 150, "10").Place(450, 300, "-10").Place(300, 200, "5").Choose(Delete)
          .Click(10, 200).MoveTo(452, 298).Key(KeyEnter).Wait(300).Choose(Delete).MoveTo(300, 200)
          .Key(KeyEscape).Choose(Delete).Click(150, 150).Wait(300));
  // Delete with an empty table, then clear a full field.
  add("clear_the_field",
      Encoder().Choose(Delete).Place(100, 100, "1").Place(500, 350, "-1").Choose(Build).Click(130, 100).Wait(1500)
          .Key(KeyEscape).Choose(Clear).Wait(50));
  // The demonstration seen to its end, then again with ESC on the
  // description page, which the first line reads.
  add("demonstration",
      Encoder().Place(320, 222, "9").Choose(Demo).Wait(200).Key(KeySpace).Wait(20000).Key(KeyEnter)
          .Key(KeyEscape).Wait(50).Choose(Demo).Key(KeyEscape).Wait(3000).Click(300, 200).Wait(50));
  // The menu from the keyboard, left by ESC, the right button and the
  // choice of an item; clicks on it that pick nothing; then its way out.
  add("menu_keys_and_mouse",
      Encoder().Ext(ScanF10).Ext(ScanRight).Ext(ScanRight).Ext(ScanLeft).Ext(ScanLeft).Ext(ScanLeft).Ext(ScanUp)
          .Key(KeyEscape).Ext(ScanF10).Click(300, 200, 2).Ext(ScanF10).Ext(ScanRight).Ext(ScanRight).Key(KeyEnter).Wait(20)
          .Click(100, 10).Click(600, 300).Click(470, 10).Click(200, 17).Key('z').Key(KeyEscape).Choose(Leave));
  // The pointer steered from the keyboard, slow and fast, then Alt-X.
  add("steering_and_alt_x",
      Encoder().Ext(ScanUp).Ext(ScanUp).Ext(ScanLeft).ShiftFlags(ShiftLeft).Ext(ScanRight).Ext(ScanRight)
          .Ext(ScanDown).ShiftFlags(0).HoldKey(0, {0, ScanLeft}).Wait(800).ReleaseKey(0)
          .MoveTo(12, 25).Ext(ScanUp).MoveTo(630, 420).Ext(ScanDown).Ext(ScanRight).Key(KeyEnter).Wait(20)
          .Ext(ScanAltX));
  // Twenty charges, then one more Enter with the table full.
  {
    Encoder e;
    for (int i = 0; i < 20; ++i)
      e.Place(40 + (i % 5) * 120, 60 + (i / 5) * 90, std::to_string(i % 2 ? -(i * 5 + 1) : i * 5 + 1));
    e.MoveTo(330, 230).Key(KeyEnter).Wait(50).Choose(Build).Click(100, 200).Wait(1000).Key(KeyEscape);
    add("twenty_charges", e);
  }
  add("buttons_held_and_focus_lost",
      Encoder().MoveTo(300, 200).SetButtons(1).Wait(10).LoseFocus().Type("4").Key(KeyEnter).Choose(Build)
          .MoveTo(250, 200).SetButtons(3).Wait(30).SetButtons(0).Wait(500).Burst({{0, ScanF10}, {KeyEscape, 0}})
          .Burst({{'q', 0}, {0, 0x99}, {0, 0}}).Wait(20));
  add("ctrl_break_in_the_dialog", Encoder().MoveTo(200, 200).Key(KeyEnter).Type("12").CtrlBreak().Wait(20));
  return seeds;
}

std::vector<uint8_t> ReadFile(const char* path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void PrintScript(const headless::Script& s) {
  std::printf("Script()");
  for (const headless::Step& step : s.steps()) {
    switch (step.kind) {
      case headless::Step::Keys:
        if (step.keys.size() == 1 && step.keys[0].ascii == 0) std::printf(".Ext(0x%02X)", step.keys[0].scan);
        else if (step.keys.size() == 1) std::printf(".Key(%d)", step.keys[0].ascii);
        else {
          std::printf(".Burst({");
          for (size_t i = 0; i < step.keys.size(); ++i)
            std::printf("%s{%d, 0x%02X}", i ? ", " : "", step.keys[i].ascii, step.keys[i].scan);
          std::printf("})");
        }
        break;
      case headless::Step::Shift: std::printf(".ShiftFlags(%d)", step.shiftFlags); break;
      case headless::Step::Move: std::printf(".MoveTo(%d, %d)", step.x, step.y); break;
      case headless::Step::Buttons: std::printf(".SetButtons(%d)", step.buttons); break;
      case headless::Step::Wait: std::printf(".Wait(%d)", step.ms); break;
      case headless::Step::Break: std::printf(".CtrlBreak()"); break;
      case headless::Step::Press:
        std::printf(".HoldKey(%d, {%d, 0x%02X})", step.keyId, step.keys[0].ascii, step.keys[0].scan);
        break;
      case headless::Step::Release: std::printf(".ReleaseKey(%d)", step.keyId); break;
      case headless::Step::FocusLost: std::printf(".LoseFocus()"); break;
      case headless::Step::QuickClick:
        std::printf(".QuickClick(%d, %d, %d, %d)", step.x, step.y, step.buttons, step.clicks);
        break;
      case headless::Step::ClickInTurn:
        std::printf(".ClickInTurn(Turn(%d), %d, %d, %d, %d, %d)", int(step.turn), step.turnMs, step.clickAtMs, step.x,
                    step.y, step.buttons);
        break;
      case headless::Step::Hidden: std::printf(".Hide(%s)", step.hidden ? "true" : "false"); break;
    }
  }
  std::printf("\n");
}

const char* EndingName(headless::Ending e) {
  switch (e) {
    case headless::Ending::Exit: return "exit";
    case headless::Ending::ScriptEnd: return "script end";
    case headless::Ending::BudgetSpent: return "budget spent";
    case headless::Ending::Deadlock: return "deadlock";
  }
  return "?";
}

// Plays an input and says how it ended; false on a broken invariant.
bool Play(const std::vector<uint8_t>& bytes, const std::string& name) {
  headless::Script script = Decode(bytes.data(), bytes.size());
  Outcome out = RunSession(script);
  std::printf("%-28s %5zu bytes  %3zu/%3zu steps  %-12s", name.c_str(), bytes.size(), headless::StepsTaken(),
              script.steps().size(), out.stalled ? "stalled" : EndingName(out.result.ending));
  if (out.result.ending == headless::Ending::Exit) std::printf(" code %d", out.result.exitCode);
  std::printf("  %d charges  %.1f s\n", ChargeTable.count, double(headless::ClockMs()) / 1000.0);
  if (out.failure) std::printf("  FAILED: %s at step %zu\n", out.failure, out.failedAtStep);
  return !out.failure;
}

// FNV-1a, folded over whatever a session leaves.
struct Checksum {
  uint64_t value = 14695981039346656037ull;
  void Add(const void* data, size_t size) {
    for (const uint8_t* p = static_cast<const uint8_t*>(data); size > 0; --size, ++p)
      value = (value ^ *p) * 1099511628211ull;
  }
  template <typename T>
  void AddValue(const T& v) {
    Add(&v, sizeof v);
  }
  void AddText(const std::string& text) { Add(text.data(), text.size()); }
};

// About 250 steps of a user who mostly does what the program asks: moves
// and clicks on the field and the menu, the keys the program heeds, values
// typed, waits; now and then a held key, Shift, a lost focus, Alt-X or
// Ctrl-Break.
Encoder RandomSession(std::mt19937& random) {
  auto below = [&](unsigned n) { return int(random() % n); };
  static constexpr uint8_t keys[] = {KeyEnter, KeyEnter, KeySpace, KeyEscape, KeyBackspace, '5', '-', '+', 'x'};
  static constexpr uint8_t scans[] = {ScanF10, ScanF10, ScanLeft, ScanRight, ScanUp, ScanDown, ScanAltX};
  static const char* values[] = {"10", "-5", "100", "-100", "0", "101", "+7", "abc", "-"};
  Encoder e;
  for (int n = 0; n < 250; ++n) {
    int x = 16 + below(609), y = 31 + below(379);
    switch (below(20)) {
      case 0: case 1: case 2: e.MoveTo(x, y); break;
      case 3: case 4: e.Click(x, y, uint8_t(1 + below(3) / 2)); break;
      case 5: e.Click(10 + below(390), 4 + below(14)); break;
      case 6: case 7: e.Key(keys[below(sizeof keys)]); break;
      case 8: case 9: {
        uint8_t scan = scans[below(sizeof scans)];
        if (scan != ScanAltX || below(8) == 0) e.Ext(scan);
        break;
      }
      case 10: e.Type(values[below(9)]); break;
      case 11: e.Place(x, y, values[below(4)]); break;
      case 12: case 13: e.Wait(below(2) ? below(50) : below(3000)); break;
      case 14: e.Choose(1 + below(4)); break;
      case 15: e.ShiftFlags(uint8_t(below(4))); break;
      case 16: e.HoldKey(uint8_t(below(2)), below(2) ? KeyCode{0, scans[2 + below(4)]} : KeyCode{'7', 0}).Wait(below(900)).ReleaseKey(uint8_t(below(2))); break;
      case 17: e.SetButtons(uint8_t(below(4))); break;
      case 18: if (below(4) == 0) e.LoseFocus(); break;
      case 19: if (below(30) == 0) e.CtrlBreak(); break;
    }
  }
  return e;
}

bool Digest(unsigned count, unsigned seed) {
  std::mt19937 random(seed);
  bool ok = true;
  for (unsigned n = 0; n < count; ++n) {
    Encoder e = RandomSession(random);
    Checksum frames, polls;
    headless::Script script = Decode(e.bytes().data(), e.bytes().size());
    Invariants inv;
    headless::OnFrame([&] {
      inv.CheckFrame();
      const Machine& m = headless::State();
      frames.AddValue(headless::ClockMs());
      frames.AddValue(m.dirty);
      for (int y = m.dirty.y1; y <= m.dirty.y2; ++y) frames.Add(&m.screen[y][m.dirty.x1], size_t(m.dirty.x2 - m.dirty.x1 + 1));
      frames.Add(m.dac, sizeof m.dac);
    });
    headless::OnPoll([&](PollKind kind) {
      inv.CheckPoll(kind);
      polls.AddValue(kind);
      polls.AddValue(headless::ClockMs());
      polls.AddValue(headless::State().polls.nextSlotUs);
    });
    headless::Options options;
    options.busyBudget = BusyBudget;
    options.idleLimitMs = StalledMs;
    // Some sessions start from a layout, some of them one that is refused.
    static const char* layouts[] = {"200,100,10;400,300,10;200,300,-5", "320,222,-100", "1,2", "5,5,5",
                                    "300,200,0", "100,100,+50;100,100,50;", "x,y,z"};
    if (n % 5 == 0) options.startingLayout = layouts[(n / 5) % 7];
    headless::Result result = headless::Run(script, {ResetProgramState, ProgramMain}, options);
    const Machine& m = headless::State();
    Checksum screen, said;
    screen.Add(m.screen, sizeof m.screen);
    screen.Add(m.dac, sizeof m.dac);
    screen.AddValue(m.pointer.x);
    screen.AddValue(m.pointer.y);
    screen.AddValue(m.pointer.level);
    screen.Add(m.pointer.shape, sizeof m.pointer.shape);
    said.AddText(headless::ConsoleText());
    said.AddText(headless::Announced());
    for (const headless::Tone& t : headless::Tones()) {
      said.AddValue(t.atMs);
      said.AddValue(t.hertz);
    }
    said.AddText(headless::RefusedLayout().russian);
    said.AddText(headless::RefusedLayout().english);
    for (const std::string& layout : headless::KeptLayouts()) said.AddText(layout);
    std::string charges;
    for (int i = 1; i <= ChargeTable.count; ++i)
      charges += std::to_string(ChargeTable.charges[i].x) + ',' + std::to_string(ChargeTable.charges[i].y) + ',' +
                 std::to_string(ChargeTable.charges[i].q) + ';';
    // The invariants follow the table from empty: a session that starts
    // from a layout is only compared.
    const bool failed = inv.failure && options.startingLayout.empty();
    std::printf("%4u %-12s %3d  clock %8llu  frames %6llu  steps %4zu  frames %016llx  polls %016llx  screen %016llx  "
                "said %016llx  charges %s%s\n",
                n, EndingName(result.ending), result.ending == headless::Ending::Exit ? result.exitCode : 0,
                (unsigned long long)headless::ClockMs(), (unsigned long long)headless::FramesShown(),
                headless::StepsTaken(), (unsigned long long)frames.value, (unsigned long long)polls.value,
                (unsigned long long)screen.value, (unsigned long long)said.value, charges.c_str(),
                failed ? "  FAILED" : "");
    ok &= !failed;
  }
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  if ((argc == 3 || argc == 4) && std::strcmp(argv[1], "--digest") == 0)
    return Digest(unsigned(std::stoul(argv[2])), argc == 4 ? unsigned(std::stoul(argv[3])) : 1) ? 0 : 1;
  if ((argc == 3 || argc == 4) && std::strcmp(argv[1], "--show") == 0) {
    std::vector<uint8_t> bytes = ReadFile(argv[2]);
    PrintScript(Decode(bytes.data(), bytes.size()));
    bool ok = Play(bytes, argv[2]);
    if (argc == 4) headless::WritePng(argv[3]);
    return ok ? 0 : 1;
  }
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s DIR | --show FILE [PNG]\n", argv[0]);
    return 2;
  }
  bool ok = true;
  for (const Seed& seed : Seeds()) {
    std::string path = std::string(argv[1]) + "/" + seed.name;
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(seed.session.bytes().data()), std::streamsize(seed.session.bytes().size()));
    ok &= Play(seed.session.bytes(), seed.name);
  }
  return ok ? 0 : 1;
}
#endif
