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
  UnknownForm,    // no charge in it at all: not one "x,y,value"
  EmptyCharge,    // nothing between two ";" (or after the last)
  FieldCount,     // a charge of more or fewer than three fields
  BadCoordinate,  // an x or a y that is not a number
  BadValueForm,   // a value that is not a number with an optional sign
  TooMany,        // more charges than the table holds
  BadValue,       // a value the value dialog would not take
  OutsideField,   // a point where the main loop would not place a charge
};

struct LayoutReading {
  LayoutFault fault = LayoutFault::None;
  // The charges read, when there is no fault.
  ChargeTableRecord table{};
  // The charge at fault, counted from 1; the charges in the text (TooMany);
  // the fields of the charge at fault (FieldCount).
  int charge = 0;
  int charges = 0;
  int fields = 0;
  // The axis at fault, 'x' or 'y' (BadCoordinate); the text at fault (the
  // charge, the field or the whole text), and the point as written, each
  // as it is quoted: cut to a few characters, with "…", where it is long.
  char axis = 0;
  std::string quoted, xText, yText;
};

// Reads a layout and checks each charge as the program would check it when
// placed by hand: at most MaxCharges, each value as the dialog takes it,
// each point inside the field rectangle. The reading stops at the first
// fault.
LayoutReading ReadLayout(std::string_view text);

// The table's charges as a layout.
std::string WriteLayout(const ChargeTableRecord& table);

// What is wrong with a layout that has a fault, in a few words: in Russian
// for the page's notice, in English for the command line. UTF-8.
std::string LayoutFaultRussian(const LayoutReading& reading);
// What a layout may hold, in English, for the desktop's --help.
std::string LayoutLimitsEnglish();
std::string LayoutFaultEnglish(const LayoutReading& reading);
