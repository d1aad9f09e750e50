// What must hold at every poll and frame of any session, whatever the user
// does: the charge table stays sound and changes only as the program
// changes it, only the program's four colours reach the screen, the
// pointer's visibility never goes wrong, and the screen's description for
// a screen reader names the screen that the hint strip shows, the charges
// the field shows and the pointer where the program read it. The soak test
// and the session fuzzer both check these.
#pragma once
#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>

#include "described/words.h"
#include "field/charge_table.h"
#include "platform/cp866.h"
#include "platform/headless/headless.h"
#include "platform/machine/backend.h"
#include "ui/menu.h"

// The checks are left out of the coverage that guides the fuzzer: they
// would only slow it.
#if defined(__clang__)
#define SESSION_CHECK __attribute__((noinline, no_sanitize("coverage")))
#else
#define SESSION_CHECK
#endif

struct SessionInvariants {
  ChargeTableRecord last{};
  const char* failure = nullptr;  // the first one seen
  size_t failedAtStep = 0;

  SESSION_CHECK static bool InField(const Charge& c) { return c.x >= 16 && c.x <= 624 && c.y >= 31 && c.y <= 409; }
  SESSION_CHECK static bool ValidQ(int q) { return (q >= -100 && q <= -1) || (q >= 1 && q <= 100); }
  SESSION_CHECK static bool SameCharge(const Charge& a, const Charge& b) {
    return a.x == b.x && a.y == b.y && a.q == b.q;
  }
  SESSION_CHECK static bool IsDemoTable(const ChargeTableRecord& t) {
    return t.count == 3 && SameCharge(t.charges[1], {200, 100, 10}) && SameCharge(t.charges[2], {400, 300, 10}) &&
           SameCharge(t.charges[3], {200, 300, -5});
  }
  SESSION_CHECK static bool Same(const ChargeTableRecord& a, const ChargeTableRecord& b) {
    if (a.count != b.count) return false;
    for (int i = 1; i <= a.count; ++i)
      if (!SameCharge(a.charges[i], b.charges[i])) return false;
    return true;
  }
  // One placement appended, one charge removed keeping the order, or the
  // table emptied; the demonstration borrows the table and gives it back.
  SESSION_CHECK static bool AllowedChange(const ChargeTableRecord& a, const ChargeTableRecord& b) {
    if (Same(a, b) || b.count == 0) return true;
    if (b.count == a.count + 1) {
      ChargeTableRecord prefix = b;
      prefix.count = a.count;
      return Same(a, prefix);
    }
    if (b.count + 1 == a.count) {
      for (int gone = 1; gone <= a.count; ++gone) {
        bool ok = true;
        for (int i = 1, j = 1; i <= a.count && ok; ++i) {
          if (i == gone) continue;
          ok = SameCharge(a.charges[i], b.charges[j++]);
        }
        if (ok) return true;
      }
    }
    return false;
  }

  SESSION_CHECK void Fail(const char* what) {
    if (failure) return;
    failure = what;
    failedAtStep = headless::StepsTaken();
  }

  SESSION_CHECK void CheckTable() {
    const ChargeTableRecord& t = ChargeTable;
    if (t.count > MaxCharges) return Fail("more than 20 charges");
    if (IsDemoTable(t)) return;  // borrowed by the demonstration
    for (int i = 1; i <= t.count; ++i) {
      if (!InField(t.charges[i])) Fail("a charge outside the field");
      if (!ValidQ(t.charges[i].q)) Fail("a charge value out of range");
    }
    if (!IsDemoTable(last) && !AllowedChange(last, t)) Fail("the charge table changed unexpectedly");
    last = t;
  }

  // The area the frame changed, before it is cleared.
  SESSION_CHECK void CheckFrame() {
    const DirtyRect& d = headless::State().dirty;
    if (d.Empty()) return;
    for (int y = d.y1; y <= d.y2; ++y)
      for (int x = d.x1; x <= d.x2; ++x) {
        uint8_t c = headless::Pixel(x, y);
        if (c != 0 && c != 7 && c != 8 && c != 15) return Fail("a colour other than 0, 7, 8, 15 drawn");
      }
  }

  // The cell of a point as the grid draws it: the grid's lines (vertical
  // ones at x 40..600, horizontal ones at y 62..382, 40 pixels apart) at
  // or before it, counted.
  SESSION_CHECK static std::string CellOf(int x, int y) {
    int column = 1, row = 1;
    for (int lx = 40; lx <= 600; lx += 40) column += x >= lx;
    for (int ly = 62; ly <= 382; ly += 40) row += y >= ly;
    return "столбец " + std::to_string(column) + ", ряд " + std::to_string(row);
  }
  SESSION_CHECK static bool StartsWith(const std::string& text, std::string_view prefix) {
    return text.compare(0, prefix.size(), prefix) == 0;
  }
  // The screen the hint strip's first line shows, as the description names it.
  SESSION_CHECK static std::string_view ScreenOfHints(const std::string& hints) {
    static constexpr std::pair<std::string_view, std::string_view> screens[] = {
        {"F10 - меню", words::ScreenMain},
        {"Клавишами передвижения курсора перемещайтесь", words::ScreenMenu},
        {"Введите величину заряда", words::ScreenDialog},
        {"Вы ввели неверное", words::ScreenDialog},
        {"Клавишами или мышью выберите точку", words::ScreenBuild},
        {"Идет построение", words::ScreenTracing},
        {"Укажите нужный заряд", words::ScreenDelete},
        {"Вы не указали курсором", words::ScreenDelete},
        {"Вы находитесь в окне описания", words::ScreenDescriptionPage},
        {"Вы находитесь в окне демонстрации", words::ScreenDemonstration},
        {"dalvenor", words::ScreenOpening},
    };
    for (const auto& [hint, screen] : screens)
      if (StartsWith(hints, hint)) return screen;
    return {};
  }

