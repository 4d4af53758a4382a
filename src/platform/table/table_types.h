#pragma once
// The plain types of the table database: field types with their type codes,
// the declaration of a table (the same declaration creates a table at run time
// and lays down the shipped template tables), and the value of one field.
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "platform/text/date_time.h"

namespace platform {

// The numeric values are the type codes that callers show and store
// (TableFieldType, column designs): 1..6 numbers, 7 logical, 8 date-time,
// 10 text, 11 byte set, 12 memo.
enum class FieldType : int {
  Byte = 1,     // unsigned 8-bit
  Short = 2,    // signed 16-bit
  Integer = 3,  // signed 32-bit
  Long = 4,     // signed 64-bit
  Float = 5,    // 4-byte floating point
  Double = 6,   // 8-byte floating point
  Logical = 7,
  DateTime = 8,
  Text = 10,     // fixed width, measured in bytes of the GBK form
  ByteSet = 11,  // any bytes, any length
  Memo = 12,     // text of any length
};

bool IsNumericType(FieldType type);
// True for the type codes above; used when a code comes from outside.
bool IsKnownTypeCode(int code);

struct FieldDef {
  std::string name;
  FieldType type = FieldType::Text;
  int width = 0;  // text fields only: the most bytes the GBK form may take
};

struct TableDef {
  std::string file;  // file name or path of the ".edb" file
  std::vector<FieldDef> fields;
};

// The value of one field as a program sees it. std::monostate means "no value":
// in a positional write it leaves the field as it is, in an append it leaves it blank.
// Texts and memos are UTF-8; a byte set is its raw bytes in the string.
using FieldValue = std::variant<std::monostate, std::int64_t, double, bool, DateTime, std::string>;

// Convenience constructors that pick the right alternative for literals.
inline FieldValue Value(int v) { return static_cast<std::int64_t>(v); }
inline FieldValue Value(std::int64_t v) { return v; }
inline FieldValue Value(double v) { return v; }
inline FieldValue Value(bool v) { return v; }
inline FieldValue Value(const DateTime& v) { return v; }
inline FieldValue Value(const char* v) { return std::string(v); }
inline FieldValue Value(std::string v) { return v; }
inline FieldValue NoValue() { return std::monostate{}; }

// A value as text: numbers by ToText (whole values without decimals), logicals
// "真"/"假", date-times by DateTimeToText.
std::string ValueToText(const FieldValue& value);
// A value as a number: logicals 1/0, texts by ToNumber ("12.5元" is 12.5, "abc"
// is 0), date-times and empty values 0.
double ValueToNumber(const FieldValue& value);

}  // namespace platform
