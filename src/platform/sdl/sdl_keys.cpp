// Keys in the PC's codes. Keys that type nothing, and every key with Alt or
// Ctrl, go by their position through one table, so that they work on any
// layout; characters come from the text the layout types, in code page 866.
#include <array>

#include "platform/cp866.h"
#include "platform/keyboard.h"
#include "platform/sdl/sdl_internal.h"

namespace sdl {

namespace {

constexpr KeyCode None{0, 0};
bool Gives(KeyCode c) { return c.ascii != 0 || c.scan != 0; }
constexpr KeyCode Ext(uint8_t scan) { return {0, scan}; }

struct KeyInfo {
  uint8_t scan = 0;          // the PC's scan code of the key's place
  bool text = false;         // types a character, which comes as text
  bool keypadDigit = false;  // types with Num Lock on, else a cursor key
  KeyCode plain = None, shifted = None, ctrl = None, alt = None;
};

using Table = std::array<KeyInfo, SDL_NUM_SCANCODES>;

// What the BIOS of the PC gives for each key, as its keyboard read that
// knows no extended keys does; None where it gives nothing.
Table MakeTable() {
  Table t{};
  auto text = [&](SDL_Scancode sc, uint8_t scan, KeyCode ctrl = None, KeyCode alt = None) {
    t[sc] = {scan, true, false, None, None, ctrl, alt};
  };
  auto key = [&](SDL_Scancode sc, uint8_t scan, KeyCode plain, KeyCode shifted, KeyCode ctrl, KeyCode alt) {
    t[sc] = {scan, false, false, plain, shifted, ctrl, alt};
  };

  static constexpr uint8_t letterScan[26] = {0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17,
                                             0x24, 0x25, 0x26, 0x32, 0x31, 0x18, 0x19, 0x10, 0x13,
                                             0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C};
  for (int i = 0; i < 26; ++i) {
    uint8_t scan = letterScan[i];
    text(SDL_Scancode(SDL_SCANCODE_A + i), scan, {uint8_t(i + 1), scan}, Ext(scan));
  }
  // SDL's digit row runs 1..9, 0; so does the PC's.
  for (int i = 0; i < 10; ++i) {
    uint8_t scan = uint8_t(0x02 + i);
    KeyCode ctrl = i == 1 ? Ext(0x03) : i == 5 ? KeyCode{0x1E, scan} : None;
    text(SDL_Scancode(SDL_SCANCODE_1 + i), scan, ctrl, Ext(uint8_t(0x78 + i)));
  }
  text(SDL_SCANCODE_MINUS, 0x0C, {0x1F, 0x0C}, Ext(0x82));
  text(SDL_SCANCODE_EQUALS, 0x0D, None, Ext(0x83));
  text(SDL_SCANCODE_LEFTBRACKET, 0x1A, {0x1B, 0x1A});
  text(SDL_SCANCODE_RIGHTBRACKET, 0x1B, {0x1D, 0x1B});
  text(SDL_SCANCODE_BACKSLASH, 0x2B, {0x1C, 0x2B});
  text(SDL_SCANCODE_NONUSHASH, 0x2B, {0x1C, 0x2B});
  text(SDL_SCANCODE_NONUSBACKSLASH, 0x56);
  text(SDL_SCANCODE_SEMICOLON, 0x27);
  text(SDL_SCANCODE_APOSTROPHE, 0x28);
  text(SDL_SCANCODE_GRAVE, 0x29);
  text(SDL_SCANCODE_COMMA, 0x33);
  text(SDL_SCANCODE_PERIOD, 0x34);
  text(SDL_SCANCODE_SLASH, 0x35);
  text(SDL_SCANCODE_KP_DIVIDE, 0x35);
  text(SDL_SCANCODE_KP_MULTIPLY, 0x37);
  text(SDL_SCANCODE_KP_MINUS, 0x4A);
  text(SDL_SCANCODE_KP_PLUS, 0x4E);

  key(SDL_SCANCODE_ESCAPE, 0x01, {0x1B, 0x01}, {0x1B, 0x01}, {0x1B, 0x01}, None);
  key(SDL_SCANCODE_BACKSPACE, 0x0E, {0x08, 0x0E}, {0x08, 0x0E}, {0x7F, 0x0E}, None);
  key(SDL_SCANCODE_TAB, 0x0F, {0x09, 0x0F}, Ext(0x0F), None, None);
  key(SDL_SCANCODE_RETURN, 0x1C, {0x0D, 0x1C}, {0x0D, 0x1C}, {0x0A, 0x1C}, None);
  key(SDL_SCANCODE_KP_ENTER, 0x1C, {0x0D, 0x1C}, {0x0D, 0x1C}, {0x0A, 0x1C}, None);
  key(SDL_SCANCODE_SPACE, 0x39, {0x20, 0x39}, {0x20, 0x39}, {0x20, 0x39}, {0x20, 0x39});
  for (int i = 0; i < 10; ++i)
    key(SDL_Scancode(SDL_SCANCODE_F1 + i), uint8_t(0x3B + i), Ext(uint8_t(0x3B + i)), Ext(uint8_t(0x54 + i)),
        Ext(uint8_t(0x5E + i)), Ext(uint8_t(0x68 + i)));
  key(SDL_SCANCODE_F11, 0x57, Ext(0x85), Ext(0x87), Ext(0x89), Ext(0x8B));
  key(SDL_SCANCODE_F12, 0x58, Ext(0x86), Ext(0x88), Ext(0x8A), Ext(0x8C));

  struct Cursor {
    SDL_Scancode grey, keypad;
    uint8_t scan;
    KeyCode ctrl;
  };
  static constexpr Cursor cursorKeys[] = {
      {SDL_SCANCODE_HOME, SDL_SCANCODE_KP_7, 0x47, Ext(0x77)},
      {SDL_SCANCODE_UP, SDL_SCANCODE_KP_8, 0x48, None},
      {SDL_SCANCODE_PAGEUP, SDL_SCANCODE_KP_9, 0x49, Ext(0x84)},
      {SDL_SCANCODE_LEFT, SDL_SCANCODE_KP_4, 0x4B, Ext(0x73)},
      {SDL_SCANCODE_UNKNOWN, SDL_SCANCODE_KP_5, 0x4C, None},
      {SDL_SCANCODE_RIGHT, SDL_SCANCODE_KP_6, 0x4D, Ext(0x74)},
      {SDL_SCANCODE_END, SDL_SCANCODE_KP_1, 0x4F, Ext(0x75)},
      {SDL_SCANCODE_DOWN, SDL_SCANCODE_KP_2, 0x50, None},
      {SDL_SCANCODE_PAGEDOWN, SDL_SCANCODE_KP_3, 0x51, Ext(0x76)},
      {SDL_SCANCODE_INSERT, SDL_SCANCODE_KP_0, 0x52, None},
      {SDL_SCANCODE_DELETE, SDL_SCANCODE_KP_PERIOD, 0x53, None},
  };
  for (const Cursor& c : cursorKeys) {
    // The keypad's 5 moves nothing.
    KeyCode code = c.scan == 0x4C ? None : Ext(c.scan);
    if (c.grey != SDL_SCANCODE_UNKNOWN) key(c.grey, c.scan, code, code, c.ctrl, None);
    t[c.keypad] = {c.scan, false, true, code, code, c.ctrl, None};
  }
  return t;
}

const Table table = MakeTable();

// The key last pressed, until its text has come: its text is what it types
// and repeats, or, for a key already given by the table, nothing at all.
enum class Awaiting { Nothing, Text, Swallow };
struct LastPress {
  Awaiting awaiting = Awaiting::Nothing;
  SDL_Scancode key = SDL_SCANCODE_UNKNOWN;
} last;

std::array<bool, SDL_NUM_SCANCODES> down{};

void TrackShift(SDL_Scancode sc, bool pressed) {
  uint8_t bit = sc == SDL_SCANCODE_LSHIFT ? ShiftLeft : sc == SDL_SCANCODE_RSHIFT ? ShiftRight : 0;
  if (!bit) return;
  uint8_t& flags = TheMachine.keyboard.shiftFlags;
  flags = pressed ? uint8_t(flags | bit) : uint8_t(flags & ~bit);
}

// One code point from UTF-8; advances i. Malformed bytes give U+FFFD.
char32_t NextCodePoint(const char* s, int& i) {
  auto b = static_cast<unsigned char>(s[i++]);
  int extra = b < 0x80 ? 0 : (b & 0xE0) == 0xC0 ? 1 : (b & 0xF0) == 0xE0 ? 2 : (b & 0xF8) == 0xF0 ? 3 : -1;
  if (extra < 0) return 0xFFFD;
  char32_t cp = extra == 0 ? b : b & (0x3F >> extra);
  for (int k = 0; k < extra; ++k) {
    auto c = static_cast<unsigned char>(s[i]);
    if ((c & 0xC0) != 0x80) return 0xFFFD;
    cp = (cp << 6) | (c & 0x3F);
    ++i;
  }
  return cp;
}

}  // namespace

void HandleKeyDown(const SDL_KeyboardEvent& e) {
  SDL_Scancode sc = e.keysym.scancode;
  if (sc < 0 || sc >= SDL_NUM_SCANCODES) return;
  TrackShift(sc, true);
  if (e.repeat) {
    // The emulated keyboard repeats by itself; SDL's repeats and the text
    // they bring are dropped.
    last = {Awaiting::Swallow, sc};
    return;
  }
  down[sc] = true;
  const uint16_t mod = e.keysym.mod;
  const bool alt = mod & KMOD_ALT, ctrl = mod & KMOD_CTRL, shift = mod & KMOD_SHIFT;
  last = {Awaiting::Swallow, sc};
  if (sc == SDL_SCANCODE_F11 || (alt && (sc == SDL_SCANCODE_RETURN || sc == SDL_SCANCODE_KP_ENTER))) {
    ToggleFullscreen();
    return;
  }
  if (sc == SDL_SCANCODE_PAUSE) {
    if (ctrl) KeyboardBreak();
    return;
  }
  const KeyInfo& k = table[sc];
  // Shift turns the keypad's digits into cursor keys and back, as on the PC.
  bool types = k.text || (k.keypadDigit && ((mod & KMOD_NUM) != 0) != shift);
  if (types && !alt && !ctrl) {
    last.awaiting = Awaiting::Text;
    return;
  }
  KeyCode code = alt ? k.alt : ctrl ? k.ctrl : shift ? k.shifted : k.plain;
  if (Gives(code)) KeyboardPress(sc, code, SDL_GetTicks64());
}

void HandleKeyUp(const SDL_KeyboardEvent& e) {
  SDL_Scancode sc = e.keysym.scancode;
  if (sc < 0 || sc >= SDL_NUM_SCANCODES) return;
  TrackShift(sc, false);
  down[sc] = false;
  KeyboardRelease(sc);
  if (last.key == sc) last = {};
}

void HandleTextInput(const SDL_TextInputEvent& e) {
  LastPress from = last;
  last = {};
  if (from.awaiting == Awaiting::Swallow) return;
  // Text from a key still held repeats as that key; other text (an input
  // method's, or a key already let go) is only typed.
  bool press = from.awaiting == Awaiting::Text && down[from.key];
  uint8_t scan = from.awaiting == Awaiting::Text ? table[from.key].scan : 0;
  for (int i = 0; e.text[i] != '\0';) {
    int byte = cp866::FromUnicode(NextCodePoint(e.text, i));
    if (byte <= 0) continue;
    KeyCode code{uint8_t(byte), scan};
    if (press) KeyboardPress(from.key, code, SDL_GetTicks64());
    else KeyboardQueue(code);
    press = false;
    scan = 0;
  }
}

void ForgetKeys() {
  down.fill(false);
  last = {};
  KeyboardReleaseAll();
}

}  // namespace sdl
