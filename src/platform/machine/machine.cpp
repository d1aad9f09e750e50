#include "platform/machine/machine.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "platform/machine/backend.h"
#include "platform/machine/button_latch.h"

Machine TheMachine;

const uint8_t DefaultPaletteRegisters[16] = {0, 1, 2, 3, 4, 5, 20, 7, 56, 57, 58, 59, 60, 61, 62, 63};

void DirtyRect::Add(int ax1, int ay1, int ax2, int ay2) {
  x1 = std::max(0, std::min(x1, ax1));
  y1 = std::max(0, std::min(y1, ay1));
  x2 = std::min(ScreenWidth - 1, std::max(x2, ax2));
  y2 = std::min(ScreenHeight - 1, std::max(y2, ay2));
}

bool ScreenChanged() { return !TheMachine.dirty.Empty() || TheMachine.paletteChanged; }

void NoteFrameShown() {
  TheMachine.dirty.Clear();
  TheMachine.paletteChanged = false;
}

// The 64 registers of the 16-colour modes: bits 0..2 are blue, green and
// red at two thirds, bits 3..5 add one third of each.
void SetDefaultRegisters(uint8_t dac[64][3]) {
  for (int n = 0; n < 64; ++n) {
    dac[n][0] = uint8_t(((n >> 2) & 1) * 42 + ((n >> 5) & 1) * 21);
    dac[n][1] = uint8_t(((n >> 1) & 1) * 42 + ((n >> 4) & 1) * 21);
    dac[n][2] = uint8_t((n & 1) * 42 + ((n >> 3) & 1) * 21);
  }
}

void ResetMachine() {
  // Made anew in its place, every field as its definition gives it: a
  // temporary Machine would not fit on every stack.
  TheMachine.~Machine();
  new (&TheMachine) Machine{};
}

void KeyboardQueue(KeyCode code) {
  KeyboardState& k = TheMachine.keyboard;
  if (k.count == KeyboardState::Capacity) return;  // a full buffer drops the key
  k.queue[(k.head + k.count) % KeyboardState::Capacity] = code;
  ++k.count;
}

void KeyboardBreak() {
  TheMachine.keyboard.breakPending = true;
  KeyboardQueue({0, 0});
}

void KeyboardPress(int id, KeyCode code, uint64_t nowMs) {
  KeyboardState& k = TheMachine.keyboard;
  KeyboardQueue(code);
  if (id < 0) return;
  k.held = true;
  k.heldId = id;
  k.heldCode = code;
  k.nextRepeatAt = nowMs + k.repeatDelayMs;
}

void KeyboardRelease(int id) {
  KeyboardState& k = TheMachine.keyboard;
  if (k.held && k.heldId == id) k.held = false;
}

void KeyboardShiftFlags(uint8_t flags) {
  TheMachine.keyboard.shiftFlags = uint8_t(flags & (ShiftFlagLeft | ShiftFlagRight));
}

void PointerMoved(int x, int y) {
  PointerState& p = TheMachine.pointer;
  p.x = std::clamp(x, 0, ScreenWidth - 1);
  p.y = std::clamp(y, 0, ScreenHeight - 1);
}

void InputFocusLost(uint64_t nowUs) {
  TheMachine.keyboard.held = false;
  TheMachine.keyboard.shiftFlags = 0;
  // Their releases will go elsewhere. A press the program has not read yet
  // still counts, as a quick click does; every other button is up at once.
  for (uint16_t bit : {uint16_t(1), uint16_t(2)})
    if (TheMachine.pointer.buttons & bit) LatchButton(bit, false, nowUs);
}

bool KeyboardRepeatTick(uint64_t nowMs) {
  KeyboardState& k = TheMachine.keyboard;
  if (!k.held || nowMs < k.nextRepeatAt) return false;
  int queued = k.count;
  KeyboardQueue(k.heldCode);
  // After a stall the missed repeats are not made up for.
  k.nextRepeatAt = nowMs - k.nextRepeatAt >= uint64_t(k.repeatIntervalMs) ? nowMs + k.repeatIntervalMs
                                                                         : k.nextRepeatAt + k.repeatIntervalMs;
  return k.count != queued;
}

void HostHidden(bool hidden) { TheMachine.hidden = hidden; }

void LeaveGraphics() {
  if (TheMachine.phase != GraphicsPhase::On) return;
  BackendCloseGraphics();
  TheMachine.phase = GraphicsPhase::Text;
}

void EndAtHostsRequest() {
  LeaveGraphics();
  BackendEnd(1);
}