  // What the description was last checked against: the check is made
  // again only where some of it changed.
  struct DescriptionSeen {
    headless::Description described;
    std::string hints;
    ChargeTableRecord table{};
    int x = -1, y = -1;
    uint8_t bar[6] = {};
  } seen;

  SESSION_CHECK bool SeenAlready() {
    const headless::Description& d = headless::Described();
    const headless::MouseReading& m = headless::LastMouseRead();
    uint8_t bar[6] = {};
    for (int k = 1; k <= MainMenu.Count && k <= 5; ++k) bar[k] = headless::Pixel(MainMenu.ItemX[k] + 1, 4);
    DescriptionSeen& s = seen;
    if (d.screen == s.described.screen && d.summary == s.described.summary && d.charges == s.described.charges &&
        d.pointer == s.described.pointer && d.lines == s.described.lines && headless::Announced() == s.hints &&
        Same(ChargeTable, s.table) && m.x == s.x && m.y == s.y && std::equal(bar, bar + 6, s.bar))
      return true;
    s.described = d;
    s.hints = headless::Announced();
    s.table = ChargeTable;
    s.x = m.x;
    s.y = m.y;
    std::copy(bar, bar + 6, s.bar);
    return false;
  }

  // Where the program waits for the user (a look for a key, a key read):
  // the description stands as the screen is.
  SESSION_CHECK void CheckDescription() {
    if (SeenAlready()) return;
    const headless::Description& d = headless::Described();
    const std::string_view screen = ScreenOfHints(headless::Announced());
    if (screen.empty()) return;
    if (d.screen != screen) return Fail("the description names another screen than the hint strip shows");
    // The charges the field shows: none on the opening screen and the
    // description page, the demonstration's own on its screen.
    static constexpr Charge demo[4] = {{}, {200, 100, 10}, {400, 300, 10}, {200, 300, -5}};
    const bool demonstration = screen == words::ScreenDemonstration;
    const int count = screen == words::ScreenOpening || screen == words::ScreenDescriptionPage ? 0
                      : demonstration                                                        ? 3
                                                                                             : ChargeTable.count;
    size_t at = 0;
    for (int i = 1; i <= count; ++i) {
      const Charge& c = demonstration ? demo[i] : ChargeTable.charges[i];
      const std::string item = "Заряд " + std::to_string(i) + ": " + (c.q > 0 ? "+" : "") + std::to_string(c.q) +
                               " в клетке: " + CellOf(c.x, c.y) + ",";
      if (d.charges.compare(at, item.size(), item) != 0) return Fail("a charge described otherwise than it stands");
      at = d.charges.find('\n', at);
      at = at == std::string::npos ? d.charges.size() : at + 1;
    }
    if (at != d.charges.size()) return Fail("more charges described than the field shows");
    // The pointer where the program last read it, in the pointing modes.
    if (screen == words::ScreenMain || screen == words::ScreenBuild || screen == words::ScreenDelete) {
      const headless::MouseReading& m = headless::LastMouseRead();
      const bool inside = m.x >= 16 && m.x <= 624 && m.y >= 31 && m.y <= 409;
      const std::string place = inside ? "Указатель в клетке: " + CellOf(m.x, m.y) + "," : "Указатель вне поля";
      if (!StartsWith(d.pointer, place)) return Fail("the pointer described elsewhere than the program read it");
    }
    // The menu's item highlighted on the bar.
    if (screen == words::ScreenMenu)
      for (int k = 1; k <= MainMenu.Count; ++k)
        if (headless::Pixel(MainMenu.ItemX[k] + 1, 4) == 8 &&
            d.summary.find("«" + cp866::ShownToUtf8(MainMenu.Items[k]) + "»") == std::string::npos)
          return Fail("the menu's highlighted item is not the one described");
  }

  SESSION_CHECK void CheckPoll(PollKind kind) {
    CheckTable();
    if (kind == PollKind::Idle || kind == PollKind::Blocking) CheckDescription();
    const PointerState& p = headless::State().pointer;
    if (p.level > 0) Fail("the pointer's level above visible");
    // The steering keys stop short of the screen's edges.
    if (p.x < 0 || p.x >= ScreenWidth || p.y < 0 || p.y >= ScreenHeight) Fail("the pointer off the screen");
    // Every loop that reads the mouse is one where the user points.
    if (kind == PollKind::MouseRead && p.level != 0) Fail("the pointer hidden while the program reads it");
  }
};
