#pragma once
// The open tables and handles of the process, shared by the table operations.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/table/table.h"
#include "platform/table/table_data.h"
#include "platform/table/table_failure.h"
#include "platform/table/table_lock.h"
#include "platform/table/table_store.h"

namespace platform::tabledata {

struct OpenTable {
  TableData data;
  std::string key;  // TableKey of the path it was opened under
  int handles = 0;
  bool exclusive = false;
  TableLock lock;  // held while the table is in memory
  StoreConnection store;
  // While a transaction holds the table: its content before the transaction's
  // first change to it. The table then stays in memory after its last handle
  // closes, until the transaction ends.
  std::optional<TableData> beforeTransaction;
};

// False with TableLastError when a block of the table could not be read.
bool CheckReadable(const TableData& data);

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
// False (with TableLastError) when a block of the table could not be read: the
// walk stops there.
template <typename Visit>
bool ForEachMatch(Cursor& cursor, bool marked, const Condition& condition, Visit visit) {
  const TableData& data = cursor.Data();
  const std::size_t saved = cursor.recno;
  for (std::size_t r = 1; r <= data.Count(); ++r) {
    const bool deleted = data.IsDeleted(r);
    if (!data.Broken().empty()) break;
    if (deleted != marked) continue;
    if (condition) {
      cursor.recno = r;
      if (!condition(Record(data, r))) continue;
    }
    visit(r);
  }
  cursor.recno = saved;
  return CheckReadable(data);
}

struct Registry {
  std::map<std::string, std::shared_ptr<OpenTable>> tables;  // by TableKey
  std::map<TableHandle, Cursor> cursors;
  TableHandle nextHandle = 1;
  TableHandle selected = 0;
  std::string lastReason;  // TableLastReason
  std::string lastFile;    // TableLastErrorFile
  bool inTransaction = false;
  std::vector<std::shared_ptr<OpenTable>> transactionTables;  // in the order of their first change
};
Registry& State();

// The handle's cursor, or null with TableLastError set.
Cursor* FindCursor(TableHandle h);
// The handle's cursor when it stands on a record, or null with TableLastError set.
Cursor* FindPositionedCursor(TableHandle h);
// The same for an operation that is about to change the table: a running
// transaction takes the table in (keeping its content as it was) first.
Cursor* FindCursorForChange(TableHandle h);
Cursor* FindPositionedCursorForChange(TableHandle h);

// The open table of a file, or null.
std::shared_ptr<OpenTable> FindOpenTable(const std::string& path);
// Writes a changed table's changes to its file now.
bool WriteBack(OpenTable& table);
// Writes several changed tables as one step: all of them or, on failure, none.
bool WriteBackTogether(const std::vector<std::shared_ptr<OpenTable>>& tables);
// Drops a table that has no handle left from memory, releasing its lock.
void DropTable(const std::shared_ptr<OpenTable>& table);

// While a transaction runs: keeps the table's content as it was before the
// transaction's first change to it (table_transaction.cpp).
void TakeIntoTransaction(const std::shared_ptr<OpenTable>& table);
// Lets file copies see open tables (table_backup.cpp); done once, by State().
void RegisterCopyHooks();

// Sets the last error from `text` (a reason, or one OnFile made) and returns false.
bool Fail(std::string_view text);
// Sets the last error to `reason` about the table file `file`; false.
bool FailOn(std::string_view reason, const std::string& file);
// The last error in the layer's own form, for a reason that wraps it.
std::string LastFailure();

// The key under which a file's table is shared: its absolute, normalised path.
std::string TableKey(const std::string& path);
bool IsTableOpen(const std::string& path);
// Whether a new file may take the place of `path`: false, with the reason,
// while its table is open here or another program holds it.
bool MayReplaceTable(const std::string& path);

// Writes a complete table to a file that is not open (used by create and copies);
// with `next`, in parts (see WriteNewStore).
bool WriteNewTable(TableData& table, const std::string& path, const std::string& password, const NextPart& next = {});

// 0-based field index, or -1 with TableLastError naming the field.
int ResolveField(const TableData& table, FieldRef field);

}  // namespace platform::tabledata
