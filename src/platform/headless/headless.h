// The scripted test machine: the program runs on the shared emulated PC
// with input from a script, a virtual clock, and everything it shows and
// says kept for a test to look at.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/machine/backend.h"
#include "platform/machine/machine.h"
#include "platform/machine/pc_keyboard.h"

namespace headless {

// Where a slow host keeps the program when a scripted click comes: the
// program's next look of this sort is a turn of the host's, in which the
// click comes.
enum class Turn { KeyLook, MouseRead, BusyLook, Delay };

// One step of scripted input. Steps are taken in order as the program
// polls: a key is typed once the keys before it have been read, a pointer
// move or a button change stays until the program has read the mouse (or,
// where nothing reads it, as in a trace or the value editor, for 2 ms of
// virtual time), and a wait lets the virtual clock run on. Buttons go
// through the machine's latch, as a backend's events do.
struct Step {
  enum Kind { Keys, Shift, Move, Buttons, Wait, Break, Press, Release, FocusLost, QuickClick, ClickInTurn, Hidden };
  Kind kind = Keys;
  std::vector<KeyCode> keys;  // Keys: typed together, in this order; Press: the key's codes
  uint8_t shiftFlags = 0;     // Shift
  int x = 0, y = 0;           // Move, ClickInTurn: where
  uint16_t buttons = 0;       // Buttons: those held; QuickClick, ClickInTurn: those clicked
  int clicks = 1;             // QuickClick: how many, all before one read
  int ms = 0;                 // Wait
  int keyId = 0;              // Press, Release: the physical key
  bool hidden = false;        // Hidden: out of sight, or shown again
  // ClickInTurn: the turn's sort, its length, and when in it the click
  // comes (for a delay, how long before its end).
  Turn turn = Turn::KeyLook;
  int turnMs = 0, clickAtMs = 0;
};

class Script {
 public:
  Script& Key(uint8_t code);              // an ordinary key
  Script& Ext(uint8_t scan);              // an extended key: 0, then scan
  Script& Type(const std::string& cp866); // one key per character
  Script& Burst(std::vector<KeyCode> codes);
  // A key struck on the PC's keyboard as a host delivers it, by its place:
  // the codes the keyboard's table gives for it, or, for a key that types,
  // the character the layout types (typed) with the key's scan code.
  // Nothing is typed for a press that gives nothing.
  Script& Strike(PcKey key, KeyModifiers mods = {}, char32_t typed = 0);
  Script& ShiftFlags(uint8_t flags);
  Script& MoveTo(int x, int y);
  Script& SetButtons(uint16_t mask);
  Script& Click(int x, int y, uint16_t mask = 1);  // move, press, release
  // A press and its release that come together, before the program reads
  // the mouse (a tap, or a click on a busy host); count of them at once.
  Script& QuickClick(int x, int y, uint16_t mask = 1, int count = 1);
  // A quick click at x, y that comes clickAtMs into the host's turn at the
  // program's next look of the given sort, a turn of turnMs; for a delay,
  // the delay is the turn and the click comes clickAtMs before its end.
  Script& ClickInTurn(Turn turn, int turnMs, int clickAtMs, int x, int y, uint16_t mask = 1);
  Script& Wait(int ms);
  Script& CtrlBreak();
  // A physical key held down and let go, repeating as the keyboard does.
  Script& HoldKey(int id, KeyCode code);
  Script& ReleaseKey(int id);
  Script& LoseFocus();
  // The host puts the program out of sight (a minimised window, a page in
  // the background), or shows it again.
  Script& Hide(bool hidden = true);
  const std::vector<Step>& steps() const { return steps_; }

 private:
  Script& Add(Step step);
  std::vector<Step> steps_;
};

struct Options {
  bool pointerService = true;  // false: no mouse driver answers
  bool graphicsStart = true;   // false: the graphics start fails
  // Polls of watched work (a trace) allowed without the script moving on
  // before the run is cut; keeps an endless trace from hanging a test. A
  // program that idles idleLimitMs of virtual time without taking the
  // script's next step is cut too, and so is one that waits for input
  // that nothing in the script would bring.
  uint64_t busyBudget = 20'000'000;
  uint64_t idleLimitMs = 600'000;
  // Every lateDelayEvery-th delay comes back lateDelayMs late, as on a slow
  // machine whose frames take the time; 0: never.
  unsigned lateDelayEvery = 0;
  unsigned lateDelayMs = 0;
  // In watched work, a frame shown at most every 16 ms of the clock keeps
  // the program away this long, as on a slow machine; 0: frames cost no
  // time.
  unsigned frameTurnMs = 0;
  // The layout of charges the host hands the program at its start. A
  // refused one is noted (RefusedLayout) and the program goes on, as in
  // the page.
  std::string startingLayout;
};

// How a run ended: the program ended (Exit); it waited for input once the
// script was spent (ScriptEnd); its watched work outlasted busyBudget
// (BudgetSpent); or the script and the program waited for each other, the
// script's input left unread for idleLimitMs or the program waiting for
// input that nothing in the script would bring (Deadlock).
enum class Ending { Exit, ScriptEnd, BudgetSpent, Deadlock };

struct Result {
  Ending ending;
  int exitCode;  // for Ending::Exit
};

// The program the machine runs, as its callers (the tests' harness, the
// tools) give it: its start, and the reset that puts its own records back
// as a new process has them.
struct Program {
  void (*reset)();
  std::function<void()> start;
};

// Runs the program on a fresh machine: the machine at power-on, the
// program's records reset, then its start.
Result Run(const Script& script, const Program& program, const Options& options = {});

// What the run left behind.
const Machine& State();
uint8_t Pixel(int x, int y);          // screen memory, colour index
uint8_t ShownPixel(int x, int y);     // with the pointer combined in
void ShownRgb(int x, int y, uint8_t rgb[3]);  // 8-bit levels through the registers
const std::string& ConsoleText();      // UTF-8, as the terminal got it
// The hint lines last given to a screen reader, UTF-8, one per line.
const std::string& Announced();
struct Tone {
  uint64_t atMs;
  unsigned hertz;  // 0: silence
};
const std::vector<Tone>& Tones();
// The reasons given when the starting layout was refused, UTF-8; empty
// when it was taken.
struct LayoutRefusal {
  std::string russian, english;
};
const LayoutRefusal& RefusedLayout();
// Every layout the host was told of, in order.
const std::vector<std::string>& KeptLayouts();
// The check the program gave the host for the layouts it is handed later;
// null before any program gave one.
using LayoutCheck = bool (*)(std::string_view layout, std::string& russian, std::string& english);
LayoutCheck GivenLayoutCheck();
uint64_t ClockMs();
// Number of frames the screen was shown; each poll or wait shows a frame
// when something changed.
uint64_t FramesShown();
// Number of rests the program took, each a wake-up on a real host: a
// waiting poll whose rest the clock ran through.
uint64_t Rests();
bool WritePng(const std::string& path);

// Called by the run for every frame shown, with TheMachine.dirty still
// holding the area that changed; lets a test watch the screen as it goes
// (the fade's steps, the trace's growth). Both watchers last one run.
void OnFrame(std::function<void()> watcher);
// Called at every poll the program makes, after the script's input for it
// has been delivered.
void OnPoll(std::function<void(PollKind)> watcher);
// How many of the script's steps have been taken.
size_t StepsTaken();

}  // namespace headless
