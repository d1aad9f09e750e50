// The screen described for a screen reader, made on the headless machine
// from the program's own state: the charges, the pointer and the screen it
// names for a table of layouts and in each screen of a session; the
// charges a line goes round and a line stopped with ESC; the responses to
// a session, and how they are paced while a key or a button is held. The
// session invariants (session_invariants.h) check the description at
// every poll of the soak's and the fuzzer's random sessions.
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "described/words.h"
#include "harness.h"
#include "session_invariants.h"

using namespace test;

namespace {

// Splits at newlines. A newline at the very end adds no empty line, so "a\nb\n" gives two entries
// and an empty text gives none; a blank line in the middle is kept as an empty string. The counts
// compared with the table rely on this.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  for (size_t at = 0; at < text.size();) {
    size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    lines.push_back(text.substr(at, end - at));
    at = end + 1;
  }
  return lines;
}

// The texts alone, in the order they were said. Tests that care about timing take the responses
// themselves through SaidAfter.
std::vector<std::string> Said() {
  std::vector<std::string> said;
  for (const headless::Response& r : headless::Responses()) said.push_back(r.text);
  return said;
}

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// The layout is a list of x,y,q triples separated by semicolons, as in "200,100,10;400,300,10"; an
// empty string starts with no charges.
headless::Options Layout(const std::string& layout) {
  headless::Options options;
  options.startingLayout = layout;
  return options;
}

// The session invariants' check of the description, where the program
// waits now.
void ExpectDescriptionTrue() {
  // A fresh checker is used each time, so no state from an earlier check takes part. The failure
  // text is streamed only when the expectation fails, that is, when the pointer is not null.
  SessionInvariants inv;
  inv.CheckDescription();
  EXPECT_EQ(inv.failure, nullptr) << inv.failure;
}

// An empty list of charges means that the texts are not compared, not that there are none: the
// case with twenty charges leaves it empty and is checked by count alone.
struct LayoutCase {
  const char* name;
  const char* layout;
  std::vector<std::string> charges;  // as described, in the table's order
};

class DescribedLayouts : public ::testing::TestWithParam<LayoutCase> {};

// A charge on a grid line is in the cell right of it or below it; the
// axes' crossing is the field's centre.
INSTANTIATE_TEST_SUITE_P(
    Layouts, DescribedLayouts,
    ::testing::Values(LayoutCase{"Empty", "", {}},
                      LayoutCase{"TheDemonstrations",
                                 "200,100,10;400,300,10;200,300,-5",
                                 {"Заряд 1: +10 в клетке: столбец 6, ряд 2, в левой верхней части поля.",
                                  "Заряд 2: +10 в клетке: столбец 11, ряд 7, в правой нижней части поля.",
                                  "Заряд 3: -5 в клетке: столбец 6, ряд 7, в левой нижней части поля."}},
                      LayoutCase{"TheFieldsCornersAndCentre",
                                 "16,31,1;624,409,-100;320,222,+7;39,61,2",
                                 {"Заряд 1: +1 в клетке: столбец 1, ряд 1, в левой верхней части поля.",
                                  "Заряд 2: -100 в клетке: столбец 16, ряд 10, в правой нижней части поля.",
                                  "Заряд 3: +7 в клетке: столбец 9, ряд 6, в центре поля, у пересечения осей.",
                                  "Заряд 4: +2 в клетке: столбец 1, ряд 1, в левой верхней части поля."}},
                      LayoutCase{"BesideTheAxes",
                                 "301,100,5;339,400,-5;40,221,9;600,242,-9",
                                 {"Заряд 1: +5 в клетке: столбец 8, ряд 2, в верхней части поля, у вертикальной оси.",
                                  "Заряд 2: -5 в клетке: столбец 9, ряд 10, в нижней части поля, у вертикальной оси.",
                                  "Заряд 3: +9 в клетке: столбец 2, ряд 5, в левой части поля, у горизонтальной оси.",
                                  "Заряд 4: -9 в клетке: столбец 16, ряд 6, в правой нижней части поля."}},
                      LayoutCase{"TwoOnOnePoint",
                                 "100,100,+50;100,100,50",
                                 {"Заряд 1: +50 в клетке: столбец 3, ряд 2, в левой верхней части поля.",
                                  "Заряд 2: +50 в клетке: столбец 3, ряд 2, в левой верхней части поля."}},
                      LayoutCase{
                          "Twenty",
                          "40,40,1;80,80,-2;120,120,3;160,160,-4;200,200,5;240,240,-6;280,280,7;320,320,-8;360,360,9;"
                          "400,400,-10;440,40,11;480,80,-12;520,120,13;560,160,-14;600,200,15;624,240,-16;"
                          "20,280,17;60,320,-18;100,360,19;140,400,-20",
                          {}}),
    [](const ::testing::TestParamInfo<LayoutCase>& info) { return std::string(info.param.name); });

