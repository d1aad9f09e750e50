#include "platform/machine/pc_keyboard.h"

#include <array>

#include "platform/cp866.h"

const PcKey PcLetterKeys[26] = {
    PcKey::A, PcKey::B, PcKey::C, PcKey::D, PcKey::E, PcKey::F, PcKey::G, PcKey::H, PcKey::I,
    PcKey::J, PcKey::K, PcKey::L, PcKey::M, PcKey::N, PcKey::O, PcKey::P, PcKey::Q, PcKey::R,
    PcKey::S, PcKey::T, PcKey::U, PcKey::V, PcKey::W, PcKey::X, PcKey::Y, PcKey::Z};
const PcKey PcDigitKeys[10] = {PcKey::Digit1, PcKey::Digit2, PcKey::Digit3, PcKey::Digit4, PcKey::Digit5,
                               PcKey::Digit6, PcKey::Digit7, PcKey::Digit8, PcKey::Digit9, PcKey::Digit0};
const PcKey PcFunctionKeys[12] = {PcKey::F1, PcKey::F2, PcKey::F3, PcKey::F4,  PcKey::F5,  PcKey::F6,
                                  PcKey::F7, PcKey::F8, PcKey::F9, PcKey::F10, PcKey::F11, PcKey::F12};

namespace {

constexpr KeyCode None{0, 0};
constexpr KeyCode Ext(uint8_t scan) { return {0, scan}; }

struct KeyInfo {
  bool text = false;         // types a character, which the host's layout gives
  bool keypadDigit = false;  // types with Num Lock on, else a cursor key
  KeyCode plain = None, shifted = None, ctrl = None, alt = None;
};

constexpr int TableSize = 0x200;  // every scan code, plain and Grey
using Table = std::array<KeyInfo, TableSize>;

// What the BIOS of the PC gives for each key, as its keyboard read that
// knows no extended keys does; None where it gives nothing.
Table MakeTable() {
  Table t{};
  auto at = [&](PcKey key) -> KeyInfo& { return t[uint16_t(key)]; };
  auto text = [&](PcKey key, KeyCode ctrl = None, KeyCode alt = None) {
    at(key) = {true, false, None, None, ctrl, alt};
  };
  auto key = [&](PcKey key, KeyCode plain, KeyCode shifted, KeyCode ctrl, KeyCode alt) {
    at(key) = {false, false, plain, shifted, ctrl, alt};
  };

  for (int i = 0; i < 26; ++i) {
    uint8_t scan = PcScanCode(PcLetterKeys[i]);
    text(PcLetterKeys[i], {uint8_t(i + 1), scan}, Ext(scan));
  }
  for (int i = 0; i < 10; ++i) {
    uint8_t scan = PcScanCode(PcDigitKeys[i]);
    KeyCode ctrl = i == 1 ? Ext(0x03) : i == 5 ? KeyCode{0x1E, scan} : None;
    text(PcDigitKeys[i], ctrl, Ext(uint8_t(0x78 + i)));
  }
  text(PcKey::Minus, {0x1F, 0x0C}, Ext(0x82));
  text(PcKey::Equals, None, Ext(0x83));
  text(PcKey::LeftBracket, {0x1B, 0x1A});
  text(PcKey::RightBracket, {0x1D, 0x1B});
  text(PcKey::Backslash, {0x1C, 0x2B});
  text(PcKey::IntlBackslash);
  text(PcKey::Semicolon);
  text(PcKey::Apostrophe);
  text(PcKey::Grave);
  text(PcKey::Comma);
  text(PcKey::Period);
  text(PcKey::Slash);
  text(PcKey::KeypadDivide);
  text(PcKey::KeypadMultiply);
  text(PcKey::KeypadMinus);
  text(PcKey::KeypadPlus);

  key(PcKey::Escape, {0x1B, 0x01}, {0x1B, 0x01}, {0x1B, 0x01}, None);
  key(PcKey::Backspace, {0x08, 0x0E}, {0x08, 0x0E}, {0x7F, 0x0E}, None);
  key(PcKey::Tab, {0x09, 0x0F}, Ext(0x0F), None, None);
  key(PcKey::Enter, {0x0D, 0x1C}, {0x0D, 0x1C}, {0x0A, 0x1C}, None);
  key(PcKey::KeypadEnter, {0x0D, 0x1C}, {0x0D, 0x1C}, {0x0A, 0x1C}, None);
  key(PcKey::Space, {0x20, 0x39}, {0x20, 0x39}, {0x20, 0x39}, {0x20, 0x39});
  for (int i = 0; i < 10; ++i)
    key(PcFunctionKeys[i], Ext(uint8_t(0x3B + i)), Ext(uint8_t(0x54 + i)), Ext(uint8_t(0x5E + i)),
        Ext(uint8_t(0x68 + i)));
  key(PcKey::F11, Ext(0x85), Ext(0x87), Ext(0x89), Ext(0x8B));
  key(PcKey::F12, Ext(0x86), Ext(0x88), Ext(0x8A), Ext(0x8C));

  struct Cursor {
    PcKey grey, keypad;
    KeyCode ctrl;
  };
  static constexpr Cursor cursorKeys[] = {
      {PcKey::Home, PcKey::Keypad7, Ext(0x77)},   {PcKey::Up, PcKey::Keypad8, None},
      {PcKey::PageUp, PcKey::Keypad9, Ext(0x84)}, {PcKey::Left, PcKey::Keypad4, Ext(0x73)},
      {PcKey::None, PcKey::Keypad5, None},        {PcKey::Right, PcKey::Keypad6, Ext(0x74)},
      {PcKey::End, PcKey::Keypad1, Ext(0x75)},    {PcKey::Down, PcKey::Keypad2, None},
      {PcKey::PageDown, PcKey::Keypad3, Ext(0x76)}, {PcKey::Insert, PcKey::Keypad0, None},
      {PcKey::Delete, PcKey::KeypadPeriod, None},
  };
  for (const Cursor& c : cursorKeys) {
    // The keypad's 5 moves nothing.
    KeyCode code = c.keypad == PcKey::Keypad5 ? None : Ext(PcScanCode(c.keypad));
    if (c.grey != PcKey::None) key(c.grey, code, code, c.ctrl, None);
    at(c.keypad) = {false, true, code, code, c.ctrl, None};
  }
  return t;
}

const Table table = MakeTable();

const KeyInfo& Info(PcKey key) {
  uint16_t slot = uint16_t(key);
  return table[slot < TableSize ? slot : 0];
}

// Whether the press types a character (StrikePcKey says which do).
bool Types(PcKey key, KeyModifiers mods) {
  if (mods.alt || mods.ctrl) return false;
  const KeyInfo& k = Info(key);
  return key == PcKey::None || k.text || (k.keypadDigit && mods.numLock != mods.shift);
}

// The codes the BIOS gives for any other press: a key that types nothing,
// or any key with Alt or Ctrl. {0, 0} where it gives none.
KeyCode TableCodes(PcKey key, KeyModifiers mods) {
  const KeyInfo& k = Info(key);
  return mods.alt ? k.alt : mods.ctrl ? k.ctrl : mods.shift ? k.shifted : k.plain;
}

}  // namespace

PcStrike StrikePcKey(PcKey key, KeyModifiers mods, char32_t typed) {
  if (Types(key, mods)) return {true, TypedKeyCode(typed, key)};
  return {false, TableCodes(key, mods)};
}

KeyCode TypedKeyCode(char32_t character, PcKey key) {
  int byte = cp866::FromUnicode(character);
  if (byte <= 0) return None;
  return {uint8_t(byte), PcScanCode(key)};
}
