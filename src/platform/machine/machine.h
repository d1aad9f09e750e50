// The emulated PC that every backend shares: the screen memory of colour
// indices, the drawing state, the colour registers, the keyboard queue and
// the mouse pointer, and the bookkeeping by which the backends serve the
// program's polls. The backends only feed it input and show its screen.
//
// Machine is the inventory of the platform's state: everything the services
// and the shared serving of polls keep lives in TheMachine, and
// ResetMachine() puts all of it back as a new process has it: each field's
// fresh state is the one its definition here gives it. What a
// backend keeps of its host (a window, a cursor, a sound device) is that
// backend's own; the program's own globals are listed in
// shell/program_state.h.
#pragma once
#include <cstdint>

// The VGA's 640x480 screen.
constexpr int ScreenWidth = 640;
constexpr int ScreenHeight = 480;

enum class GraphicsPhase : uint8_t { Text, On, Failed };

struct DirtyRect {
  int x1 = ScreenWidth, y1 = ScreenHeight, x2 = -1, y2 = -1;
  bool Empty() const { return x2 < x1; }
  void Add(int ax1, int ay1, int ax2, int ay2);
  void AddAll() { Add(0, 0, ScreenWidth - 1, ScreenHeight - 1); }
  void Clear() { *this = DirtyRect{}; }
};

struct DrawingState {
  int colour = 15;
  int thickness = 1;
  int fillColour = 15;
};

struct KeyCode {
  uint8_t ascii;
  uint8_t scan;
};

// The bits of the BIOS's shift flags that a backend keeps.
constexpr uint8_t ShiftFlagRight = 0x01;
constexpr uint8_t ShiftFlagLeft = 0x02;

struct KeyboardState {
  static constexpr int Capacity = 15;  // the BIOS buffer's usable slots
  KeyCode queue[Capacity] = {};
  int head = 0, count = 0;
  bool secondCodePending = false;  // 0 was read; the scan code comes next
  uint8_t pendingScan = 0;
  uint8_t shiftFlags = 0;  // the BIOS's flags: ShiftFlagRight, ShiftFlagLeft
  bool breakPending = false;  // Ctrl-Break seen; the next read ends the program
  // Typematic repeat of the last key pressed and still held.
  int repeatDelayMs = 500;
  int repeatIntervalMs = 92;
  bool held = false;
  int heldId = 0;
  KeyCode heldCode{};
  uint64_t nextRepeatAt = 0;
};

struct PointerState {
  bool present = false;
  int level = -1;  // 0 is visible; each hide lowers it
  int x = ScreenWidth / 2, y = ScreenHeight / 2;
  uint16_t buttons = 0;
  uint16_t shape[32] = {};
  int hotX = 0, hotY = 0;
  uint32_t shapeSerial = 0;  // changes with every shape installed
};

// Quick clicks held for the program (button_latch.h).
struct ButtonLatchState {
  uint16_t unread = 0;      // pressed since the program last read the mouse
  uint16_t seenOnce = 0;    // pressed and read by one read of the mouse so far
  uint16_t releaseDue = 0;  // let go before the program had its reads of them
  uint64_t releasedUs = 0;  // the last such release
};

// What the program has done to the screen, counted: every call of the
// graphics service and of the driver's show, hide and shape, and each of
// them that changed what is shown (poll_grant.h reads them).
struct ScreenActivity {
  uint32_t calls = 0;
  uint32_t changes = 0;
};

// Polls granted by time and served in bursts (poll_grant.h).
struct PollGrantState {
  uint64_t nextSlotUs = 0;  // the moment the next poll is granted for
  // Polls owed for longer than this are forgiven: a rest's length, or the
  // counted rest last granted.
  uint64_t forgiveAfterUs = 100000;  // LongestRestUs
  // The input as the program last saw it: the key queue at its last look
  // for a key (an idle poll), the pointer at its last read of the mouse.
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
  // The screen's activity at the last waiting poll; the poll moment of the
  // last change made with no input since, and the last two gaps between
  // such changes.
  ScreenActivity activitySeen;
  uint32_t drawingPolls = 0;  // waiting polls in a row with drawing before each
  uint64_t lastChangeUs = 0, changeGapUs = 0, changeGapBeforeUs = 0;
  // Busy polls look at the clock once every stride calls.
  int busyCountdown = 1;
  int busyStride = 256;
  uint64_t lastBusyLookUs = 0;
};

struct Machine {
  GraphicsPhase phase = GraphicsPhase::Text;
  uint8_t screen[ScreenHeight][ScreenWidth] = {};
  DrawingState drawing;
  uint8_t dac[64][3] = {};  // colour register levels, 0..63; none loaded before graphics start
  DirtyRect dirty;     // screen area changed since the last present
  bool paletteChanged = false;
  // Within a drawing operation: whether a pixel took a new colour.
  bool pixelChanged = false;
  KeyboardState keyboard;
  PointerState pointer;
  ButtonLatchState latch;
  ScreenActivity activity;
  // The host keeps the program out of sight (a minimised window, a page
  // in the background): nothing it shows can be seen change.
  bool hidden = false;
  PollGrantState polls;
};

extern Machine TheMachine;

// Power-on, as a new process has it: text mode, a black screen, no colour
// registers loaded, an empty key queue, no pointer, no polls granted yet.
void ResetMachine();

// Whether the screen changed since the last frame: a pixel drawn or a
// colour register set.
bool ScreenChanged();
// A frame of the screen as it is now has been shown.
void NoteFrameShown();

// The colour register behind each drawing colour at graphics start.
extern const uint8_t DefaultPaletteRegisters[16];
// The levels that setting a 16-colour mode loads into the 64 registers.
void SetDefaultRegisters(uint8_t dac[64][3]);

// The backends' way into the machine: input as a host delivers it, a call
// for each kind. Keyboard input: Press queues the key's codes and makes it
// the key that repeats while held; the id names the physical key so that
// its release stops the repeat, and a key no host can name (id below 0) is
// typed once. Queue types codes once.
void KeyboardQueue(KeyCode code);
// Ctrl-Break: like the PC's keyboard handler, it also puts an empty code
// in the buffer, so a program that only polls for keys reads it at once.
void KeyboardBreak();
void KeyboardPress(int id, KeyCode code, uint64_t nowMs);
void KeyboardRelease(int id);
// The shift keys held, as the BIOS's flags (ShiftFlagLeft, ShiftFlagRight).
void KeyboardShiftFlags(uint8_t flags);
// The user's mouse or finger is over screen pixel (x, y); a place off the
// screen is taken to its nearest edge. Buttons: LatchButton
// (button_latch.h).
void PointerMoved(int x, int y);
// The host's input went elsewhere (the window or the page lost the focus),
// and with it the releases of whatever is held: every key, Shift and
// button is let go at nowUs, and nothing goes on repeating. A press the
// program has not read yet ends as a quick click: it is read once.
void InputFocusLost(uint64_t nowUs);
// Queues the repeat that has come due by nowMs, if any; true when one was
// queued.
bool KeyboardRepeatTick(uint64_t nowMs);
// The host shows the program again, or has put it out of sight.
void HostHidden(bool hidden);

// The host ended the program (the window's close button, a signal): it ends
// as the menu's exit ends it, back to the text screen with exit code 1.
[[noreturn]] void EndAtHostsRequest();
// Back to the text screen, where the graphics screen is on.
void LeaveGraphics();
