// Keys in the PC's codes. Keys that type nothing, and every key with Alt or
// Ctrl, go by their place on the keyboard (KeyboardEvent.code) through one
// table, so that they work on any layout; characters come from the text
// the layout types (KeyboardEvent.key), in code page 866.
#include <emscripten.h>

#include <array>
#include <cstring>

#include "platform/machine/backend.h"
#include "platform/cp866.h"
#include "platform/keyboard.h"
#include "platform/web/web_internal.h"

namespace web {

namespace {

constexpr KeyCode None{0, 0};
bool Gives(KeyCode c) { return c.ascii != 0 || c.scan != 0; }
constexpr KeyCode Ext(uint8_t scan) { return {0, scan}; }

struct KeyInfo {
  const char* code = nullptr;  // KeyboardEvent.code
  uint8_t scan = 0;            // the PC's scan code of the key's place
  bool text = false;           // types a character, which comes as the event's key
  bool keypadDigit = false;    // types with Num Lock on, else a cursor key
  KeyCode plain = None, shifted = None, ctrl = None, alt = None;
};

constexpr int TableSize = 128;
using Table = std::array<KeyInfo, TableSize>;

// What the BIOS of the PC gives for each key, as its keyboard read that
// knows no extended keys does; None where it gives nothing.
Table MakeTable() {
  Table t{};
  int n = 0;
  auto text = [&](const char* code, uint8_t scan, KeyCode ctrl = None, KeyCode alt = None) {
    t[n++] = {code, scan, true, false, None, None, ctrl, alt};
  };
  auto key = [&](const char* code, uint8_t scan, KeyCode plain, KeyCode shifted, KeyCode ctrl, KeyCode alt) {
    t[n++] = {code, scan, false, false, plain, shifted, ctrl, alt};
  };

  static const char* const letters[26] = {"KeyA", "KeyB", "KeyC", "KeyD", "KeyE", "KeyF", "KeyG", "KeyH", "KeyI",
                                          "KeyJ", "KeyK", "KeyL", "KeyM", "KeyN", "KeyO", "KeyP", "KeyQ", "KeyR",
                                          "KeyS", "KeyT", "KeyU", "KeyV", "KeyW", "KeyX", "KeyY", "KeyZ"};
  static constexpr uint8_t letterScan[26] = {0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17,
                                             0x24, 0x25, 0x26, 0x32, 0x31, 0x18, 0x19, 0x10, 0x13,
                                             0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C};
  for (int i = 0; i < 26; ++i) {
    uint8_t scan = letterScan[i];
    text(letters[i], scan, {uint8_t(i + 1), scan}, Ext(scan));
  }
  // The digit row runs 1..9, 0, as the PC's scan codes do.
  static const char* const digits[10] = {"Digit1", "Digit2", "Digit3", "Digit4", "Digit5",
                                         "Digit6", "Digit7", "Digit8", "Digit9", "Digit0"};
  for (int i = 0; i < 10; ++i) {
    uint8_t scan = uint8_t(0x02 + i);
    KeyCode ctrl = i == 1 ? Ext(0x03) : i == 5 ? KeyCode{0x1E, scan} : None;
    text(digits[i], scan, ctrl, Ext(uint8_t(0x78 + i)));
  }
  text("Minus", 0x0C, {0x1F, 0x0C}, Ext(0x82));
  text("Equal", 0x0D, None, Ext(0x83));
  text("BracketLeft", 0x1A, {0x1B, 0x1A});
  text("BracketRight", 0x1B, {0x1D, 0x1B});
  text("Backslash", 0x2B, {0x1C, 0x2B});
  text("IntlBackslash", 0x56);
  text("Semicolon", 0x27);
  text("Quote", 0x28);
  text("Backquote", 0x29);
  text("Comma", 0x33);
  text("Period", 0x34);
  text("Slash", 0x35);
  text("NumpadDivide", 0x35);
  text("NumpadMultiply", 0x37);
  text("NumpadSubtract", 0x4A);
  text("NumpadAdd", 0x4E);

  key("Escape", 0x01, {0x1B, 0x01}, {0x1B, 0x01}, {0x1B, 0x01}, None);
  key("Backspace", 0x0E, {0x08, 0x0E}, {0x08, 0x0E}, {0x7F, 0x0E}, None);
  key("Tab", 0x0F, {0x09, 0x0F}, Ext(0x0F), None, None);
  key("Enter", 0x1C, {0x0D, 0x1C}, {0x0D, 0x1C}, {0x0A, 0x1C}, None);
  key("NumpadEnter", 0x1C, {0x0D, 0x1C}, {0x0D, 0x1C}, {0x0A, 0x1C}, None);
  key("Space", 0x39, {0x20, 0x39}, {0x20, 0x39}, {0x20, 0x39}, {0x20, 0x39});
  static const char* const functionKeys[12] = {"F1", "F2", "F3", "F4",  "F5",  "F6",
                                               "F7", "F8", "F9", "F10", "F11", "F12"};
  for (int i = 0; i < 10; ++i)
    key(functionKeys[i], uint8_t(0x3B + i), Ext(uint8_t(0x3B + i)), Ext(uint8_t(0x54 + i)), Ext(uint8_t(0x5E + i)),
        Ext(uint8_t(0x68 + i)));
  key("F11", 0x57, Ext(0x85), Ext(0x87), Ext(0x89), Ext(0x8B));
  key("F12", 0x58, Ext(0x86), Ext(0x88), Ext(0x8A), Ext(0x8C));

  struct Cursor {
    const char *grey, *keypad;
    uint8_t scan;
    KeyCode ctrl;
  };
  static const Cursor cursorKeys[] = {
      {"Home", "Numpad7", 0x47, Ext(0x77)},     {"ArrowUp", "Numpad8", 0x48, None},
      {"PageUp", "Numpad9", 0x49, Ext(0x84)},   {"ArrowLeft", "Numpad4", 0x4B, Ext(0x73)},
      {nullptr, "Numpad5", 0x4C, None},         {"ArrowRight", "Numpad6", 0x4D, Ext(0x74)},
      {"End", "Numpad1", 0x4F, Ext(0x75)},      {"ArrowDown", "Numpad2", 0x50, None},
      {"PageDown", "Numpad3", 0x51, Ext(0x76)}, {"Insert", "Numpad0", 0x52, None},
      {"Delete", "NumpadDecimal", 0x53, None},
  };
  for (const Cursor& c : cursorKeys) {
    // The keypad's 5 moves nothing.
    KeyCode code = c.scan == 0x4C ? None : Ext(c.scan);
    if (c.grey) key(c.grey, c.scan, code, code, c.ctrl, None);
    t[n++] = {c.keypad, c.scan, false, true, code, code, c.ctrl, None};
  }
  return t;
}

const Table table = MakeTable();

std::array<bool, TableSize> down{};

enum Modifier { ModShift = 1, ModCtrl = 2, ModAlt = 4, ModNumLock = 8 };

}  // namespace

void ForgetKeys() {
  down.fill(false);
  TheMachine.keyboard.shiftFlags = 0;
  KeyboardReleaseAll();
}

}  // namespace web

