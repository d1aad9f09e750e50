#include "field/charge_table.h"

#include <cstdlib>

ChargeTableRecord ChargeTable;

int ChargeUnder(const ChargeTableRecord& table, int x, int y) {
  for (int i = 1; i <= table.count; ++i)
    if (std::abs(table.charges[i].x - x) <= PickReach && std::abs(table.charges[i].y - y) <= PickReach) return i;
  return 0;
}