// A cell is 40 pixels wide and high, with columns counted from x 0 and rows from y 22. The charge
// at (200, 100) is in column 200 / 40 + 1 = 6 and row (100 - 22) / 40 + 1 = 2. With whole division
// a point on a grid line falls into the cell right of it or below it, so (320, 222) is in column
// 9, row 6.
TEST_P(DescribedLayouts, TheChargesStandAsTheTableHoldsThemAndThePointerWhereTheMainLoopPutsIt) {
  const LayoutCase& c = GetParam();
  RunProgram(PastSplash(), Layout(c.layout));
  const headless::Description& d = headless::Described();
  EXPECT_EQ(d.screen, words::ScreenMain);
  EXPECT_TRUE(Contains(d.summary, "Зарядов на поле: " + std::to_string(ChargeTable.count) + " из 20.")) << d.summary;
  if (!c.charges.empty()) {
    EXPECT_EQ(Lines(d.charges), c.charges);
  }
  // Checked for every layout, so it also covers the empty field and the twenty charges, whose
  // texts are not listed.
  EXPECT_EQ(int(Lines(d.charges).size()), ChargeTable.count);
  // rfind with position 0 tests how the text begins, so whatever follows the pointer's place,
  // which can differ with the layout, does not matter here.
  EXPECT_TRUE(d.pointer.rfind("Указатель в клетке: столбец 9, ряд 5, в верхней части поля, у вертикальной оси.", 0) ==
              0)
      << d.pointer;
  ExpectDescriptionTrue();
}

// Each screen, reached from the main screen, and what its description
// says of it.
struct ScreenCase {
  // The script is a function, so its steps are built when the test runs and not when the cases are
  // listed. The summary holds fragments that must each occur; an empty list leaves just the
  // screen's name to be checked.
  const char* name;
  const char* layout;
  std::function<Script()> script;
  std::string_view screen;
  std::vector<std::string> summary;  // parts of it
};

class DescribedScreens : public ::testing::TestWithParam<ScreenCase> {};

