#pragma once
// The open tables and handles of the process, shared by the table operations.
#include <memory>
#include <string>

#include "platform/table/table.h"
#include "platform/table/table_data.h"

namespace platform::tabledata {

struct OpenTable {
  TableData data;
  std::string key;  // TableKey of the path it was opened under
  int handles = 0;
  bool exclusive = false;
};

struct Cursor {
  std::shared_ptr<OpenTable> table;
  std::size_t recno = 1;  // Count() + 1 = at the end

  TableData& Data() { return table->data; }
  bool AtEnd() const { return recno < 1 || recno > table->data.Count(); }
};

// Calls visit(recno) for every record with the given mark that meets the
// condition, in table order. While the condition runs, the record under test is
// also the handle's current record, so a condition may read through the handle
// as well as through its Record; afterwards the current record is where it was.
template <typename Visit>
void ForEachMatch(Cursor& cursor, bool marked, const Condition& condition, Visit visit) {
  const TableData& data = cursor.Data();
  const std::size_t saved = cursor.recno;
  for (std::size_t r = 1; r <= data.Count(); ++r) {
    if (data.IsDeleted(r) != marked) continue;
    if (condition) {
      cursor.recno = r;
      if (!condition(Record(data, r))) continue;
    }
    visit(r);
  }
  cursor.recno = saved;
}

// The handle's cursor, or null with TableLastError set.
Cursor* FindCursor(TableHandle h);
// The handle's cursor when it stands on a record, or null with TableLastError set.
Cursor* FindPositionedCursor(TableHandle h);

// Sets TableLastError and returns false.
bool Fail(std::string text);

// The key under which a file's table is shared: its absolute, normalised path.
std::string TableKey(const std::string& path);
bool IsTableOpen(const std::string& path);

// Writes a complete table to a file that is not open (used by create and copies).
bool WriteNewTable(TableData& table, const std::string& path, const std::string& password);

// 0-based field index, or -1 with TableLastError naming the field.
int ResolveField(const TableData& table, FieldRef field);

}  // namespace platform::tabledata
