#include <cstring>
#include <string>
#include <vector>

#include "field/charge_table.h"
#include "harness.h"
#include "platform/cp866.h"

extern const uint8_t ScreenFont[256][8];

using namespace test;
using headless::Pixel;

namespace {

static constexpr cp866::Text DialogLine1 = "Введите величину заряда используя цифровые клавиши.";
static constexpr cp866::Text DialogLine2 = "Изменять знак заряда можно ставя перед числом знак. '+' или '-'";
static constexpr cp866::Text DialogLine3 = "Модуль величины заряда может быть от 1 до 100. ESC - отмена ввода.";
static constexpr cp866::Text ErrorLine1 = "Вы ввели неверное или нечисловое выражение. Повторите ввод.";
static constexpr cp866::Text PlacementLine2 = "Установите заряд затем нажмите Enter или ЛЕВУЮ кнопку мыши";
static constexpr cp866::Text Caption = "ВВЕДИТЕ ВЕЛИЧИНУ ЗАРЯДА";
constexpr char Caret = '\xB3';

// The point most tests place their charge at; its box is at (160, 130).
constexpr int PointX = 150, PointY = 120;
constexpr int BoxX = PointX + 10, BoxY = PointY + 10;
constexpr int EditX = BoxX + 202, EditY = BoxY + 22;
// Columns of the input field's inside from the editor's start.
constexpr int EditWidth = 38;

// Opens the dialog at (x, y) from the main loop.
Script DialogAt(int x, int y) { return PastSplash().MoveTo(x, y).Key(KeyEnter); }

// Types codes one at a time; a code with a scan part is an extended key.
Script& Press(Script& s, const std::vector<KeyCode>& codes) {
  for (KeyCode c : codes) {
    if (c.ascii == 0) s.Ext(c.scan);
    else s.Key(c.ascii);
  }
  return s;
}

std::vector<KeyCode> Chars(const std::string& text) {
  std::vector<KeyCode> codes;
  for (char c : text) codes.push_back(Ascii(uint8_t(c)));
  return codes;
}

// True when the cells from (x, y) show exactly text in ink on background.
// Only the first width pixel columns are looked at when width is given.
::testing::AssertionResult ShowsText(int x, int y, std::string_view text, uint8_t ink,
                                     uint8_t background = Grey, int width = -1) {
  for (size_t i = 0; i < text.size(); ++i)
    for (int row = 0; row < 8; ++row)
      for (int col = 0; col < 8; ++col) {
        bool set = ScreenFont[uint8_t(text[i])][row] & (0x80 >> col);
        int px = x + 8 * int(i) + col, py = y + row;
        if (width >= 0 && px >= x + width) continue;
        uint8_t want = set ? ink : background;
        if (Pixel(px, py) != want)
          return ::testing::AssertionFailure()
                 << "cell " << i << " pixel (" << px << "," << py << ") is " << int(Pixel(px, py))
                 << ", expected " << int(want);
      }
  return ::testing::AssertionSuccess();
}

using Screen = std::vector<uint8_t>;
Screen Snapshot() {
  const auto& s = headless::State().screen;
  return Screen(&s[0][0], &s[0][0] + sizeof s);
}

// The first pixel where two screens differ, outside the given rectangle.
std::string FirstDifference(const Screen& a, const Screen& b, int x1 = 1, int y1 = 1, int x2 = 0,
                            int y2 = 0) {
  for (int y = 0; y < ScreenHeight; ++y)
    for (int x = 0; x < ScreenWidth; ++x) {
      if (x >= x1 && x <= x2 && y >= y1 && y <= y2) continue;
      size_t i = size_t(y) * ScreenWidth + size_t(x);
      if (a[i] != b[i]) return std::to_string(x) + "," + std::to_string(y);
    }
  return "";
}

void ExpectOnlyToneOfRejection() {
  const auto& tones = headless::Tones();
  ASSERT_EQ(tones.size(), 2u);
  EXPECT_EQ(tones[0].hertz, 1000u);
  EXPECT_EQ(tones[1].hertz, 0u);
  EXPECT_EQ(tones[1].atMs - tones[0].atMs, 10u);
}

TEST(ChargeDialog, OpensWithHintsBoxCaptionAndCaret) {
  auto result = RunProgram(DialogAt(PointX, PointY));
  ASSERT_EQ(result.ending, headless::Ending::ScriptEnd);
  EXPECT_TRUE(ShowsText(20, 435, DialogLine1, Black));
  EXPECT_TRUE(ShowsText(20, 445, DialogLine2, Black));
  EXPECT_TRUE(ShowsText(20, 455, DialogLine3, Black));
  EXPECT_TRUE(ShowsText(BoxX + 5, BoxY + 22, Caption, DarkGrey));
  // Raised box frame: outline without corners, white bevel inside it.
  EXPECT_EQ(Pixel(BoxX + 1, BoxY), Black);
  EXPECT_EQ(Pixel(BoxX + 249, BoxY + 1), Black);
  EXPECT_EQ(Pixel(BoxX + 1, BoxY + 49), Black);
  EXPECT_EQ(Pixel(BoxX + 100, BoxY + 1), White);
  EXPECT_EQ(Pixel(BoxX + 1, BoxY + 30), DarkGrey);
  // Sunken input field: dark along the top and right, light along the left
  // and bottom, grey inside.
  EXPECT_EQ(Pixel(BoxX + 220, BoxY + 11), DarkGrey);
  EXPECT_EQ(Pixel(BoxX + 241, BoxY + 20), DarkGrey);
  EXPECT_EQ(Pixel(BoxX + 196, BoxY + 20), White);
  EXPECT_EQ(Pixel(BoxX + 220, BoxY + 38), White);
  EXPECT_TRUE(ShowsText(EditX, EditY, std::string(1, Caret), Black));
  for (int x = BoxX + 198; x <= BoxX + 239; ++x) {
    EXPECT_EQ(Pixel(x, BoxY + 13), Grey) << x;
    EXPECT_EQ(Pixel(x, BoxY + 36), Grey) << x;
  }
  EXPECT_EQ(headless::State().pointer.level, -1) << "pointer hidden while the dialog waits";
  EXPECT_TRUE(headless::Tones().empty());
}

struct Accepted {
  const char* typed;
  int16_t value;
};

class AcceptedEntry : public ::testing::TestWithParam<Accepted> {};

TEST_P(AcceptedEntry, AppendsTheChargeAndClosesTheBox) {
  Script s = DialogAt(PointX, PointY);
  s.Type(GetParam().typed).Key(KeyEnter);
  auto result = RunProgram(s);
  ASSERT_EQ(result.ending, headless::Ending::ScriptEnd);
  ASSERT_EQ(ChargeTable.count, 1);
  EXPECT_EQ(ChargeTable.charges[1].x, PointX);
  EXPECT_EQ(ChargeTable.charges[1].y, PointY);
  EXPECT_EQ(ChargeTable.charges[1].q, GetParam().value);
  EXPECT_TRUE(headless::Tones().empty());
  // The box is gone: caption and input field are plain field again.
  EXPECT_EQ(Pixel(BoxX + 1, BoxY), Grey);
  EXPECT_EQ(Pixel(BoxX + 220, BoxY + 11), Grey);
  EXPECT_TRUE(ShowsText(20, 445, PlacementLine2, Black));
  EXPECT_EQ(headless::State().pointer.level, 0);
}

INSTANTIATE_TEST_SUITE_P(ChargeDialog, AcceptedEntry,
                         ::testing::Values(Accepted{"1", 1}, Accepted{"+1", 1}, Accepted{"100", 100},
                                           Accepted{"+100", 100}, Accepted{"-100", -100},
                                           Accepted{"0100", 100}, Accepted{"-007", -7}));

class RejectedEntry : public ::testing::TestWithParam<const char*> {};

TEST_P(RejectedEntry, BeepsShowsTheErrorAndStartsAgainEmpty) {
  Script s = DialogAt(PointX, PointY);
  s.Type(GetParam()).Key(KeyEnter);
  auto result = RunProgram(s);
  ASSERT_EQ(result.ending, headless::Ending::ScriptEnd);
  EXPECT_EQ(ChargeTable.count, 0);
  ExpectOnlyToneOfRejection();
  EXPECT_TRUE(ShowsText(20, 435, ErrorLine1, Black));
  EXPECT_TRUE(ShowsText(20, 445, DialogLine2, Black));
  EXPECT_TRUE(ShowsText(20, 455, DialogLine3, Black));
  EXPECT_TRUE(ShowsText(BoxX + 5, BoxY + 22, Caption, DarkGrey));
  // The field is empty again with the caret at its start.
  EXPECT_TRUE(ShowsText(EditX, EditY, std::string(1, Caret) + "    ", Black, Grey, EditWidth));
}

TEST_P(RejectedEntry, NextEntryIsReadOnItsOwn) {
  Script s = DialogAt(PointX, PointY);
  s.Type(GetParam()).Key(KeyEnter).Type("5").Key(KeyEnter);
  RunProgram(s);
  ASSERT_EQ(ChargeTable.count, 1);
  EXPECT_EQ(ChargeTable.charges[1].q, 5);
  ExpectOnlyToneOfRejection();
}

TEST_P(RejectedEntry, EscapeAfterwardsLeavesTheTableEmpty) {
  Script s = DialogAt(PointX, PointY);
  s.Type(GetParam()).Key(KeyEnter).Key(KeyEscape);
  RunProgram(s);
  EXPECT_EQ(ChargeTable.count, 0);
  EXPECT_TRUE(ShowsText(20, 445, PlacementLine2, Black));
}

INSTANTIATE_TEST_SUITE_P(ChargeDialog, RejectedEntry,
                         ::testing::Values("", "+", "-", "0", "-0", "101", "-101", "1-", "+-1", "--1"));

// What the input field shows after some editing, and the value Enter then
// stores.
struct Editing {
  const char* name;
  std::vector<KeyCode> keys;
  const char* shown;
  int16_t value;
};

class EditingKeys : public ::testing::TestWithParam<Editing> {};

TEST_P(EditingKeys, FieldShowsTheTextWithTheCaretAfterIt) {
  Script s = DialogAt(PointX, PointY);
  Press(s, GetParam().keys);
  RunProgram(s);
  std::string cells = std::string(GetParam().shown) + Caret;
  cells.resize(5, ' ');
  EXPECT_TRUE(ShowsText(EditX, EditY, cells, Black, Grey, EditWidth));
  EXPECT_TRUE(headless::Tones().empty());
  EXPECT_TRUE(ShowsText(20, 435, DialogLine1, Black));
}

TEST_P(EditingKeys, EnterStoresTheShownValue) {
  Script s = DialogAt(PointX, PointY);
  Press(s, GetParam().keys).Key(KeyEnter);
  RunProgram(s);
  ASSERT_EQ(ChargeTable.count, 1);
  EXPECT_EQ(ChargeTable.charges[1].q, GetParam().value);
  EXPECT_TRUE(headless::Tones().empty());
}

const Editing EditingCases[] = {
    {"FifthCharacterIgnored", Chars("-1005"), "-100", -100},
    {"LettersAndOtherKeysIgnored", Chars("1a.Z 2"), "12", 12},
    {"RussianLetterIgnored", {Ascii(0xA0), Ascii('3')}, "3", 3},
    {"BackspaceOnEmptyDoesNothing", {Ascii(KeyBackspace), Ascii('7')}, "7", 7},
    {"BackspaceDropsTheLastCharacter", {Ascii('1'), Ascii('2'), Ascii(KeyBackspace)}, "1", 1},
    {"BackspaceThenRetype", {Ascii('-'), Ascii('9'), Ascii(KeyBackspace), Ascii('4')}, "-4", -4},
    // An extended key reads as 0 and then its scan code, each a key of its
    // own: Alt-X's 2Dh is "-" and Alt-B's 30h is "0"; an arrow's is not
    // allowed.
    {"AltXTypesMinus", {Extended(ScanAltX), Ascii('5')}, "-5", -5},
    {"AltBTypesZero", {Ascii('1'), Extended(0x30)}, "10", 10},
    {"ArrowsIgnored", {Ascii('8'), Extended(ScanLeft), Extended(ScanUp)}, "8", 8},
};

INSTANTIATE_TEST_SUITE_P(ChargeDialog, EditingKeys, ::testing::ValuesIn(EditingCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct Placement {
  int x, y;    // the point
  int bx, by;  // the box's top-left corner
};

class BoxPlacement : public ::testing::TestWithParam<Placement> {};

TEST_P(BoxPlacement, BoxSitsBesideThePointInsideTheField) {
  const Placement p = GetParam();
  RunProgram(PastSplash());
  Screen before = Snapshot();
  auto result = RunProgram(DialogAt(p.x, p.y));
  ASSERT_EQ(result.ending, headless::Ending::ScriptEnd);
  EXPECT_EQ(Pixel(p.bx + 1, p.by), Black);
  EXPECT_EQ(Pixel(p.bx, p.by + 1), Black);
  EXPECT_EQ(Pixel(p.bx + 248, p.by + 49), Black);
  EXPECT_EQ(Pixel(p.bx + 249, p.by + 48), Black);
  EXPECT_EQ(Pixel(p.bx + 1, p.by + 1), White);
  EXPECT_TRUE(ShowsText(p.bx + 5, p.by + 22, Caption, DarkGrey));
  EXPECT_TRUE(ShowsText(p.bx + 202, p.by + 22, std::string(1, Caret), Black));
  // Nothing outside the box and the hint strip changed: the point stays
  // visible and the field panel's frame is intact.
  Screen after = Snapshot();
  for (int y = 425; y < ScreenHeight; ++y)
    std::memcpy(&after[size_t(y) * ScreenWidth], &before[size_t(y) * ScreenWidth], ScreenWidth);
  EXPECT_EQ(FirstDifference(before, after, p.bx, p.by, p.bx + 250, p.by + 50), "");
  EXPECT_FALSE(p.x >= p.bx && p.x <= p.bx + 250 && p.y >= p.by && p.y <= p.by + 50);
}

INSTANTIATE_TEST_SUITE_P(
    ChargeDialog, BoxPlacement,
    ::testing::Values(Placement{16, 31, 26, 41}, Placement{624, 409, 364, 349},
                      Placement{624, 31, 364, 41}, Placement{16, 409, 26, 349},
                      Placement{369, 349, 379, 359}, Placement{370, 349, 110, 359},
                      Placement{369, 350, 379, 290}, Placement{370, 350, 110, 290},
                      Placement{300, 200, 310, 210}, Placement{500, 380, 240, 320}));

TEST(ChargeDialog, NewChargeGlyphIsDrawn) {
  Script s = DialogAt(PointX, PointY);
  s.Type("-42").Key(KeyEnter);
  RunProgram(s);
  EXPECT_EQ(Pixel(PointX, PointY), Black);       // the bar of the sign
  EXPECT_EQ(Pixel(PointX, PointY - 3), Grey);    // no upright: a minus
  EXPECT_EQ(Pixel(PointX + 5, PointY), Black);   // the ring
  for (int row = 0; row < 8; ++row)
    for (int col = 0; col < 16; ++col) {
      char c = "42"[col / 8];
      bool set = ScreenFont[uint8_t(c)][row] & (0x80 >> (col % 8));
      if (set) {
        EXPECT_EQ(Pixel(PointX + 5 + col, PointY + 5 + row), Black) << col << "," << row;
      }
    }
}

TEST(ChargeDialog, EscapeLeavesTableGridAndChargesAsBefore) {
  // A charge under the second dialog's box, then a cancelled dialog.
  Script placed = DialogAt(200, 160);
  placed.Type("7").Key(KeyEnter);
  RunProgram(placed);
  Screen before = Snapshot();
  ChargeTableRecord table = ChargeTable;

  Script cancelled = DialogAt(200, 160);
  cancelled.Type("7").Key(KeyEnter).MoveTo(180, 140).Key(KeyEnter).Type("33").Key(KeyEscape);
  auto result = RunProgram(cancelled);
  ASSERT_EQ(result.ending, headless::Ending::ScriptEnd);
  EXPECT_EQ(ChargeTable.count, table.count);
  EXPECT_EQ(ChargeTable.charges[1].q, table.charges[1].q);
  EXPECT_EQ(FirstDifference(before, Snapshot()), "");
  EXPECT_TRUE(headless::Tones().empty());
}

TEST(ChargeDialog, TwoChargesMayShareAPoint) {
  Script s = DialogAt(PointX, PointY);
  s.Type("5").Key(KeyEnter).Key(KeySpace).Type("-3").Key(KeyEnter);
  RunProgram(s);
  ASSERT_EQ(ChargeTable.count, 2);
  for (int i : {1, 2}) {
    EXPECT_EQ(ChargeTable.charges[i].x, PointX);
    EXPECT_EQ(ChargeTable.charges[i].y, PointY);
  }
  EXPECT_EQ(ChargeTable.charges[1].q, 5);
  EXPECT_EQ(ChargeTable.charges[2].q, -3);
  // Drawn in table order, the later minus covers the earlier plus.
  EXPECT_EQ(Pixel(PointX, PointY - 3), Grey);
  EXPECT_EQ(Pixel(PointX, PointY), Black);
}

TEST(ChargeDialog, CaretFollowsItsPollCountAndBlinksAboutOnceASecond) {
  // The editor's caret steps once a poll through a cycle of 1001: black for
  // the first 501 steps, grey for the rest. Polls are granted one a
  // millisecond and served in bursts, so the count keeps pace with the
  // clock while the changes reach the screen a rest late at most.
  const int caretX = EditX + 3, caretY = EditY + 7;  // a pixel of "│" only
  auto boxUp = [] { return Pixel(BoxX + 1, BoxY) == Black && Pixel(BoxX + 3, BoxY + 3) == Grey; };
  uint64_t polls = 0, firstPollMs = 0, lastPollMs = 0, mismatches = 0;
  headless::OnPoll([&](PollKind kind) {
    if (kind != PollKind::Idle || !boxUp()) return;
    if (polls++ == 0) firstPollMs = headless::ClockMs();
    lastPollMs = headless::ClockMs();
    uint64_t step = polls % 1001;
    if (Pixel(caretX, caretY) != (step > 500 ? Grey : Black)) ++mismatches;
  });
  struct Change {
    uint64_t atMs;
    uint8_t colour;
  };
  std::vector<Change> changes;
  headless::OnFrame([&] {
    if (!boxUp()) return;
    uint8_t c = Pixel(caretX, caretY);
    if (changes.empty() || changes.back().colour != c) changes.push_back({headless::ClockMs(), c});
  });
  Script s = DialogAt(PointX, PointY);
  s.Wait(4600);
  RunProgram(s);
  EXPECT_EQ(mismatches, 0u);
  // One poll a millisecond of waiting, give or take a rest.
  ASSERT_GT(polls, 4000u);
  EXPECT_NEAR(double(polls), double(lastPollMs - firstPollMs), 100.0);
  // On screen: black as the caret appears, then alternating every half
  // second, each change at most a rest late.
  ASSERT_GE(changes.size(), 9u);
  for (size_t i = 0; i < 8; ++i) {
    EXPECT_EQ(changes[i].colour, i % 2 == 0 ? Black : Grey) << i;
    uint64_t phase = changes[i + 1].atMs - changes[i].atMs;
    EXPECT_GE(phase, 400u) << i;
    EXPECT_LE(phase, 600u) << i;
  }
  uint64_t period = changes[8].atMs - changes[0].atMs;
  EXPECT_NEAR(double(period), 4004.0, 100.0);
}

TEST(ChargeDialog, TwentyChargesThenEnterOpensNothing) {
  Script s = PastSplash();
  for (int i = 0; i < MaxCharges; ++i) s.MoveTo(40 + 25 * i, 300).Key(KeyEnter).Type("1").Key(KeyEnter);
  RunProgram(s);
  ASSERT_EQ(ChargeTable.count, MaxCharges);
  Screen before = Snapshot();
  s.MoveTo(PointX, PointY).Key(KeyEnter).Type("9").Key(KeyEnter);
  auto result = RunProgram(s);
  ASSERT_EQ(result.ending, headless::Ending::ScriptEnd);
  EXPECT_EQ(ChargeTable.count, MaxCharges);
  EXPECT_EQ(FirstDifference(before, Snapshot()), "");
  EXPECT_TRUE(headless::Tones().empty());
}

}  // namespace
