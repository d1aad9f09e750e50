#include "shell/charge_layout.h"

#include <iterator>
#include <vector>

#include "field/charge_value.h"
#include "ui/pointer_rules.h"

namespace {

// Larger than any screen coordinate, and far from overflowing.
constexpr unsigned CoordinateCap = 100000;
// A quoted text keeps at most this many characters.
constexpr size_t QuoteLength = 24;

bool IsDigits(std::string_view text) {
  if (text.empty()) return false;
  for (char c : text)
    if (c < '0' || c > '9') return false;
  return true;
}

unsigned CoordinateOf(std::string_view digits) {
  unsigned value = 0;
  for (char c : digits)
    if (value < CoordinateCap) value = value * 10 + unsigned(c - '0');
  return value;
}

// An optional sign and digits: a value as far as its form goes.
bool LooksLikeValue(std::string_view text) {
  if (!text.empty() && (text[0] == '+' || text[0] == '-')) text.remove_prefix(1);
  return IsDigits(text);
}

std::vector<std::string_view> Split(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  for (;;) {
    size_t at = text.find(separator);
    parts.push_back(text.substr(0, at));
    if (at == std::string_view::npos) return parts;
    text.remove_prefix(at + 1);
  }
}

// The text as a notice quotes it: whole where it is short, else its first
// characters and "…". The text is UTF-8; a character is never cut.
std::string Quote(std::string_view text) {
  size_t characters = 0, at = 0;
  for (; at < text.size(); ++at) {
    if ((static_cast<unsigned char>(text[at]) & 0xC0) == 0x80) continue;
    if (characters++ == QuoteLength) return std::string(text.substr(0, at)) + "…";
  }
  return std::string(text);
}

LayoutReading Fault(LayoutFault fault, int charge, std::string_view quoted) {
  LayoutReading reading;
  reading.fault = fault;
  reading.charge = charge;
  reading.quoted = Quote(quoted);
  return reading;
}

}  // namespace

LayoutReading ReadLayout(std::string_view text) {
  LayoutReading reading;
  if (text.empty()) return reading;
  if (text.find(',') == std::string_view::npos) return Fault(LayoutFault::UnknownForm, 0, text);
  std::vector<std::string_view> charges = Split(text, ';');
  if (charges.size() > MaxCharges) {
    LayoutReading fault = Fault(LayoutFault::TooMany, 0, {});
    fault.charges = int(charges.size());
    return fault;
  }
  for (size_t i = 0; i < charges.size(); ++i) {
    const int n = int(i) + 1;
    std::string_view charge = charges[i];
    if (charge.empty()) return Fault(LayoutFault::EmptyCharge, n, {});
    std::vector<std::string_view> fields = Split(charge, ',');
    if (fields.size() != 3) {
      LayoutReading fault = Fault(LayoutFault::FieldCount, n, charge);
      fault.fields = int(fields.size());
      return fault;
    }
    for (int axis = 0; axis < 2; ++axis) {
      if (IsDigits(fields[size_t(axis)])) continue;
      LayoutReading fault = Fault(LayoutFault::BadCoordinate, n, fields[size_t(axis)]);
      fault.axis = axis ? 'y' : 'x';
      return fault;
    }
    std::string_view qText = fields[2];
    if (!LooksLikeValue(qText)) return Fault(LayoutFault::BadValueForm, n, qText);
    int16_t q;
    if (!ReadChargeValue(qText, q)) return Fault(LayoutFault::BadValue, n, qText);
    unsigned x = CoordinateOf(fields[0]), y = CoordinateOf(fields[1]);
    if (x > UINT16_MAX || y > UINT16_MAX || !InsideFieldRectangle(uint16_t(x), uint16_t(y))) {
      LayoutReading fault = Fault(LayoutFault::OutsideField, n, {});
      fault.xText = Quote(fields[0]);
      fault.yText = Quote(fields[1]);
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
// braces: {n} the charge, {charges} the charges in the text, {max} the
// table's size, {fields} the charge's fields, {axis} x or y, {text} the
// text at fault as quoted, {x} and {y} the point as written; and the
// field's limits: {left}, {right}, {top} and {bottom} the field rectangle's
// edges, {most} a value's largest magnitude.
struct FaultTexts {
  const char* russian;
  const char* english;
};
constexpr FaultTexts FaultText[] = {
    /* None */ {"", ""},
    /* UnknownForm */
    {"это не расстановка зарядов «x,y,величина;…»: «{text}»",
     "not a layout of charges (x,y,value;...): \"{text}\""},
    /* EmptyCharge */ {"заряд {n} пустой", "charge {n} is empty"},
    /* FieldCount */
    {"у заряда {n} полей {fields}, а нужно три (x,y,величина): «{text}»",
     "charge {n} has {fields} fields, not three (x,y,value): \"{text}\""},
    /* BadCoordinate */
    {"у заряда {n} {axis} «{text}» — не число", "charge {n} has the {axis} \"{text}\", which is not a number"},
    /* BadValueForm */
    {"у заряда {n} величина «{text}» — не число", "charge {n} has the value \"{text}\", which is not a number"},
    /* TooMany */ {"в ней зарядов {charges}, а больше {max} не бывает", "{charges} charges, more than {max}"},
    /* BadValue */
    {"у заряда {n} величина «{text}», а модуль величины может быть от 1 до {most}",
     "charge {n} has the value \"{text}\"; a value is 1 to {most} in magnitude, with an optional sign"},
    /* OutsideField */
    {"заряд {n} в точке ({x}, {y}) вне поля: x от {left} до {right}, y от {top} до {bottom}",
     "charge {n} at ({x}, {y}) is outside the field (x {left} to {right}, y {top} to {bottom})"},
};
static_assert(std::size(FaultText) == size_t(LayoutFault::OutsideField) + 1, "a text for every fault");

std::string Detail(const LayoutReading& r, std::string_view name) {
  if (name == "n") return std::to_string(r.charge);
  if (name == "charges") return std::to_string(r.charges);
  if (name == "max") return std::to_string(MaxCharges);
  if (name == "fields") return std::to_string(r.fields);
  if (name == "axis") return std::string(1, r.axis);
  if (name == "text") return r.quoted;
  if (name == "x") return r.xText;
  if (name == "y") return r.yText;
  if (name == "left") return std::to_string(FieldRectangle.left);
  if (name == "right") return std::to_string(FieldRectangle.right);
  if (name == "top") return std::to_string(FieldRectangle.top);
  if (name == "bottom") return std::to_string(FieldRectangle.bottom);
  if (name == "most") return std::to_string(MostChargeValue);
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

std::string LayoutLimitsEnglish() {
  const FieldBounds& f = FieldRectangle;
  return "x " + std::to_string(f.left) + " to " + std::to_string(f.right) + ", y " + std::to_string(f.top) + " to " +
         std::to_string(f.bottom) + ", values 1 to " + std::to_string(MostChargeValue) +
         " with their sign, at most " + std::to_string(MaxCharges) + " charges";
}

std::string LayoutFaultRussian(const LayoutReading& r) { return Describe(r, &FaultTexts::russian); }

std::string LayoutFaultEnglish(const LayoutReading& r) { return Describe(r, &FaultTexts::english); }
