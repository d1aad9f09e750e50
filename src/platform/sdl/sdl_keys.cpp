// Keys in the PC's codes. Each of SDL's scancodes is named as the PC key at
// its place; for a key that types nothing, and for any key with Alt or
// Ctrl, the PC keyboard's table gives the codes, so that they work on any
// layout. Characters come from the text the layout types, in code page 866.
#include <array>
#include <string_view>
#include <utility>

#include "platform/cp866.h"
#include "platform/machine/pc_keyboard.h"
#include "platform/sdl/sdl_internal.h"

namespace sdl {

namespace {

using KeyMap = std::array<PcKey, SDL_NUM_SCANCODES>;

// The PC key at each of SDL's key places; PcKey::None where the PC has none
// that the program could read.
KeyMap MakeKeyMap() {
  KeyMap m{};
  for (int i = 0; i < 26; ++i) m[SDL_SCANCODE_A + i] = PcLetterKeys[i];
  // SDL's digit row runs 1..9, 0; so does the PC's.
  for (int i = 0; i < 10; ++i) m[SDL_SCANCODE_1 + i] = PcDigitKeys[i];
  for (int i = 0; i < 12; ++i) m[SDL_SCANCODE_F1 + i] = PcFunctionKeys[i];
  static constexpr std::pair<SDL_Scancode, PcKey> others[] = {
      {SDL_SCANCODE_MINUS, PcKey::Minus},
      {SDL_SCANCODE_EQUALS, PcKey::Equals},
      {SDL_SCANCODE_LEFTBRACKET, PcKey::LeftBracket},
      {SDL_SCANCODE_RIGHTBRACKET, PcKey::RightBracket},
      {SDL_SCANCODE_BACKSLASH, PcKey::Backslash},
      {SDL_SCANCODE_NONUSHASH, PcKey::Backslash},  // the same place on an ISO keyboard
      {SDL_SCANCODE_NONUSBACKSLASH, PcKey::IntlBackslash},
      {SDL_SCANCODE_SEMICOLON, PcKey::Semicolon},
      {SDL_SCANCODE_APOSTROPHE, PcKey::Apostrophe},
      {SDL_SCANCODE_GRAVE, PcKey::Grave},
      {SDL_SCANCODE_COMMA, PcKey::Comma},
      {SDL_SCANCODE_PERIOD, PcKey::Period},
      {SDL_SCANCODE_SLASH, PcKey::Slash},
      {SDL_SCANCODE_KP_DIVIDE, PcKey::KeypadDivide},
      {SDL_SCANCODE_KP_MULTIPLY, PcKey::KeypadMultiply},
      {SDL_SCANCODE_KP_MINUS, PcKey::KeypadMinus},
      {SDL_SCANCODE_KP_PLUS, PcKey::KeypadPlus},
      {SDL_SCANCODE_ESCAPE, PcKey::Escape},
      {SDL_SCANCODE_BACKSPACE, PcKey::Backspace},
      {SDL_SCANCODE_TAB, PcKey::Tab},
      {SDL_SCANCODE_RETURN, PcKey::Enter},
      {SDL_SCANCODE_KP_ENTER, PcKey::KeypadEnter},
      {SDL_SCANCODE_SPACE, PcKey::Space},
      {SDL_SCANCODE_HOME, PcKey::Home},
      {SDL_SCANCODE_UP, PcKey::Up},
      {SDL_SCANCODE_PAGEUP, PcKey::PageUp},
      {SDL_SCANCODE_LEFT, PcKey::Left},
      {SDL_SCANCODE_RIGHT, PcKey::Right},
      {SDL_SCANCODE_END, PcKey::End},
      {SDL_SCANCODE_DOWN, PcKey::Down},
      {SDL_SCANCODE_PAGEDOWN, PcKey::PageDown},
      {SDL_SCANCODE_INSERT, PcKey::Insert},
      {SDL_SCANCODE_DELETE, PcKey::Delete},
      {SDL_SCANCODE_KP_7, PcKey::Keypad7},
      {SDL_SCANCODE_KP_8, PcKey::Keypad8},
      {SDL_SCANCODE_KP_9, PcKey::Keypad9},
      {SDL_SCANCODE_KP_4, PcKey::Keypad4},
      {SDL_SCANCODE_KP_5, PcKey::Keypad5},
      {SDL_SCANCODE_KP_6, PcKey::Keypad6},
      {SDL_SCANCODE_KP_1, PcKey::Keypad1},
      {SDL_SCANCODE_KP_2, PcKey::Keypad2},
      {SDL_SCANCODE_KP_3, PcKey::Keypad3},
      {SDL_SCANCODE_KP_0, PcKey::Keypad0},
      {SDL_SCANCODE_KP_PERIOD, PcKey::KeypadPeriod},
  };
  for (auto [sc, key] : others) m[sc] = key;
  return m;
}

const KeyMap keyAt = MakeKeyMap();

// The key last pressed, until its text has come: its text is what it types
// and repeats, or, for a key whose codes the table gave, nothing at all.
enum class Awaiting { Nothing, Text, Swallow };
struct LastPress {
  Awaiting awaiting = Awaiting::Nothing;
  SDL_Scancode key = SDL_SCANCODE_UNKNOWN;
  KeyModifiers mods{};
} last;

std::array<bool, SDL_NUM_SCANCODES> down{};

// The shift keys held, as the BIOS's flags.
uint8_t shiftHeld = 0;

void TrackShift(SDL_Scancode sc, bool pressed) {
  uint8_t bit = sc == SDL_SCANCODE_LSHIFT ? ShiftFlagLeft : sc == SDL_SCANCODE_RSHIFT ? ShiftFlagRight : 0;
  if (!bit) return;
  shiftHeld = pressed ? uint8_t(shiftHeld | bit) : uint8_t(shiftHeld & ~bit);
  KeyboardShiftFlags(shiftHeld);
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
  const KeyModifiers mods{(mod & KMOD_SHIFT) != 0, (mod & KMOD_CTRL) != 0, (mod & KMOD_ALT) != 0,
                          (mod & KMOD_NUM) != 0};
  last = {Awaiting::Swallow, sc, mods};
  // The pictures are saved at PrtSc, where the desktop lets the window
  // have it, and at Ctrl+S, which no desktop takes (docs/quirks.md).
  if (sc == SDL_SCANCODE_PRINTSCREEN || (mods.ctrl && !mods.alt && sc == SDL_SCANCODE_S)) {
    SavePictures();
    return;
  }
  if (sc == SDL_SCANCODE_F11 || (mods.alt && (sc == SDL_SCANCODE_RETURN || sc == SDL_SCANCODE_KP_ENTER))) {
    ToggleFullscreen();
    return;
  }
  if (sc == SDL_SCANCODE_PAUSE) {
    if (mods.ctrl) KeyboardBreak();
    return;
  }
  // A key that types gives its character when the text comes.
  const PcStrike strike = StrikePcKey(keyAt[sc], mods, U'\0');
  if (strike.types) last.awaiting = Awaiting::Text;
  else if (GivesCodes(strike.code)) KeyboardPress(sc, strike.code, SDL_GetTicks64());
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
  bool struck = from.awaiting == Awaiting::Text;
  const std::string_view text(e.text);
  for (size_t i = 0; i < text.size();) {
    char32_t typed = cp866::DecodeUtf8(text, i);
    KeyCode code = struck ? StrikePcKey(keyAt[from.key], from.mods, typed).code
                          : StrikePcKey(PcKey::None, {}, typed).code;
    if (!code.ascii) continue;
    if (press) KeyboardPress(from.key, code, SDL_GetTicks64());
    else KeyboardQueue(code);
    press = struck = false;
  }
}

void ForgetKeys() {
  down.fill(false);
  last = {};
  shiftHeld = 0;
}

}  // namespace sdl
