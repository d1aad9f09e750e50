#include "shell/charge_layout.h"

#include <iterator>

#include "field/charge_value.h"
#include "ui/pointer_rules.h"

namespace {

// Larger than any screen coordinate, and far from overflowing.
constexpr unsigned CoordinateCap = 100000;

bool ReadCoordinate(std::string_view text, unsigned& value) {
  if (text.empty()) return false;
  value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    if (value < CoordinateCap) value = value * 10 + unsigned(c - '0');
  }
  return true;
}

// Splits off the text up to the first separator (or all of it).
std::string_view TakeField(std::string_view& text, char separator, bool& found) {
  size_t at = text.find(separator);
  found = at != std::string_view::npos;
  std::string_view field = text.substr(0, at);
  text.remove_prefix(found ? at + 1 : text.size());
  return field;
}

// An optional sign and digits: a value as far as its form goes.
bool LooksLikeValue(std::string_view text) {
  if (!text.empty() && (text[0] == '+' || text[0] == '-')) text.remove_prefix(1);
  if (text.empty()) return false;
  for (char c : text)
    if (c < '0' || c > '9') return false;
  return true;
}

LayoutReading Fault(LayoutFault fault, int charge) {
  LayoutReading reading;
  reading.fault = fault;
  reading.charge = charge;
  return reading;
}

}  // namespace

LayoutReading ReadLayout(std::string_view text) {
  LayoutReading reading;
  if (text.empty()) return reading;
  bool more = true;
  for (int n = 1; more; ++n) {
    std::string_view charge = TakeField(text, ';', more);
    if (n > MaxCharges) return Fault(LayoutFault::TooMany, 0);
    bool comma1, comma2, comma3;
    std::string_view xText = TakeField(charge, ',', comma1);
    std::string_view yText = TakeField(charge, ',', comma2);
    std::string_view qText = TakeField(charge, ',', comma3);
    unsigned x, y;
    if (!comma1 || !comma2 || comma3 || !ReadCoordinate(xText, x) || !ReadCoordinate(yText, y) ||
        !LooksLikeValue(qText))
      return Fault(LayoutFault::Malformed, n);
    int16_t q;
    if (!ReadChargeValue(qText, q)) {
      LayoutReading fault = Fault(LayoutFault::BadValue, n);
      fault.valueText = qText;
      return fault;
    }
    if (x > UINT16_MAX || y > UINT16_MAX || !InsideFieldRectangle(uint16_t(x), uint16_t(y))) {
      LayoutReading fault = Fault(LayoutFault::OutsideField, n);
      fault.x = x;
      fault.y = y;
      return fault;
    }
    ChargeTableRecord& table = reading.table;
    ++table.count;
    table.charges[table.count] = {uint16_t(x), uint16_t(y), q};
  }
  return reading;
}

std::string WriteLayout(const ChargeTableRecord& table) {
  std::string text;
  for (int i = 1; i <= table.count; ++i) {
    const Charge& c = table.charges[i];
    if (i > 1) text += ';';
    text += std::to_string(c.x) + ',' + std::to_string(c.y) + ',' + std::to_string(c.q);
  }
  return text;
}

namespace {

// What each fault says, in both languages, with the reading's details in
// braces: {n} the charge, {max} the table's size, {value} the value as
// written, {x} and {y} the point.
struct FaultTexts {
  const char* russian;
  const char* english;
};
constexpr FaultTexts FaultText[] = {
    /* None */ {"", ""},
    /* Malformed */ {"заряд {n} записан не как «x,y,величина»", "charge {n} is not written as x,y,value"},
    /* TooMany */ {"в ней больше {max} зарядов", "more than {max} charges"},
    /* BadValue */
    {"у заряда {n} величина «{value}», а модуль величины может быть от 1 до 100",
     "charge {n} has the value \"{value}\"; a value is 1 to 100 in magnitude, with an optional sign"},
    /* OutsideField */
    {"заряд {n} в точке ({x}, {y}) вне поля: x от 16 до 624, y от 31 до 409",
     "charge {n} at ({x}, {y}) is outside the field (x 16 to 624, y 31 to 409)"},
};
static_assert(std::size(FaultText) == size_t(LayoutFault::OutsideField) + 1, "a text for every fault");

std::string Detail(const LayoutReading& r, std::string_view name) {
  if (name == "n") return std::to_string(r.charge);
  if (name == "max") return std::to_string(MaxCharges);
  if (name == "value") return std::string(r.valueText);
  if (name == "x") return std::to_string(r.x);
  if (name == "y") return std::to_string(r.y);
  return {};
}

// The fault's text with its details filled in, in one pass: a detail is
// never read as a brace of its own.
std::string Describe(const LayoutReading& r, const char* FaultTexts::*language) {
  std::string_view text = FaultText[size_t(r.fault)].*language;
  std::string out;
  for (size_t at = 0; at < text.size();) {
    size_t open = text.find('{', at), close = text.find('}', open);
    if (open == std::string_view::npos || close == std::string_view::npos) {
      out += text.substr(at);
      break;
    }
    out += text.substr(at, open - at);
    out += Detail(r, text.substr(open + 1, close - open - 1));
    at = close + 1;
  }
  return out;
}

}  // namespace

std::string LayoutFaultRussian(const LayoutReading& r) { return Describe(r, &FaultTexts::russian); }

std::string LayoutFaultEnglish(const LayoutReading& r) { return Describe(r, &FaultTexts::english); }
