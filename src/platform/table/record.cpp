/*
 * Reads one record's fields through a table pointer and a record number, so the table must outlive
 * the Record. Value and Num resolve a FieldRef to a 0-based index first, and Text, Logical and
 * Date convert what Value returns. NumAt and TextAt check the position themselves and skip that
 * step.
 */
#include "platform/table/record.h"

#include "platform/table/table_data.h"

namespace platform {

int FieldRef::Resolve(const tabledata::TableData& table) const {
  if (byPosition_) {
    // With 5 fields, position 5 gives index 4, while 0 and 6 give -1.
    return position_ >= 1 && position_ <= static_cast<int>(table.Fields().size()) ? position_ - 1 : -1;
  }
  return table.FieldIndex(name_);
}

std::string FieldRef::Describe() const {
  if (!byPosition_) return std::string(name_);
  std::string text = "#";
  text += std::to_string(position_);
  return text;
}

bool Record::IsDeleted() const { return table_->IsDeleted(recno_); }

int Record::FieldPosition(std::string_view name) const { return table_->FieldIndex(name) + 1; }

FieldValue Record::Value(FieldRef field) const {
  int i = field.Resolve(*table_);
  return i < 0 ? FieldValue{} : table_->Get(recno_, i);
}

std::string Record::Text(FieldRef field) const { return ValueToText(Value(field)); }

double Record::Num(FieldRef field) const {
  int i = field.Resolve(*table_);
  return i < 0 ? 0 : table_->Number(recno_, i);
}

bool Record::Logical(FieldRef field) const {
  FieldValue v = Value(field);
  if (const auto* b = std::get_if<bool>(&v)) return *b;
  // A blank or a date counts as 0 here and so reads as false.
  return ValueToNumber(v) != 0;
}

DateTime Record::Date(FieldRef field) const {
  FieldValue v = Value(field);
  if (const auto* d = std::get_if<DateTime>(&v)) return *d;
  // Text is parsed as a date; numbers, logicals and blanks fall through to the default DateTime.
  if (const auto* s = std::get_if<std::string>(&v)) return ToDateTime(*s);
  return DateTime{};
}

double Record::NumAt(int position) const {
  if (position < 1 || position > static_cast<int>(table_->Fields().size())) return 0;
  return table_->Number(recno_, position - 1);
}

std::string_view Record::TextAt(int position) const {
  if (position < 1 || position > static_cast<int>(table_->Fields().size())) return {};
  if (table_->Fields()[position - 1].def.type != FieldType::Text) return {};
  return table_->TextView(recno_, position - 1);
}

}  // namespace platform
