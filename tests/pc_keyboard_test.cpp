// Keys struck by their place on the PC's keyboard, as every backend hands
// them over: the codes the BIOS gives for each press, whatever the layout.
#include <optional>

#include "harness.h"
#include "platform/machine/machine.h"

using namespace test;

namespace {

// The codes the strike puts in the key buffer, or none.
std::optional<KeyCode> Struck(PcKey key, KeyModifiers mods, char32_t typed) {
  std::optional<KeyCode> seen;
  test::Run(Script().Strike(key, mods, typed), [&] {
    while (!KeyWaiting()) {}
    const KeyboardState& k = TheMachine.keyboard;
    seen = k.queue[k.head];
    for (;;) ReadKey();  // until a read waits past the script's end
  });
  return seen;
}

TEST(PcKeyboard, EachPressGivesTheBiosCodes) {
  const KeyModifiers plain, shift{.shift = true}, ctrl{.ctrl = true}, alt{.alt = true};
  const KeyModifiers numLock{.numLock = true}, shiftNumLock{.shift = true, .numLock = true};
  struct Case {
    PcKey key;
    KeyModifiers mods;
    char32_t typed;
    std::optional<KeyCode> codes;
  } cases[] = {
      {PcKey::F10, plain, 0, Extended(ScanF10)},
      {PcKey::X, alt, 0, Extended(ScanAltX)},
      {PcKey::A, alt, 0, Extended(0x1E)},
      {PcKey::Digit1, alt, 0, Extended(0x78)},
      {PcKey::Digit0, alt, 0, Extended(0x81)},
      {PcKey::A, ctrl, 0, KeyCode{0x01, 0x1E}},
      {PcKey::Digit2, ctrl, 0, Extended(0x03)},
      {PcKey::Digit6, ctrl, 0, KeyCode{0x1E, 0x07}},
      {PcKey::Minus, ctrl, 0, KeyCode{0x1F, 0x0C}},
      {PcKey::Up, plain, 0, Extended(ScanUp)},
      {PcKey::Right, shift, 0, Extended(ScanRight)},
      {PcKey::Left, ctrl, 0, Extended(0x73)},
      {PcKey::F1, shift, 0, Extended(0x54)},
      {PcKey::F12, alt, 0, Extended(0x8C)},
      {PcKey::Enter, plain, 0, KeyCode{KeyEnter, 0x1C}},
      {PcKey::KeypadEnter, ctrl, 0, KeyCode{0x0A, 0x1C}},
      {PcKey::Escape, shift, 0, KeyCode{KeyEscape, 0x01}},
      {PcKey::Backspace, ctrl, 0, KeyCode{0x7F, 0x0E}},
      {PcKey::Tab, shift, 0, Extended(0x0F)},
      {PcKey::Space, alt, 0, KeyCode{KeySpace, 0x39}},
      // The keypad's digits are cursor keys unless Num Lock is on; Shift
      // turns them back.
      {PcKey::Keypad8, plain, '8', Extended(ScanUp)},
      {PcKey::Keypad8, numLock, '8', KeyCode{'8', 0x48}},
      {PcKey::Keypad8, shiftNumLock, '8', Extended(ScanUp)},
      {PcKey::Keypad5, plain, '5', std::nullopt},
      // A key that types gives what the layout typed, with its own place.
      {PcKey::A, plain, U'ф', KeyCode{0xE4, 0x1E}},
      {PcKey::Digit5, shift, '%', KeyCode{'%', 0x06}},
      {PcKey::KeypadMinus, plain, '-', KeyCode{'-', 0x4A}},
      {PcKey::Grave, plain, U'€', std::nullopt},
      // Presses the BIOS gives nothing for.
      {PcKey::Escape, alt, 0, std::nullopt},
      {PcKey::Equals, ctrl, 0, std::nullopt},
      {PcKey::LeftShift, plain, 0, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "key " << std::hex << uint16_t(c.key) << " shift " << c.mods.shift << " ctrl "
                                    << c.mods.ctrl << " alt " << c.mods.alt << " num " << c.mods.numLock);
    std::optional<KeyCode> got = Struck(c.key, c.mods, c.typed);
    ASSERT_EQ(got.has_value(), c.codes.has_value());
    if (!got) continue;
    EXPECT_EQ(got->ascii, c.codes->ascii);
    EXPECT_EQ(got->scan, c.codes->scan);
  }
}

TEST(PcKeyboard, TheProgramTakesStruckKeysAsItTakesTheirCodes) {
  // F10, Right twice (the grey key, then the keypad's 6 with Num Lock off)
  // and Enter: the menu's third item clears the field. Then Alt-X by its
  // place, whatever the layout would type there.
  RunProgram(PastSplash().Ext(ScanF10).Ext(ScanRight).Ext(ScanRight).Key(KeyEnter));
  std::vector<uint8_t> byCodes(&headless::State().screen[0][0], &headless::State().screen[0][0] + 640 * 480);
  RunProgram(PastSplash().Strike(PcKey::F10).Strike(PcKey::Right).Strike(PcKey::Keypad6).Strike(PcKey::Enter));
  std::vector<uint8_t> byPlaces(&headless::State().screen[0][0], &headless::State().screen[0][0] + 640 * 480);
  EXPECT_EQ(byPlaces, byCodes);
  auto r = RunProgram(PastSplash().Strike(PcKey::X, {.alt = true}, U'ч'));
  EXPECT_EQ(r.ending, headless::Ending::Exit);
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(headless::ConsoleText(), "320  200");
}

}  // namespace
