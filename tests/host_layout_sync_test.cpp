// The program started with a layout of charges, and the host told of the
// field's charges as they change.
#include <cstring>
#include <string>
#include <vector>

#include "field/charge_table.h"
#include "harness.h"

using namespace test;
using headless::Ending;

namespace {

constexpr const char* Layout = "200,100,10;400,300,10;200,300,-5";

// Places the layout's charges by hand, one dialog each.
Script PlacedByHand() {
  Script s = PastSplash();
  s.MoveTo(200, 100).Key(KeyEnter).Type("10").Key(KeyEnter);
  s.MoveTo(400, 300).Key(KeyEnter).Type("10").Key(KeyEnter);
  s.MoveTo(200, 300).Key(KeyEnter).Type("-5").Key(KeyEnter);
  return s;
}

// F10, "ПОСТРОИТЬ", a click at (x, y) that starts a line, time for it to
// close, and ESC back to the main loop would clear it: the screen is taken
// while the mode still shows the line.
Script& TraceFrom(Script& s, int x, int y) { return s.Ext(ScanF10).Key(KeyEnter).Click(x, y).Wait(20000); }

std::vector<uint8_t> ScreenMemory() {
  const Machine& m = headless::State();
  return {&m.screen[0][0], &m.screen[0][0] + sizeof m.screen};
}

std::vector<Charge> TableCharges() {
  return {ChargeTable.charges + 1, ChargeTable.charges + 1 + ChargeTable.count};
}

}  // namespace

TEST(HandedLayout, StartsWithTheChargesAsIfPlacedByHandAndTracesTheSameLine) {
  headless::Options withLayout;
  withLayout.startingLayout = Layout;
  Script fromLayout = PastSplash().Wait(100);
  Script byHand = PlacedByHand().Wait(100);

  ASSERT_EQ(RunProgram(fromLayout, withLayout).ending, Ending::ScriptEnd);
  std::vector<Charge> fromLayoutCharges = TableCharges();
  std::vector<uint8_t> fromLayoutScreen = ScreenMemory();
  ASSERT_EQ(RunProgram(byHand).ending, Ending::ScriptEnd);
  EXPECT_EQ(TableCharges(), (std::vector<Charge>{{200, 100, 10}, {400, 300, 10}, {200, 300, -5}}));
  EXPECT_EQ(fromLayoutCharges, TableCharges());
  EXPECT_TRUE(fromLayoutScreen == ScreenMemory()) << "the main screen differs from one with the charges placed by hand";

  TraceFrom(fromLayout, 300, 200);
  TraceFrom(byHand, 300, 200);
  RunProgram(fromLayout, withLayout);
  fromLayoutScreen = ScreenMemory();
  RunProgram(byHand);
  EXPECT_TRUE(fromLayoutScreen == ScreenMemory()) << "the traced line differs";
  EXPECT_NE(headless::Pixel(300, 200), Grey) << "no line was traced from (300, 200)";
}

TEST(HandedLayout, ARefusedLayoutStartsAnEmptyFieldAndSaysWhy) {
  headless::Options bad;
  bad.startingLayout = "200,100,10;200,100,0";
  ASSERT_EQ(RunProgram(PastSplash().Wait(100), bad).ending, Ending::ScriptEnd);
  EXPECT_EQ(ChargeTable.count, 0);
  std::vector<uint8_t> refused = ScreenMemory();
  EXPECT_EQ(headless::RefusedLayout().english,
            "charge 2 has the value \"0\"; a value is 1 to 100 in magnitude, with an optional sign");
  EXPECT_EQ(headless::RefusedLayout().russian, "у заряда 2 величина «0», а модуль величины может быть от 1 до 100");

  RunProgram(PastSplash().Wait(100));
  EXPECT_TRUE(refused == ScreenMemory());
  EXPECT_TRUE(headless::RefusedLayout().english.empty());
}

TEST(HandedLayout, TheHostIsToldOfEveryChangeToTheTableAndNeverOfTheDemonstrationsCharges) {
  headless::Options options;
  options.startingLayout = "300,200,+7";
  Script s = PastSplash().Wait(10);
  s.MoveTo(100, 100).Key(KeyEnter).Type("-3").Key(KeyEnter).Wait(10);
  // "ДЕМОНСТРАЦИЯ", past its description page; it returns once its lines stand.
  s.Ext(ScanF10).Ext(ScanRight).Ext(ScanRight).Ext(ScanRight).Key(KeyEnter).Key(' ').Wait(60000);
  // "УДАЛИТЬ" the first charge (the menu opens on the item last chosen).
  s.Ext(ScanF10).Ext(ScanLeft).Ext(ScanLeft).Key(KeyEnter).MoveTo(300, 200).Key(KeyEnter).Wait(1000);
  // "ОЧИСТИТЬ".
  s.Ext(ScanF10).Ext(ScanRight).Key(KeyEnter).Wait(10);
  ASSERT_EQ(RunProgram(s, options).ending, Ending::ScriptEnd);
  EXPECT_EQ(headless::KeptLayouts(),
            (std::vector<std::string>{"300,200,7", "300,200,7;100,100,-3", "100,100,-3", ""}));
}

TEST(HandedLayout, WithoutALayoutTheHostIsToldTheFieldIsEmpty) {
  RunProgram(PastSplash().Wait(10));
  EXPECT_EQ(headless::KeptLayouts(), std::vector<std::string>{""});
}
