#include "shell/host_layout_sync.h"

#include <algorithm>

#include "platform/host_layout.h"
#include "shell/charge_layout.h"

ChargeTableRecord HostLayout;

namespace {

bool SameCharges(const ChargeTableRecord& a, const ChargeTableRecord& b) {
  return a.count == b.count && std::equal(a.charges + 1, a.charges + 1 + a.count, b.charges + 1);
}

// A layout the host is handed, checked as the starting one is.
bool TakesLayout(std::string_view layout, std::string& russian, std::string& english) {
  LayoutReading reading = ReadLayout(layout);
  if (reading.fault == LayoutFault::None) return true;
  russian = LayoutFaultRussian(reading);
  english = LayoutFaultEnglish(reading);
  return false;
}

}  // namespace

void TakeStartingLayout() {
  CheckLayoutsWith(TakesLayout);
  // The host is told of the field at the main loop's first pass, in the way
  // the program writes a layout, whether it took the layout or not.
  HostLayout.count = UINT8_MAX;
  LayoutReading reading = ReadLayout(StartingLayout());
  if (reading.fault != LayoutFault::None) {
    RefuseStartingLayout(LayoutFaultRussian(reading), LayoutFaultEnglish(reading));
    return;
  }
  ChargeTable = reading.table;
}

void KeepHostLayoutInStep() {
  if (SameCharges(ChargeTable, HostLayout)) return;
  HostLayout = ChargeTable;
  KeepLayout(WriteLayout(ChargeTable));
}
