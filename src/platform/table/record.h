#pragma once
// A read-only view of one record, handed to conditions and available for the
// current record of a handle. Fields are named, or given by position from 1.
// An unknown name or position reads as the blank value (empty text, 0, false);
// callers that must know use FieldIndex first.
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "platform/table/table_types.h"

namespace platform {

namespace tabledata {
class TableData;
}

// A field by name or by its position from 1 ("the table's 1st field").
class FieldRef {
 public:
  FieldRef(const char* name) : name_(name) {}
  FieldRef(std::string_view name) : name_(name) {}
  FieldRef(const std::string& name) : name_(name) {}
  FieldRef(int position) : position_(position), byPosition_(true) {}
  // 0-based index in the table, -1 when the table has no such field.
  int Resolve(const tabledata::TableData& table) const;
  // For error texts: the name, or "#<position>".
  std::string Describe() const;

 private:
  std::string_view name_;
  int position_ = 0;
  bool byPosition_ = false;
};

class Record {
 public:
  Record(const tabledata::TableData& table, std::size_t recno) : table_(&table), recno_(recno) {}

  std::size_t Number() const { return recno_; }
  bool IsDeleted() const;
  // Position from 1 of a named field, 0 when there is none.
  int FieldPosition(std::string_view name) const;

  FieldValue Value(FieldRef field) const;
  std::string Text(FieldRef field) const;  // as ValueToText
  double Num(FieldRef field) const;        // as ValueToNumber
  bool Logical(FieldRef field) const;
  DateTime Date(FieldRef field) const;
  // Fast forms by 1-based position for hot conditions.
  double NumAt(int position) const;
  std::string_view TextAt(int position) const;  // text fields only; empty otherwise

 private:
  const tabledata::TableData* table_;
  std::size_t recno_;
};

// A selection of records: called once per record, true to take it.
using Condition = std::function<bool(const Record&)>;

// Numbers in conditions are equal when they differ by no more than this.
inline constexpr double kNumberTolerance = 1e-7;
inline bool SameNumber(double a, double b) { return a - b <= kNumberTolerance && b - a <= kNumberTolerance; }

}  // namespace platform
