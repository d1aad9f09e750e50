// The charges on the field, in the order they were placed.
#pragma once
#include <cstdint>

constexpr int MaxCharges = 20;

struct Charge {
  uint16_t x;  // centre, screen pixels
  uint16_t y;
  int16_t q;   // -100..-1 or 1..100
  bool operator==(const Charge&) const = default;
};

struct ChargeTableRecord {
  uint8_t count;
  // Entries 1..count are in use; index 0 is left unused so that the
  // numbering stays that of the table.
  Charge charges[MaxCharges + 1];
};

extern ChargeTableRecord ChargeTable;

// A charge is under the pointer when its centre lies within PickReach
// pixels of the pointer's hot spot on both axes.
constexpr int PickReach = 2;
// The earliest entry of the table under the pointer at (x, y), or 0.
int ChargeUnder(const ChargeTableRecord& table, int x, int y);