// The menu has five items, opens on the first and wraps round: one step left reaches item 5, two
// steps left item 4, the demonstration. The dialog case types without a final Enter so that the
// dialog stays open. The delete case needs a charge in its layout, because with an empty field the
// mode is refused and its screen would not appear.
INSTANTIATE_TEST_SUITE_P(
    Screens, DescribedScreens,
    ::testing::Values(
        ScreenCase{"Opening", "", [] { return Script(); }, words::ScreenOpening, {"dalvenor, presents"}},
        ScreenCase{"Main", "", [] { return PastSplash(); }, words::ScreenMain, {"Зарядов на поле: 0 из 20."}},
        ScreenCase{"MenuWithItsHighlight",
                   "",
                   [] { return PastSplash().Ext(ScanF10).Ext(ScanRight).Ext(ScanRight); },
                   words::ScreenMenu,
                   {"выделен пункт «ОЧИСТИТЬ», 3 из 5", "Пункты: ПОСТРОИТЬ, УДАЛИТЬ, ОЧИСТИТЬ, ДЕМОНСТРАЦИЯ, ВЫХОД."}},
        ScreenCase{"DialogWithWhatIsTyped",
                   "200,100,10",
                   [] { return PastSplash().MoveTo(100, 300).Key(KeyEnter).Type("-5"); },
                   words::ScreenDialog,
                   {"Новый заряд ставится в клетке: столбец 3, ряд 7.", "Набрано: «-5».", "Зарядов на поле: 1 из 20."}},
        ScreenCase{"Build", "", [] { return PastSplash().Ext(ScanF10).Key(KeyEnter); }, words::ScreenBuild, {}},
        ScreenCase{"Delete",
                   "200,100,10",
                   [] { return PastSplash().Ext(ScanF10).Ext(ScanRight).Key(KeyEnter); },
                   words::ScreenDelete,
                   {}},
        ScreenCase{"DescriptionPage",
                   "",
                   [] { return PastSplash().Ext(ScanF10).Ext(ScanLeft).Ext(ScanLeft).Key(KeyEnter); },
                   words::ScreenDescriptionPage,
                   {"Текст окна: ПРОГРАММА МОДЕЛИРОВАНИЯ ЭЛЕКТРОСТАТИЧЕСКОГО ПОЛЯ Программа предназначена",
                    "вы всегда будете иметь краткую информацию о текущей операции"}},
        ScreenCase{
            "Demonstration",
            "",
            [] {
              // The long wait lets all four lines finish; with a short one the summary could count
              // fewer than 4.
              return PastSplash().Ext(ScanF10).Ext(ScanLeft).Ext(ScanLeft).Key(KeyEnter).Wait(50).Key(KeySpace).Wait(
                  20000);
            },
            words::ScreenDemonstration,
            {"Зарядов на поле: 3 из 20.", "Линий на поле: 4."}},
        ScreenCase{
            "End", "", [] { return PastSplash().Ext(ScanF10).Ext(ScanLeft).Key(KeyEnter); }, words::ScreenEnd, {}}),
    [](const ::testing::TestParamInfo<ScreenCase>& info) { return std::string(info.param.name); });

TEST_P(DescribedScreens, NameTheScreenAndWhatItShows) {
  const ScreenCase& c = GetParam();
  RunProgram(c.script(), Layout(c.layout));
  const headless::Description& d = headless::Described();
  EXPECT_EQ(d.screen, c.screen);
  for (const std::string& part : c.summary) EXPECT_TRUE(Contains(d.summary, part)) << d.summary;
  // The check describes the place where the program waits, and after the exit item it has ended,
  // so that screen is left out.
  if (c.screen != words::ScreenEnd) ExpectDescriptionTrue();
}

// The demonstration's lines are the lesson: each closes round a charge,
// and the second round both charges of +10.
TEST(Described, TheDemonstrationsLinesSayWhatTheyGoRound) {
  RunProgram(PastSplash().Ext(ScanF10).Ext(ScanLeft).Ext(ScanLeft).Key(KeyEnter).Wait(50).Key(KeySpace).Wait(20000));
  std::vector<std::string> lines = Lines(headless::Described().lines);
  // The size is asserted, not just expected, because the lines below index up to 3 and would read
  // past the end of a shorter list.
  ASSERT_EQ(lines.size(), 4u) << headless::Described().lines;
  EXPECT_TRUE(Contains(lines[0], "замкнулась и обходит заряд 1 (+10).")) << lines[0];
  EXPECT_TRUE(Contains(lines[1], "замкнулась и обходит заряды 1 (+10) и 2 (+10); часть её выходит за край поля."))
      << lines[1];
  EXPECT_TRUE(Contains(lines[2], "замкнулась и обходит заряд 2 (+10).")) << lines[2];
  EXPECT_TRUE(Contains(lines[3], "замкнулась и обходит заряд 3 (-5).")) << lines[3];
}

