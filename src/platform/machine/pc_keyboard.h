// The PC's keyboard as its BIOS reads it: every key by its place, and the
// codes the BIOS gives for a press with the modifiers held. A backend names
// its host's keys in these terms and hands over the text its layout types;
// which codes a press gives is decided here, once for every host.
#pragma once
#include <cstdint>

#include "platform/machine/machine.h"

// A key by its place on the PC's keyboard: the scan code its press sends,
// with Grey added for the keys that an enhanced keyboard sends after an E0
// byte (the cursor block beside the keypad, the keypad's Enter and /),
// which share their scan codes with keys of the keypad or the main block.
enum class PcKey : uint16_t {
  None = 0,
  Escape = 0x01,
  Digit1 = 0x02, Digit2, Digit3, Digit4, Digit5, Digit6, Digit7, Digit8, Digit9, Digit0,
  Minus = 0x0C, Equals = 0x0D, Backspace = 0x0E, Tab = 0x0F,
  Q = 0x10, W = 0x11, E = 0x12, R = 0x13, T = 0x14, Y = 0x15, U = 0x16, I = 0x17, O = 0x18, P = 0x19,
  LeftBracket = 0x1A, RightBracket = 0x1B, Enter = 0x1C,
  A = 0x1E, S = 0x1F, D = 0x20, F = 0x21, G = 0x22, H = 0x23, J = 0x24, K = 0x25, L = 0x26,
  Semicolon = 0x27, Apostrophe = 0x28, Grave = 0x29, LeftShift = 0x2A, Backslash = 0x2B,
  Z = 0x2C, X = 0x2D, C = 0x2E, V = 0x2F, B = 0x30, N = 0x31, M = 0x32,
  Comma = 0x33, Period = 0x34, Slash = 0x35, RightShift = 0x36, KeypadMultiply = 0x37, Space = 0x39,
  F1 = 0x3B, F2, F3, F4, F5, F6, F7, F8, F9, F10,
  Keypad7 = 0x47, Keypad8, Keypad9, KeypadMinus, Keypad4, Keypad5, Keypad6, KeypadPlus, Keypad1, Keypad2, Keypad3,
  Keypad0, KeypadPeriod,
  IntlBackslash = 0x56, F11 = 0x57, F12 = 0x58,

  Grey = 0x100,
  KeypadEnter = Grey | 0x1C, KeypadDivide = Grey | 0x35,
  Home = Grey | 0x47, Up = Grey | 0x48, PageUp = Grey | 0x49, Left = Grey | 0x4B, Right = Grey | 0x4D,
  End = Grey | 0x4F, Down = Grey | 0x50, PageDown = Grey | 0x51, Insert = Grey | 0x52, Delete = Grey | 0x53,
};

constexpr uint8_t PcScanCode(PcKey key) { return uint8_t(uint16_t(key) & 0xFF); }

// The letters A to Z, the digit row from 1 to 0 and F1 to F12 in order, for
// hosts that number their keys so.
extern const PcKey PcLetterKeys[26];
extern const PcKey PcDigitKeys[10];
extern const PcKey PcFunctionKeys[12];

struct KeyModifiers {
  bool shift = false, ctrl = false, alt = false, numLock = false;
};

// The codes of a typed character: its code page 866 byte with the scan
// code of the key that typed it, 0 for text that no key typed (an input
// method's). {0, 0} for a character that code page 866 lacks.
KeyCode TypedKeyCode(char32_t character, PcKey key = PcKey::None);

inline bool GivesCodes(KeyCode code) { return code.ascii != 0 || code.scan != 0; }

// What a key struck with the modifiers held gives, the one rule for every
// host: a key that types (types) gives the character its layout typed, with
// the key's scan code; any other press gives the table's codes. A key of
// the main block or one of the keypad's signs types, and so does a keypad
// digit while Num Lock is on (Shift turns it back into a cursor key, as on
// the PC), with neither Alt nor Ctrl held; which character is the host's
// layout's to say. Text that no key the host can name typed (PcKey::None:
// an input method's) types its character, with neither Alt nor Ctrl held.
// A host whose text comes after the press strikes the key with no
// character first, and again with the character when it comes.
struct PcStrike {
  bool types;
  KeyCode code;
};
PcStrike StrikePcKey(PcKey key, KeyModifiers mods, char32_t typed);
