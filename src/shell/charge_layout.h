// A layout of charges as text, so that a field can be handed on: each
// charge as "x,y,value" in table order, separated by ";", for example
// "200,100,10;400,300,10;200,300,-5". x and y are screen pixels; the value
// has its sign (written without "+", read with or without it). The page's
// address and the desktop's command line carry it; no text is no charges.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "field/charge_table.h"

enum class LayoutFault : uint8_t {
  None,
  Malformed,     // a charge not written as x,y,value
  TooMany,       // more charges than the table holds
  BadValue,      // a value the value dialog would not take
  OutsideField,  // a point where the main loop would not place a charge
};

struct LayoutReading {
  LayoutFault fault = LayoutFault::None;
  // The charges read, when there is no fault.
  ChargeTableRecord table{};
  // The charge at fault, counted from 1, and what it says.
  int charge = 0;
  std::string_view valueText;
  unsigned x = 0, y = 0;
};

// Reads a layout and checks each charge as the program would check it when
// placed by hand: at most MaxCharges, each value as the dialog takes it,
// each point inside the field rectangle. The reading stops at the first
// fault; the text must outlive the reading.
LayoutReading ReadLayout(std::string_view text);

// The table's charges as a layout.
std::string WriteLayout(const ChargeTableRecord& table);

// What is wrong with a layout that has a fault, in a few words: in Russian
// for the page's notice, in English for the command line. UTF-8.
std::string LayoutFaultRussian(const LayoutReading& reading);
std::string LayoutFaultEnglish(const LayoutReading& reading);