// Two charges of +50 side by side: a line from a point above both goes
// round both, one from beside the first round it alone; a line with no
// charge to go round runs off until ESC stops it.
TEST(Described, ALineIsSaidToGoRoundTheChargesItEnclosesOrToBeStopped) {
  // The wait of ten seconds after each Enter lets the trace close before the pointer moves to the
  // next start. The start (320, 150) is in column 9, row 4, and (305, 200) in column 8, row 5. The
  // second point is 5 pixels from the charge at x 300 and 35 from the one at x 340, so its ring
  // encloses the first alone.
  RunProgram(PastSplash()
                 .Ext(ScanF10)
                 .Key(KeyEnter)
                 .MoveTo(320, 150)
                 .Key(KeyEnter)
                 .Wait(10000)
                 .MoveTo(305, 200)
                 .Key(KeyEnter)
                 .Wait(10000),
             Layout("300,200,50;340,200,50"));
  std::vector<std::string> lines = Lines(headless::Described().lines);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0],
            "Линия 1 из клетки: столбец 9, ряд 4, в верхней части поля, у вертикальной оси, замкнулась и обходит "
            "заряды 1 (+50) и 2 (+50).");
  EXPECT_EQ(lines[1],
            "Линия 2 из клетки: столбец 8, ряд 5, в верхней части поля, у вертикальной оси, замкнулась и обходит "
            "заряд 1 (+50).");
  std::vector<std::string> said = Said();
  // Searched for anywhere in the list, since the responses about the second line come after it.
  EXPECT_NE(std::find(said.begin(), said.end(), "Линия 1 замкнулась и обходит заряды 1 (+50) и 2 (+50)."), said.end());

  // This run has no layout, so the field is empty and the line is still being traced after 300 ms,
  // when ESC arrives. That ESC stops the line but does not leave the mode, which is why the screen
  // is still the one for building at the end.
  RunProgram(PastSplash().Ext(ScanF10).Key(KeyEnter).MoveTo(320, 150).Key(KeyEnter).Wait(300).Key(KeyEscape).Wait(50));
  EXPECT_EQ(headless::Described().lines,
            "Линия 1 из клетки: столбец 9, ряд 4, в верхней части поля, у вертикальной оси, остановлена клавишей ESC, "
            "не замкнувшись; часть её выходит за край поля.");
  EXPECT_EQ(Said().back(), "Линия 1 остановлена, не замкнувшись.");
  EXPECT_EQ(headless::Described().screen, words::ScreenBuild);
}

// What the program says as a session goes: every response, in order.
TEST(Described, ASessionsResponsesSayWhatTheUserDidAndWhatIsThereNow) {
  // ScanRight moves the pointer from x 200 to 205. That is one step from the charge and beyond the
  // two pixels a pick allows, so the first Enter in delete mode misses, and after ScanLeft the
  // second one hits. The wait leaves time for the pause after a removal. The menu reopens on the
  // item chosen last: after the removal it starts on item 2, so a plain Enter there asks for
  // deletion on a field that is now empty. The last ScanLeft wraps from item 1 to item 5.
  RunProgram(PastSplash()
                 .MoveTo(200, 100)
                 .Key(KeyEnter)
                 .Type("10")
                 .Key(KeyEnter)
                 .Key(KeyEnter)
                 .Key(KeyEscape)
                 .MoveTo(630, 300)
                 .Key(KeyEnter)
                 .MoveTo(200, 100)
                 .Ext(ScanRight)
                 .Ext(ScanF10)
                 .Key(KeyEscape)
                 .Ext(ScanF10)
                 .Ext(ScanRight)
                 .Key(KeyEnter)
                 .Key(KeyEnter)
                 .Ext(ScanLeft)
                 .Key(KeyEnter)
                 .Wait(300)
                 .Ext(ScanF10)
                 .Key(KeyEnter)
                 .Ext(ScanF10)
                 .Ext(ScanRight)
                 .Key(KeyEnter)
                 .Ext(ScanF10)
                 .Ext(ScanLeft)
                 .Ext(ScanLeft)
                 .Key(KeyEnter)
                 .Key(KeyEscape)
                 .Ext(ScanF10)
                 .Ext(ScanLeft)
                 .Key(KeyEnter));
  // The whole list is compared, so an extra, missing or swapped response fails as well. Keys are
  // pressed one by one and not held, so typing 10 is said as 1 and then as 10. The pointer moves
  // made with MoveTo bring no response of their own; the arrow keys do.
  EXPECT_EQ(Said(), (std::vector<std::string>{
                        "Главный экран. Зарядов на поле: 0 из 20.",
                        "Окно ввода величины заряда для клетки: столбец 6, ряд 2.",
                        "Набрано: 1.",
                        "Набрано: 10.",
                        "Поставлен заряд 1 (+10) в клетке: столбец 6, ряд 2, в левой верхней части поля. Зарядов на "
                        "поле: 1 из 20.",
                        "Окно ввода величины заряда для клетки: столбец 6, ряд 2.",
                        "Ввод отменён, заряд не поставлен.",
                        "Здесь заряд не поставить: указатель вне поля.",
                        "Столбец 6, ряд 2. Рядом заряд 1 (+10): 1 шаг влево.",
                        "Меню: ПОСТРОИТЬ, 1 из 5.",
                        "Меню закрыто.",
                        "Меню: ПОСТРОИТЬ, 1 из 5.",
                        "УДАЛИТЬ, 2 из 5.",
                        "Удаление заряда: укажите заряд и нажмите Enter.",
                        "Под указателем нет заряда. Ближайший заряд 1 (+10): 1 шаг влево.",
                        "Столбец 6, ряд 2. Под указателем заряд 1 (+10).",
                        "Удалён заряд 1 (+10) из клетки: столбец 6, ряд 2. Зарядов на поле: 0 из 20.",
                        "Меню: УДАЛИТЬ, 2 из 5.",
                        "На поле нет зарядов: удалять нечего.",
                        "Меню: УДАЛИТЬ, 2 из 5.",
                        "ОЧИСТИТЬ, 3 из 5.",
                        "Поле очищено, зарядов нет.",
                        "Меню: ОЧИСТИТЬ, 3 из 5.",
                        "УДАЛИТЬ, 2 из 5.",
                        "ПОСТРОИТЬ, 1 из 5.",
                        "Построение линий: укажите точку и нажмите Enter.",
                        "Построение закончено.",
                        "Меню: ПОСТРОИТЬ, 1 из 5.",
                        "ВЫХОД, 5 из 5.",
                        "Программа завершена.",
                    }));
}

