// Keys in the PC's codes. The page names a key by its place on the keyboard
// (KeyboardEvent.code), named here as the PC key at that place; for a key
// that types nothing, and for any key with Alt or Ctrl, the PC keyboard's
// table gives the codes, so that they work on any layout. Characters come
// from the text the layout types (KeyboardEvent.key), in code page 866.
#include <emscripten.h>

#include "platform/machine/backend.h"
#include "platform/machine/pc_keyboard.h"
#include "platform/web/web_internal.h"

namespace web {

namespace {

struct PageKey {
  const char* code;  // KeyboardEvent.code
  PcKey key;
};

// The page's slot for a key is its place in this list.
constexpr PageKey pageKeys[] = {
    {"KeyA", PcKey::A}, {"KeyB", PcKey::B}, {"KeyC", PcKey::C}, {"KeyD", PcKey::D}, {"KeyE", PcKey::E},
    {"KeyF", PcKey::F}, {"KeyG", PcKey::G}, {"KeyH", PcKey::H}, {"KeyI", PcKey::I}, {"KeyJ", PcKey::J},
    {"KeyK", PcKey::K}, {"KeyL", PcKey::L}, {"KeyM", PcKey::M}, {"KeyN", PcKey::N}, {"KeyO", PcKey::O},
    {"KeyP", PcKey::P}, {"KeyQ", PcKey::Q}, {"KeyR", PcKey::R}, {"KeyS", PcKey::S}, {"KeyT", PcKey::T},
    {"KeyU", PcKey::U}, {"KeyV", PcKey::V}, {"KeyW", PcKey::W}, {"KeyX", PcKey::X}, {"KeyY", PcKey::Y},
    {"KeyZ", PcKey::Z},
    {"Digit1", PcKey::Digit1}, {"Digit2", PcKey::Digit2}, {"Digit3", PcKey::Digit3}, {"Digit4", PcKey::Digit4},
    {"Digit5", PcKey::Digit5}, {"Digit6", PcKey::Digit6}, {"Digit7", PcKey::Digit7}, {"Digit8", PcKey::Digit8},
    {"Digit9", PcKey::Digit9}, {"Digit0", PcKey::Digit0},
    {"Minus", PcKey::Minus}, {"Equal", PcKey::Equals}, {"BracketLeft", PcKey::LeftBracket},
    {"BracketRight", PcKey::RightBracket}, {"Backslash", PcKey::Backslash},
    {"IntlBackslash", PcKey::IntlBackslash}, {"Semicolon", PcKey::Semicolon}, {"Quote", PcKey::Apostrophe},
    {"Backquote", PcKey::Grave}, {"Comma", PcKey::Comma}, {"Period", PcKey::Period}, {"Slash", PcKey::Slash},
    {"NumpadDivide", PcKey::KeypadDivide}, {"NumpadMultiply", PcKey::KeypadMultiply},
    {"NumpadSubtract", PcKey::KeypadMinus}, {"NumpadAdd", PcKey::KeypadPlus},
    {"Escape", PcKey::Escape}, {"Backspace", PcKey::Backspace}, {"Tab", PcKey::Tab}, {"Enter", PcKey::Enter},
    {"NumpadEnter", PcKey::KeypadEnter}, {"Space", PcKey::Space},
    {"F1", PcKey::F1}, {"F2", PcKey::F2}, {"F3", PcKey::F3}, {"F4", PcKey::F4}, {"F5", PcKey::F5},
    {"F6", PcKey::F6}, {"F7", PcKey::F7}, {"F8", PcKey::F8}, {"F9", PcKey::F9}, {"F10", PcKey::F10},
    {"F11", PcKey::F11}, {"F12", PcKey::F12},
    {"Home", PcKey::Home}, {"ArrowUp", PcKey::Up}, {"PageUp", PcKey::PageUp}, {"ArrowLeft", PcKey::Left},
    {"ArrowRight", PcKey::Right}, {"End", PcKey::End}, {"ArrowDown", PcKey::Down},
    {"PageDown", PcKey::PageDown}, {"Insert", PcKey::Insert}, {"Delete", PcKey::Delete},
    {"Numpad7", PcKey::Keypad7}, {"Numpad8", PcKey::Keypad8}, {"Numpad9", PcKey::Keypad9},
    {"Numpad4", PcKey::Keypad4}, {"Numpad5", PcKey::Keypad5}, {"Numpad6", PcKey::Keypad6},
    {"Numpad1", PcKey::Keypad1}, {"Numpad2", PcKey::Keypad2}, {"Numpad3", PcKey::Keypad3},
    {"Numpad0", PcKey::Keypad0}, {"NumpadDecimal", PcKey::KeypadPeriod},
};
constexpr int SlotCount = int(sizeof pageKeys / sizeof pageKeys[0]);

// The PC key in a slot the page gave; PcKey::None for -1 (a key the list
// does not name).
PcKey KeyIn(int slot) { return slot >= 0 && slot < SlotCount ? pageKeys[slot].key : PcKey::None; }

enum Modifier { ModShift = 1, ModCtrl = 2, ModAlt = 4, ModNumLock = 8 };

}  // namespace

}  // namespace web

using namespace web;

extern "C" {

// The page learns the list's key names once: slot i is the key whose code
// this gives, until it gives null.
EMSCRIPTEN_KEEPALIVE const char* kv_key_name(int slot) {
  return slot >= 0 && slot < SlotCount ? pageKeys[slot].code : nullptr;
}

// A key went down. slot is the key's slot (-1 for a key not in the list,
// whose text an input method may have typed), character the code point its
// press types (0 for none), mods the Modifier bits. Gives whether the program takes the key, so that the page keeps
// the browser's own action from it.
EMSCRIPTEN_KEEPALIVE int kv_key_down(int slot, int character, int mods) {
  NoteInput();
  const KeyModifiers m{(mods & ModShift) != 0, (mods & ModCtrl) != 0, (mods & ModAlt) != 0,
                       (mods & ModNumLock) != 0};
  const PcStrike strike = StrikePcKey(KeyIn(slot), m, char32_t(character));
  if (!GivesCodes(strike.code)) return strike.types ? 0 : m.alt;
  // A key the list does not name (slot -1) is typed once.
  KeyboardPress(slot, strike.code, BackendClockMs());
  // Browser shortcuts with Ctrl stay the browser's.
  return strike.types || !m.ctrl;
}

EMSCRIPTEN_KEEPALIVE void kv_key_up(int slot) {
  NoteInput();
  if (KeyIn(slot) != PcKey::None) KeyboardRelease(slot);
}

// The on-screen strip: a key pressed and let go at once. slot as above, or
// a character typed.
EMSCRIPTEN_KEEPALIVE void kv_key_tap(int slot, int character) {
  NoteInput();
  KeyCode code = StrikePcKey(KeyIn(slot), {}, char32_t(character)).code;
  if (GivesCodes(code)) KeyboardQueue(code);
}

EMSCRIPTEN_KEEPALIVE void kv_shift(int leftDown, int rightDown) {
  NoteInput();
  KeyboardShiftFlags(uint8_t((leftDown ? ShiftFlagLeft : 0) | (rightDown ? ShiftFlagRight : 0)));
}

EMSCRIPTEN_KEEPALIVE void kv_break() {
  NoteInput();
  KeyboardBreak();
}

}