using namespace web;

extern "C" {

// The page learns the table's key names once: slot i is the key whose code
// this gives, until it gives null.
EMSCRIPTEN_KEEPALIVE const char* kv_key_name(int slot) {
  return slot >= 0 && slot < TableSize ? table[size_t(slot)].code : nullptr;
}

// A key went down. slot is the key's place in the table (-1 for one not in
// it), character the code point its press types (0 for none), mods the
// Modifier bits. Gives whether the program takes the key, so that the page
// keeps the browser's own action from it.
EMSCRIPTEN_KEEPALIVE int kv_key_down(int slot, int character, int mods) {
  NoteInput();
  const bool alt = mods & ModAlt, ctrl = mods & ModCtrl, shift = mods & ModShift;
  uint64_t nowMs = BackendClockMs();
  if (slot < 0 || slot >= TableSize || !table[size_t(slot)].code) {
    // A character from a key the table does not know (an input method's).
    int byte = character && !alt && !ctrl ? cp866::FromUnicode(char32_t(character)) : 0;
    if (byte <= 0) return 0;
    KeyboardQueue({uint8_t(byte), 0});
    return 1;
  }
  const KeyInfo& k = table[size_t(slot)];
  down[size_t(slot)] = true;
  // Shift turns the keypad's digits into cursor keys and back, as on the PC.
  bool types = k.text || (k.keypadDigit && ((mods & ModNumLock) != 0) != shift);
  if (types && !alt && !ctrl) {
    int byte = character ? cp866::FromUnicode(char32_t(character)) : 0;
    if (byte <= 0) return 0;
    KeyboardPress(slot, {uint8_t(byte), k.scan}, nowMs);
    return 1;
  }
  KeyCode code = alt ? k.alt : ctrl ? k.ctrl : shift ? k.shifted : k.plain;
  if (!Gives(code)) return alt;
  KeyboardPress(slot, code, nowMs);
  // Browser shortcuts with Ctrl stay the browser's.
  return !ctrl;
}

EMSCRIPTEN_KEEPALIVE void kv_key_up(int slot) {
  NoteInput();
  if (slot < 0 || slot >= TableSize) return;
  down[size_t(slot)] = false;
  KeyboardRelease(slot);
}

// The on-screen strip: a key pressed and let go at once. slot as above, or
// a character typed.
EMSCRIPTEN_KEEPALIVE void kv_key_tap(int slot, int character) {
  NoteInput();
  if (slot >= 0 && slot < TableSize && table[size_t(slot)].code) {
    const KeyInfo& k = table[size_t(slot)];
    if (k.text) {
      int byte = cp866::FromUnicode(char32_t(character));
      if (byte > 0) KeyboardQueue({uint8_t(byte), k.scan});
    } else if (Gives(k.plain)) {
      KeyboardQueue(k.plain);
    }
    return;
  }
  int byte = cp866::FromUnicode(char32_t(character));
  if (byte > 0) KeyboardQueue({uint8_t(byte), 0});
}

EMSCRIPTEN_KEEPALIVE void kv_shift(int leftDown, int rightDown) {
  NoteInput();
  TheMachine.keyboard.shiftFlags = uint8_t((leftDown ? ShiftLeft : 0) | (rightDown ? ShiftRight : 0));
}

EMSCRIPTEN_KEEPALIVE void kv_break() {
  NoteInput();
  KeyboardBreak();
}

}