TEST(Described, AFullFieldIsARefusalSaidAtOnce) {
  std::string twenty;
  // Gives charges at x 40, 65 and so on up to 40 + 25 * 19 = 515, all at y 100. The separator is
  // left out before the first, so the layout has no empty entry. The pointer at (300, 300) is
  // inside the field, which leaves the full table as the reason for the refusal.
  for (int i = 0; i < 20; ++i) twenty += (i ? ";" : "") + std::to_string(40 + 25 * i) + ",100,1";
  RunProgram(PastSplash().MoveTo(300, 300).Key(KeyEnter), Layout(twenty));
  EXPECT_EQ(Said().back(), "Поле заполнено: 20 зарядов из 20, больше поставить нельзя.");
}

// The responses while the user holds a key or a button: the first at
// once, then at most one a second of the clock, and what stands when they
// let go; a refusal a held button brings on again and again is said once.
std::vector<headless::Response> SaidAfter(size_t first) {
  const std::vector<headless::Response>& all = headless::Responses();
  // The argument is the number of responses to skip, limited to the size of the list so that the
  // start cannot pass the end; when too few were said, the result is empty. The responses are
  // copied.
  return {all.begin() + long(std::min(first, all.size())), all.end()};
}

void ExpectAtMostOneASecond(const std::vector<headless::Response>& said) {
  // The last gap is left out on purpose: what stands when the key or button is let go may be said
  // sooner. Responses at 0, 1000, 2000 and 2150 ms pass, since the final 150 is not compared. With
  // fewer than three responses nothing is checked, so callers test the size or the last text
  // themselves.
  for (size_t i = 1; i + 1 < said.size(); ++i)
    EXPECT_GE(said[i].atMs - said[i - 1].atMs, 1000u) << said[i - 1].text << " / " << said[i].text;
}

