// The module's record, what each call changes in it and says, and the
// description made anew from it after every call. Its words are in
// words.h; places on the field in field_place.h; the lines walked again in
// line_shape.h.
#include "described/described.h"

#include <string>
#include <vector>

#include "described/field_place.h"
#include "described/line_shape.h"
#include "described/words.h"
#include "field/charge_table.h"
#include "field/field_grid.h"
#include "platform/cp866.h"
#include "platform/description.h"
#include "splash/splash_screen.h"
#include "ui/menu.h"
#include "ui/pointer_rules.h"

namespace {

// A charge this near the pointer is named when it is steered, in pixels.
constexpr int NearWithin = 2 * GridPitch;

struct DescribedLine {
  int number;  // counted from the field's last redraw
  uint16_t x0, y0;
  bool tracing;
  TraceEnd end;
  LineShape shape;
};

// What the screen shows, as the calls have told it.
struct DescriptionRecord {
  Screen screen = Screen::Opening;
  // The charges the field shows: the table's, or the demonstration's while
  // its screen is up, after it gave the table back.
  ChargeTableRecord shown{};
  // The menu's items and the one highlighted, 1..count.
  std::vector<std::string> menuItems;
  int menuSelected = 0;
  // The value dialog: its point and the text typed, code page 866.
  uint16_t dialogX = 0, dialogY = 0;
  std::string typed;
  // The description page's text, UTF-8.
  std::string pageText;
  // The pointer as last read, and whether a cursor key moved it since.
  bool pointerKnown = false;
  uint16_t pointerX = 0, pointerY = 0;
  bool steered = false;
  std::vector<DescribedLine> lines;
  int linesNumbered = 0;
  // Lines erased by a redraw of the field, not yet said.
  bool linesErased = false;
  // What leaving the screen did has been said (a charge placed or
  // removed, the field cleared, nothing to delete).
  bool outcomeSaid = false;
  // The description as last handed to the platform, and whether the
  // record has changed since; the charges' and the lines' words, made anew
  // only when they or the screen changed.
  ScreenDescription handed;
  bool changed = true, fieldChanged = true;
  std::string chargesText, linesText;
} record;

// The record changed: its description is to be made anew, the field's
// words too where the charges, the lines or the screen changed.
void Changed(bool field) {
  record.changed = true;
  if (field) record.fieldChanged = true;
}

std::string Utf8(std::string_view cp866Text) { return cp866::ShownToUtf8(cp866Text); }

std::string Number(int n) { return std::to_string(n); }

std::string Value(int q) { return (q > 0 ? "+" : "") + std::to_string(q); }

// "1 (+10)", and "заряд 1 (+10)".
std::string ChargeNumber(const ChargeTableRecord& table, int i) {
  return words::Fill(words::ChargeNumber, {Number(i), Value(table.charges[i].q)});
}

std::string ChargeName(const ChargeTableRecord& table, int i) {
  return words::Fill(words::ChargeName, {ChargeNumber(table, i)});
}

bool ShowsField(Screen s) { return s != Screen::Opening && s != Screen::DescriptionPage && s != Screen::End; }

// The nearest charge of the field to (x, y), or 0.
int Nearest(const ChargeTableRecord& table, int x, int y) {
  int best = 0;
  long bestD2 = 0;
  for (int i = 1; i <= table.count; ++i) {
    long dx = table.charges[i].x - x, dy = table.charges[i].y - y;
    long d2 = dx * dx + dy * dy;
    if (best == 0 || d2 < bestD2) {
      best = i;
      bestD2 = d2;
    }
  }
  return best;
}

// The charges a closed line goes round: "обходит заряд 1 (+10)",
// "обходит заряды 1 (+10) и 2 (+10)".
std::string AroundWords(const ChargeTableRecord& table, uint32_t around) {
  std::vector<std::string> numbers;
  for (int i = 1; i <= table.count; ++i)
    if (around & (1u << (i - 1))) numbers.push_back(ChargeNumber(table, i));
  if (numbers.empty()) return std::string(words::AroundNone);
  if (numbers.size() == 1) return words::Fill(words::AroundOne, {numbers[0]});
  std::string list;
  for (size_t k = 0; k < numbers.size(); ++k) {
    if (k > 0) list += k + 1 == numbers.size() ? words::And : words::ListComma;
    list += numbers[k];
  }
  return words::Fill(words::AroundMany, {list});
}

std::string LineWords(const DescribedLine& line) {
  std::string from =
      words::Fill(words::LineFrom, {Number(line.number), CellWords(line.x0, line.y0), PartWords(line.x0, line.y0)});
  if (line.tracing) return words::Fill(words::LineTracing, {from});
  std::string text;
  switch (line.end) {
    case TraceEnd::Closed:
      text = words::Fill(words::LineClosed, {from, AroundWords(record.shown, line.shape.around)});
      break;
    case TraceEnd::Stopped:
      text = words::Fill(words::LineStopped, {from});
      break;
    default:
      text = words::Fill(words::LineStuck, {from});
      break;
  }
  if (line.shape.leftField) text += words::LineLeftField;
  return text + std::string(words::SentenceEnd);
}

// What a text page of the program says, its lines joined: a word broken
// over two lines ("инфор-" "мацию") made whole, runs of spaces made one.
std::string PageText(std::initializer_list<std::string_view> lines) {
  std::string text;
  for (std::string_view line : lines) {
    std::string utf8 = Utf8(line);
    if (!text.empty() && text.back() == '-' && !utf8.empty() && utf8[0] != ' ')
      text.pop_back();
    else if (!text.empty())
      text += ' ';
    text += utf8;
  }
  std::string out;
  for (char c : text)
    if (c != ' ' || (!out.empty() && out.back() != ' ')) out += c;
  while (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

std::string MenuItemsWords() {
  std::string list;
  for (const std::string& item : record.menuItems)
    list += (list.empty() ? "" : std::string(words::ListComma)) + Utf8(item);
  return list;
}

std::string CountsWords() {
  const DescriptionRecord& r = record;
  std::string text = words::Fill(words::SummaryCharges, {Number(r.shown.count), Number(MaxCharges)});
  text += ' ';
  text += r.lines.empty() ? std::string(words::SummaryNoLines)
                          : words::Fill(words::SummaryLines, {Number(int(r.lines.size()))});
  return text;
}

std::string TypedWords() {
  const std::string& typed = record.typed;
  return typed.empty() ? std::string(words::SummaryNothingTyped) : words::Fill(words::SummaryTyped, {Utf8(typed)});
}

const DescribedLine* LineBeingTraced() {
  const DescriptionRecord& r = record;
  return !r.lines.empty() && r.lines.back().tracing ? &r.lines.back() : nullptr;
}

std::string ScreenSentence() {
  const DescriptionRecord& r = record;
  switch (r.screen) {
    case Screen::Opening:
      return words::Fill(words::SummaryOpening, {PageText({SplashMaker}) + ", " + PageText({SplashPresents})});
    case Screen::Main:
      return words::Fill(words::SummaryMain, {Number(GridColumns), Number(GridRows), Number(GridPitch / SteerStep),
                                              Number(FastSteerStep / SteerStep)});
    case Screen::Menu: {
      const std::string item = r.menuSelected > 0 ? Utf8(r.menuItems[size_t(r.menuSelected - 1)]) : std::string();
      return words::Fill(words::SummaryMenu,
                         {item, Number(r.menuSelected), Number(int(r.menuItems.size())), MenuItemsWords()});
    }
    case Screen::Dialog:
      return words::Fill(words::SummaryDialog, {CellWords(r.dialogX, r.dialogY), TypedWords()});
    case Screen::Build:
      return std::string(words::SummaryBuild);
    case Screen::Tracing: {
      const DescribedLine* line = LineBeingTraced();
      return line ? words::Fill(words::SummaryTracing, {Number(line->number), CellWords(line->x0, line->y0)})
                  : std::string();
    }
    case Screen::Delete:
      return std::string(words::SummaryDelete);
    case Screen::DescriptionPage:
      return words::Fill(words::SummaryDescriptionPage, {r.pageText});
    case Screen::Demonstration: {
      const DescribedLine* line = LineBeingTraced();
      return line ? std::string(words::SummaryDemonstration) + " " +
                        words::Fill(words::SummaryDemonstrationTracing, {Number(line->number)})
                  : std::string(words::SummaryDemonstration);
    }
    case Screen::End:
      return std::string(words::SummaryEnd);
  }
  return {};
}

std::string ScreenHeading(Screen s) {
  switch (s) {
    case Screen::Opening:
      return std::string(words::ScreenOpening);
    case Screen::Main:
      return std::string(words::ScreenMain);
    case Screen::Menu:
      return std::string(words::ScreenMenu);
    case Screen::Dialog:
      return std::string(words::ScreenDialog);
    case Screen::Build:
      return std::string(words::ScreenBuild);
    case Screen::Tracing:
      return std::string(words::ScreenTracing);
    case Screen::Delete:
      return std::string(words::ScreenDelete);
    case Screen::DescriptionPage:
      return std::string(words::ScreenDescriptionPage);
    case Screen::Demonstration:
      return std::string(words::ScreenDemonstration);
    case Screen::End:
      return std::string(words::ScreenEnd);
  }
  return {};
}

// Where the pointer is and what is under it or nearest.
std::string PointerPlace() {
  const DescriptionRecord& r = record;
  const int x = r.pointerX, y = r.pointerY;
  if (!InsideFieldRectangle(r.pointerX, r.pointerY)) return words::Fill(words::PointerOutside, {OutsideWords(x, y)});
  std::string text = words::Fill(words::PointerInField, {CellWords(x, y), PartWords(x, y)});
  if (int i = ChargeUnder(r.shown, x, y))
    return text + " " + words::Fill(words::PointerOnCharge, {ChargeName(r.shown, i)});
  int i = Nearest(r.shown, x, y);
  if (i == 0) return text + " " + std::string(words::PointerNoCharges);
  const int dx = r.shown.charges[i].x - x, dy = r.shown.charges[i].y - y;
  return text + " " +
         words::Fill(words::PointerNearest, {ChargeName(r.shown, i), CellsWords(dx, dy), StepsWords(dx, dy)});
}

std::string PointerWords() {
  const DescriptionRecord& r = record;
  switch (r.screen) {
    case Screen::Opening:
    case Screen::End:
      return {};
    case Screen::Dialog:
      return std::string(words::PointerHidden);
    case Screen::Tracing:
      return std::string(words::PointerHiddenTracing);
    case Screen::Demonstration:
      return std::string(LineBeingTraced() ? words::PointerHiddenTracing : words::PointerArrow);
    case Screen::Menu:
    case Screen::DescriptionPage:
      return std::string(words::PointerArrow);
    default:
      return r.pointerKnown ? PointerPlace() : std::string();
  }
}

// The field's words: the charges shown and the lines traced, one a line.
void MakeFieldWords() {
  DescriptionRecord& r = record;
  r.chargesText.clear();
  r.linesText.clear();
  if (!ShowsField(r.screen)) return;
  for (int i = 1; i <= r.shown.count; ++i) {
    const Charge& c = r.shown.charges[i];
    if (i > 1) r.chargesText += '\n';
    r.chargesText += words::Fill(words::ChargeItem, {Number(i), Value(c.q), CellWords(c.x, c.y), PartWords(c.x, c.y)});
  }
  for (const DescribedLine& line : r.lines) {
    if (!r.linesText.empty()) r.linesText += '\n';
    r.linesText += LineWords(line);
  }
}

// The description as the record has it, handed on when it changed.
void Refresh() {
  DescriptionRecord& r = record;
  if (!r.changed) return;
  r.changed = false;
  if (r.fieldChanged) {
    MakeFieldWords();
    r.fieldChanged = false;
  }
  ScreenDescription d;
  d.screen = ScreenHeading(r.screen);
  d.summary = ScreenSentence();
  if (ShowsField(r.screen)) {
    d.summary += ' ';
    d.summary += CountsWords();
  }
  d.charges = r.chargesText;
  d.lines = r.linesText;
  d.pointer = PointerWords();
  if (d == r.handed) return;
  r.handed = d;
  Describe(d);
}

// A response, and the erased lines after it where a redraw has not said
// so yet.
void Say(std::string text) {
  DescriptionRecord& r = record;
  if (r.linesErased) {
    if (!text.empty()) text += ' ';
    text += words::SayLinesErased;
    r.linesErased = false;
  }
  Respond(text);
}

void Enter(Screen s) {
  DescriptionRecord& r = record;
  Changed(true);
  r.screen = s;
  r.steered = false;
  r.outcomeSaid = false;
}

// What leaving the screen before said, on the way back to the main screen,
// where nothing has said it yet.
std::string LeavingWords(Screen from) {
  switch (from) {
    case Screen::Opening:
      return words::Fill(words::SayMain, {Number(record.shown.count), Number(MaxCharges)});
    case Screen::Menu:
      return std::string(words::SayMenuLeft);
    case Screen::Build:
    case Screen::Tracing:
      return std::string(words::SayBuildLeft);
    case Screen::Delete:
      return std::string(words::SayDeleteLeft);
    case Screen::Dialog:
      return std::string(words::SayDialogLeft);
    case Screen::Demonstration:
      return std::string(words::SayDemonstrationLeft) + " " +
             words::Fill(words::SayChargesChanged, {Number(record.shown.count), Number(MaxCharges)});
    default:
      return {};
  }
}

// The field's lines gone with a redraw.
void EraseLines() {
  DescriptionRecord& r = record;
  if (!r.lines.empty() && r.screen != Screen::Demonstration && r.screen != Screen::DescriptionPage)
    r.linesErased = true;
  r.lines.clear();
  r.linesNumbered = 0;
}

// What changed between the charges shown and the table, said; the table
// is shown from then on. True when something changed.
bool SayChargesChanged(bool emptied) {
  DescriptionRecord& r = record;
  const ChargeTableRecord before = r.shown;
  const ChargeTableRecord& now = ChargeTable;
  r.shown = now;
  auto same = [](const ChargeTableRecord& a, const ChargeTableRecord& b, int count) {
    for (int i = 1; i <= count; ++i)
      if (!(a.charges[i] == b.charges[i])) return false;
    return true;
  };
  const std::string counts = Number(now.count), most = Number(MaxCharges);
  if (now.count == 0 && emptied) {
    Say(std::string(words::SayCleared));
  } else if (now.count == before.count + 1 && same(before, now, before.count)) {
    const Charge& c = now.charges[now.count];
    Say(words::Fill(words::SayPlaced,
                    {ChargeName(now, now.count), CellWords(c.x, c.y), PartWords(c.x, c.y), counts, most}));
  } else if (now.count + 1 == before.count) {
    int gone = 1;
    while (gone <= now.count && now.charges[gone] == before.charges[gone]) ++gone;
    const Charge& c = before.charges[gone];
    Say(words::Fill(words::SayRemoved, {ChargeName(before, gone), CellWords(c.x, c.y), counts, most}));
  } else if (now.count == 0 && before.count > 0) {
    Say(std::string(words::SayCleared));
  } else if (now.count == before.count && same(before, now, now.count)) {
    return false;
  } else {
    Say(words::Fill(words::SayChargesChanged, {counts, most}));
  }
  return true;
}

// What the user steered to: the cell, and a charge under or near it.
std::string PlaceResponse(bool moved) {
  const DescriptionRecord& r = record;
  const int x = r.pointerX, y = r.pointerY;
  std::string text;
  if (!InsideFieldRectangle(r.pointerX, r.pointerY)) {
    text = words::Fill(words::SayOutside, {OutsideWords(x, y)});
  } else {
    GridCell c = CellAt(x, y);
    text = words::Fill(words::SayCell, {Number(c.column), Number(c.row)});
    if (int i = ChargeUnder(r.shown, x, y)) {
      text += " " + words::Fill(words::SayOnCharge, {ChargeName(r.shown, i)});
    } else if (int n = Nearest(r.shown, x, y)) {
      const int dx = r.shown.charges[n].x - x, dy = r.shown.charges[n].y - y;
      if (dx * dx + dy * dy <= NearWithin * NearWithin)
        text += " " + words::Fill(words::SayNear, {ChargeName(r.shown, n), StepsWords(dx, dy)});
    }
  }
  return moved ? text : words::Fill(words::SayNoFurther, {text});
}

}  // namespace

void ResetDescription() { record = DescriptionRecord{}; }

void DescribeScreen(Screen s, std::initializer_list<std::string_view> pageLines) {
  DescriptionRecord& r = record;
  Changed(true);
  if (pageLines.size() > 0) r.pageText = PageText(pageLines);
  const Screen from = r.screen;
  const bool outcomeSaid = r.outcomeSaid;
  Enter(s);
  switch (s) {
    case Screen::Main:
      r.shown = ChargeTable;
      if (!outcomeSaid && from != Screen::Main)
        Say(LeavingWords(from));
      else if (r.linesErased)
        Say({});
      break;
    case Screen::Build:
      if (from != Screen::Tracing && from != Screen::Build) Say(std::string(words::SayBuild));
      break;
    case Screen::Delete:
      Say(std::string(words::SayDelete));
      break;
    case Screen::DescriptionPage:
      EraseLines();
      Say(std::string(words::SayDescriptionPage));
      break;
    case Screen::Demonstration:
      EraseLines();
      r.shown = ChargeTable;
      Say(std::string(words::SayDemonstration));
      break;
    case Screen::End:
      Say(std::string(words::SayEnd));
      break;
    default:
      break;
  }
  Refresh();
}

void DescribeMenu(const Menu& menu) {
  DescriptionRecord& r = record;
  Changed(false);
  const bool opening = r.screen != Screen::Menu;
  if (opening) Enter(Screen::Menu);
  r.menuItems.assign(menu.Items + 1, menu.Items + 1 + menu.Count);
  r.menuSelected = menu.Selected;
  const std::string item = Utf8(menu.Items[menu.Selected]);
  Say(words::Fill(opening ? words::SayMenu : words::SayMenuItem, {item, Number(menu.Selected), Number(menu.Count)}));
  Refresh();
}

void DescribePointer(uint16_t x, uint16_t y) {
  DescriptionRecord& r = record;
  const bool moved = !r.pointerKnown || x != r.pointerX || y != r.pointerY;
  if (!moved && !r.steered) return;
  Changed(false);
  r.pointerKnown = true;
  r.pointerX = x;
  r.pointerY = y;
  if (r.steered) {
    r.steered = false;
    Say(PlaceResponse(moved));
  }
  Refresh();
}

void DescribeSteered() { record.steered = true; }

void DescribeDialog(uint16_t x, uint16_t y) {
  DescriptionRecord& r = record;
  Enter(Screen::Dialog);
  r.dialogX = x;
  r.dialogY = y;
  r.typed.clear();
  Say(words::Fill(words::SayDialog, {CellWords(x, y)}));
  Refresh();
}

void DescribeTyped(std::string_view text) {
  DescriptionRecord& r = record;
  if (r.screen != Screen::Dialog || text == r.typed) return;
  Changed(false);
  r.typed = text;
  std::string spoken;
  for (char c : text) {
    if (c == '+')
      spoken += words::TypedPlus;
    else if (c == '-')
      spoken += words::TypedMinus;
    else
      spoken += c;
  }
  while (!spoken.empty() && spoken.back() == ' ') spoken.pop_back();
  Say(spoken.empty() ? std::string(words::SayNothingTyped) : words::Fill(words::SayTyped, {spoken}));
  Refresh();
}

void DescribeCharges() {
  Changed(true);
  if (SayChargesChanged(false)) record.outcomeSaid = true;
  Refresh();
}

void DescribeField(bool emptied) {
  DescriptionRecord& r = record;
  Changed(true);
  EraseLines();
  if (r.screen == Screen::Demonstration)
    r.shown = ChargeTable;
  else if (SayChargesChanged(emptied))
    r.outcomeSaid = true;
  Refresh();
}

void DescribeLineStarted(uint16_t x, uint16_t y) {
  DescriptionRecord& r = record;
  Changed(true);
  if (r.screen != Screen::Demonstration) Enter(Screen::Tracing);
  DescribedLine line{++r.linesNumbered, x, y, true, TraceEnd::Closed, {}};
  r.lines.push_back(line);
  Say(words::Fill(words::SayLineStarted, {Number(line.number), CellWords(x, y)}));
  Refresh();
}

void DescribeLineEnded(const TraceOutcome& outcome) {
  DescriptionRecord& r = record;
  if (r.lines.empty() || !r.lines.back().tracing) return;
  Changed(true);
  DescribedLine& line = r.lines.back();
  const std::string number = Number(line.number);
  if (outcome.end == TraceEnd::OnCharge) {
    r.lines.pop_back();
    --r.linesNumbered;
    Say(std::string(words::SayLineOnCharge));
  } else {
    line.tracing = false;
    line.end = outcome.end;
    line.shape = WalkLineAgain(line.x0, line.y0, outcome.steps, outcome.end == TraceEnd::Closed);
    if (outcome.end == TraceEnd::Closed)
      Say(words::Fill(words::SayLineClosed, {number, AroundWords(r.shown, line.shape.around)}));
    else if (outcome.end == TraceEnd::Stopped)
      Say(words::Fill(words::SayLineStopped, {number}));
    else
      Say(words::Fill(words::SayLineStuck, {number}));
  }
  Refresh();
}

void DescribeRefusal(Refusal refusal) {
  DescriptionRecord& r = record;
  std::string text;
  switch (refusal) {
    case Refusal::FieldFull:
      text = words::Fill(words::SayFieldFull, {Number(MaxCharges), Number(MaxCharges)});
      break;
    case Refusal::OutsideField:
      text = std::string(words::SayOutsideField);
      break;
    case Refusal::NoChargeUnder: {
      text = std::string(words::SayNoChargeUnder);
      if (int i = Nearest(r.shown, r.pointerX, r.pointerY)) {
        const int dx = r.shown.charges[i].x - r.pointerX, dy = r.shown.charges[i].y - r.pointerY;
        text += " " + words::Fill(words::SayNearest, {ChargeName(r.shown, i), StepsWords(dx, dy)});
      }
      break;
    }
    case Refusal::NothingToDelete:
      text = std::string(words::SayNothingToDelete);
      r.outcomeSaid = true;
      break;
    case Refusal::BadValue:
      Changed(false);
      r.typed.clear();
      break;
  }
  RespondAtOnce(text);
  Refresh();
}