TEST(Described, AHeldArrowKeySaysThePointersPlaceOnceASecondAndWhereItStopped) {
  // The first argument ties the release to the key being held. One response is skipped afterwards,
  // the one that names the main screen, so that the list begins with the first move.
  RunProgram(PastSplash().HoldKey(0, Extended(ScanRight)).Wait(1500).ReleaseKey(0).Wait(100));
  const int x = headless::State().pointer.x;
  ASSERT_GT(x, 450);  // it repeated some 30 times
  std::vector<headless::Response> said = SaidAfter(1);
  ASSERT_GE(said.size(), 2u);
  // In 1500 ms there is room for one at once, one after a second and one on release; the bound of
  // 4 leaves one to spare.
  EXPECT_LE(said.size(), 4u);
  ExpectAtMostOneASecond(said);
  // The move is sideways, so the row stays at 5, where the pointer starts. The column follows from
  // the final x: 470, for example, gives 470 / 40 + 1 = 12.
  EXPECT_EQ(said.back().text, "Столбец " + std::to_string(x / 40 + 1) + ", ряд 5.");
}

TEST(Described, TracesAHeldButtonStartsAgainAndAgainAreSaidOnceASecondAndTheLastOneWhole) {
  // The pointer is 10 pixels from a charge of +50, so the ring is short, and the held button
  // starts the next trace as soon as one is done. Three responses are skipped below: the main
  // screen, the menu and the entry into building.
  RunProgram(PastSplash().Ext(ScanF10).Key(KeyEnter).MoveTo(330, 222).SetButtons(1).Wait(3000).SetButtons(0).Wait(500),
             Layout("320,222,50"));
  const std::vector<std::string> lines = Lines(headless::Described().lines);
  ASSERT_GT(lines.size(), 20u);  // a ring a few milliseconds long, traced again and again
  std::vector<headless::Response> said = SaidAfter(3);
  EXPECT_LE(said.size(), 6u);
  ExpectAtMostOneASecond(said);
  // The last response must carry the number of the last line in the description, so the end of the
  // final trace may not be lost to the pacing.
  EXPECT_EQ(said.back().text, "Линия " + std::to_string(lines.size()) + " замкнулась и обходит заряд 1 (+50).");
}

// The demonstration's four lines are traced in about a second: what they
// bring on is said at most once a second, all of it.
TEST(Described, TheDemonstrationsTracesAreSaidOnceASecondAndWhole) {
  RunProgram(PastSplash().Ext(ScanF10).Ext(ScanLeft).Ext(ScanLeft).Key(KeyEnter).Wait(50).Key(KeySpace).Wait(20000));
  const std::vector<std::string> all = Said();
  // If the text was not said, find returns the end and the index equals the size, which the
  // assertion below catches before the responses are cut at it.
  const size_t from = size_t(std::find(all.begin(), all.end(), std::string(words::SayDemonstration)) - all.begin());
  ASSERT_LT(from, all.size());
  // From the first line's start, said with the demonstration's name before
  // its first trace.
  std::vector<headless::Response> said = SaidAfter(from + 1);
  EXPECT_LE(said.size(), 4u);
  ExpectAtMostOneASecond(said);
  // One paced response can carry several events, so the texts are joined and searched as a whole;
  // it does not matter which response named a line's start or its closing. Every one of the four
  // lines must have both.
  std::string heard;
  for (const headless::Response& r : said) heard += r.text + ' ';
  for (int n = 1; n <= 4; ++n) {
    EXPECT_TRUE(Contains(heard, "Строится линия " + std::to_string(n) + " из клетки")) << heard;
    EXPECT_TRUE(Contains(heard, "Линия " + std::to_string(n) + " замкнулась и обходит")) << heard;
  }
}

TEST(Described, ARefusalAHeldButtonBringsOnAgainIsSaidOnce) {
  // The layout holds a charge so that the mode can be entered, and it lies far from the pointer at
  // (400, 300), so each pick made by the held button is a miss.
  RunProgram(PastSplash()
                 .Ext(ScanF10)
                 .Ext(ScanRight)
                 .Key(KeyEnter)
                 .MoveTo(400, 300)
                 .SetButtons(1)
                 .Wait(2000)
                 .SetButtons(0)
                 .Wait(100),
             Layout("100,100,5"));
  std::vector<std::string> said = Said();
  // Exactly one is required: none would mean that the refusal was swallowed, and two that a
  // repeat, or the release of the button, said it again.
  EXPECT_EQ(std::count_if(said.begin(), said.end(),
                          [](const std::string& s) { return Contains(s, "Под указателем нет заряда"); }),
            1);
}

}  // namespace
