#pragma once
// The record-oriented table database: one table per ".edb" file.
//
// An open table is shared by every handle on the same file; each handle has its
// own current record. The open reads the table's description; records are read
// block by block as they are used (and checked when read: a damaged or removed
// record makes the operation that reaches it fail, and every later one on that
// table, with the reason). Changes stay in memory until the last
// handle on the table closes (or TableFlush), then the records that changed are
// written in one atomic step (the file is a SQLite database): a crash leaves the
// old or the new table. A table file that is a symbolic link is written through
// to the file it points at. Memo and byte-set values live inside the ".edb"
// itself: no ".edt" companion file is written, so a copy, move or delete of a
// table concerns the ".edb" alone.
//
// While a table is open, this process holds a lock on its file: another program
// that opens, creates or copies over the same table is refused ("正在被其他程序
// 使用") instead of one of them silently overwriting the other's changes.
//
// Copying table files: use TableBackupTo / TableRestoreFrom, or CopyFileTo,
// which behaves the same for tables open in this process (see below).
//
// Records are numbered from 1 in the order they were appended. Delete marks a
// record; the mark is kept until TablePurge removes the marked records and
// renumbers the rest. Marked records keep their numbers and can be reached with
// TableGoTo (see TableIsDeleted), but navigation (TableFirst, TableSkip,
// TableFind), the aggregates and the copies pass over them. TableRecordCount
// counts every record, marked or not.
//
// A condition is called with the record under test; while it runs, that record
// is also the current record of the handle the operation was given, so it may
// read through the handle too. Operations other than TableFind leave the current
// record where it was.
//
// Every operation that can fail returns false (or 0 / a blank value) and leaves
// the reason in TableLastError(). Not thread-safe: the program uses tables from
// the user-interface thread only.
//
// A reason is kept apart from the table file it concerns: TableLastError()
// names the file by its place within the data folder ("…：“gzk/gzjl.edb”"),
// never where that folder lies on this machine, so it can be shown as it is;
// a caller that names the file its own way (within an archive, a template)
// takes TableLastReason() alone.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/table/record.h"
#include "platform/table/table_types.h"

namespace platform {

using TableHandle = int;  // 0 = none

// ---- Files -----------------------------------------------------------------

// Creates an empty table, replacing an existing file (refused while that table is
// open). An empty password gives a plain file.
bool TableCreate(const std::string& path, const std::vector<FieldDef>& fields, const std::string& password = "");
bool TableCreate(const TableDef& def, const std::string& password = "");

enum class TableShare { Shared, Exclusive };

// Opens a table and makes the new handle the current one; 0 on failure. A table
// with a password needs it, and a table opened with a password must be sealed
// with it: a plain file put in its place is refused (it would otherwise be
// written back without the password). A table that is already open is shared;
// an exclusive open fails while another handle is open on it, and no other
// handle can open it meanwhile. The first open of a table after a crash
// settles an interrupted commit (see Transactions) that involved it.
TableHandle TableOpen(const std::string& path, const std::string& password = "", TableShare share = TableShare::Shared);
// Writes a changed table back when this was its last handle. False when that
// write failed (disk full, ...): the previous file is left intact and the handle
// stays open with every change, so the close (or a flush) can be tried again.
bool TableClose(TableHandle h);
// Closes every handle; false when a write-back failed (those handles stay open).
bool TableCloseAll();
// Writes the table back now if it was changed; a failure keeps the changes.
// Refused for a table that a running transaction holds (its commit writes it).
bool TableFlush(TableHandle h);
// Sets the password the table is written with from now on (empty: plain).
bool TableSetPassword(TableHandle h, const std::string& password);
// Renames a field; needs a handle opened with TableShare::Exclusive.
bool TableRenameField(TableHandle h, const std::string& oldName, const std::string& newName);

// The current table: the last opened or selected handle (0 when none is open).
bool TableSelect(TableHandle h);
// Selects the most recently opened handle on that file.
bool TableSelect(const std::string& path);
TableHandle TableSelected();

// Why the last operation failed, as a user reads it: TableErrorText of the
// reason and the file.
std::string TableLastError();
// The reason alone, and the table file it concerns as the operation was given
// it (empty when it concerns none).
const std::string& TableLastReason();
const std::string& TableLastErrorFile();
// "<reason>：“<the file within the data folder>”", the file shortened in its
// middle when longer than a line (QuotedName); the reason alone without a file.
// The file layer (fs_error.h) puts the place first ("“gzk/gzjl.edb”不能写入：…")
// because its reasons are what could not be done to that file; a table's reasons
// are whole sentences about the table ("数据表文件不存在", "数据表正在使用，不能替换"),
// so the file follows them to say which one. Both name it by QuotedPlace; a
// reason ending with "。" says what it concerns and is told alone.
std::string TableErrorText(const std::string& reason, const std::string& file);

// ---- Transactions over several tables ------------------------------------------
// A save that changes several tables (vouchers and summaries, documents and
// vouchers, a payroll month and vouchers) makes all of its changes or none:
//
//   if (!TableBeginTransaction()) ...;
//   TableHandle lines = TableOpen(pzPath, password);   // open, change, close as usual
//   TableAppendFrom(lines, month); TableClose(lines);
//   ...
//   if (!ok) TableRollback();                          // every table as it was
//   else if (!TableCommit()) { Show(TableLastError()); TableRollback(); }
//
// From the begin on, every table that is changed (through any handle, opened
// before or during the transaction) joins it. Its changes are written only by
// TableCommit; closing its last handle keeps it in memory until then, and a
// reopen meanwhile sees the changes. TableCommit writes the changes of every
// changed table in one atomic step over all their files, so that a crash at any
// point leaves all of them old or all of them new (the next open of any of them
// settles it). A failed commit changes no file and keeps the transaction running
// (retry the commit or roll back). TableRollback puts every changed
// table back as it was at its first change in the transaction. One transaction
// at a time. Files that are written whole at once (TableCreate, the copies, the
// index files) and folder copies, moves and deletes are not part of it; a table
// that the transaction holds cannot be replaced, copied with unsaved changes or
// flushed meanwhile.
bool TableBeginTransaction();
bool TableCommit();
bool TableRollback();
bool TableInTransaction();

// ---- Backup and restore of table files ------------------------------------------
// A backup of a table that is open here first writes its changes back, so the
// copy holds them. A restore over a table that is open here checks that the
// backup is a whole table under that table's password, writes it in place and
// makes it the open table's content: every handle sees the restored records
// (handles keep their record numbers; past the end means at the end), and any
// unsaved change of the open table is dropped in favour of the backup. Both are
// refused for a table held by a running transaction, and for a file that another
// program holds. CopyFileTo (platform/fs) behaves the same way for table files;
// these two only put the reason into TableLastError.
bool TableBackupTo(const std::string& path, const std::string& backupPath);
bool TableRestoreFrom(const std::string& backupPath, const std::string& path);

// For tests: called at each step of a table file written aside and put in its
// target's place (a table written anew, a copy of chosen records), so that a test can stop
// the process there: 1 the file whole beside its target, 2 renamed over it.
void SetTableReplaceStepHook(std::function<void(int step)> hook);

// ---- Structure ---------------------------------------------------------------

int TableFieldCount(TableHandle h);
std::string TableFieldName(TableHandle h, int position);  // from 1; empty when out of range
// The type of a field; FieldType{0} (code 0) when there is no such field.
FieldType TableFieldType(TableHandle h, FieldRef field);
int TableFieldWidth(TableHandle h, FieldRef field);  // text width in GBK bytes, 0 otherwise
// The position from 1 of a named field, for reads by position (Record::NumAt,
// TextAt); 0 with TableLastError naming the field when the table has none.
int TableFieldPosition(TableHandle h, const std::string& name);
std::vector<FieldDef> TableFields(TableHandle h);

// ---- Navigation --------------------------------------------------------------

std::size_t TableRecordCount(TableHandle h);
// The current record's number; TableRecordCount + 1 at the end.
std::size_t TableRecordNumber(TableHandle h);
bool TableFirst(TableHandle h);            // false when there is no unmarked record
bool TableSkip(TableHandle h, int n = 1);  // by unmarked records; false when it runs off either end
bool TableAtEnd(TableHandle h);
bool TableGoTo(TableHandle h, std::size_t recno);  // any record 1..count, marked or not
// From the current record forward (the current one included): the first
// unmarked record that meets the condition becomes current. Not found: false
// and the table is at its end.
bool TableFind(TableHandle h, const Condition& condition);
bool TableIsDeleted(TableHandle h);

// ---- Reading the current record ----------------------------------------------

bool TableReadField(TableHandle h, FieldRef field, FieldValue& value);
// Blank results (and TableLastError) at the end or for an unknown field.
FieldValue TableReadValue(TableHandle h, FieldRef field);
std::string TableReadText(TableHandle h, FieldRef field);
// The stored bytes of a field: numbers, logicals (1 byte) and date-times (8 bytes,
// serial seconds) little-endian in their declared size, so an integer field gives
// its 4 bytes; texts, memos and byte sets their bytes (texts in UTF-8).
std::string TableReadFieldRaw(TableHandle h, FieldRef field);
double TableReadNumber(TableHandle h, FieldRef field);
// The current record as a view (valid until the table changes); none at the end.
std::optional<Record> TableCurrentRecord(TableHandle h);
// Calls `visit` with every unmarked record, in table order (the handle's
// current record follows it); the record is a view, valid only during the
// call. A block that cannot be read ends the walk: false, with TableLastError
// saying why, so the records visited before it are never taken for the table.
// The modules walk through core::WalkTable, which gives that answer as a
// reading.
[[nodiscard]] bool TableForEachRecord(TableHandle h, const std::function<void(const Record&)>& visit);
// The same until `visit` returns false: true then, whatever lies after.
[[nodiscard]] bool TableSearchRecords(TableHandle h, const std::function<bool(const Record&)>& visit);
// Reads and checks every record of the table, marked ones too, as a walk
// would, a block at a time; false with the reason (TableLastError) when one
// cannot be read. The handle's current record is left where it was.
bool TableReadsWhole(TableHandle h);

// ---- Lookups by period and number --------------------------------------------
// A table whose fields include whole-number fields named 年, 月 and 号 (any of
// them) keeps their values beside every record in an index of its file, so the
// records of one year, month or voucher are found without reading the others.

struct RecordKey {
  std::optional<std::int64_t> year, month, number;  // empty: any value
};
// The numbers of the unmarked records whose 年, 月 and 号 hold the key's values,
// in table order (none when the table lacks a field the key names). False with
// TableLastError when the table cannot be read.
bool TableFindKeyed(TableHandle h, const RecordKey& key, std::vector<std::size_t>& recnos);
// Calls `visit` with each of those records in table order until it returns
// false, reading each block of the table once: cheaper than TableFindKeyed
// followed by a TableGoTo per record, which reads a block again for its
// records. The record is a view, valid only during the call, and is the
// handle's current record meanwhile; the visit must not change the table.
// False with TableLastError when the table cannot be read.
[[nodiscard]] bool TableForEachKeyed(TableHandle h, const RecordKey& key,
                                     const std::function<bool(const Record&)>& visit);

// ---- The table's note ----------------------------------------------------------
// A short text kept in the table's file (empty when there is none), written with
// the table's next save. A save that changes records drops the note unless it
// was set again since the last save: a note that is there still describes the
// records it was set with (say, which state of another table they mirror).
std::string TableNote(TableHandle h);
bool TableSetNote(TableHandle h, const std::string& note);

// ---- Writing -----------------------------------------------------------------

// One field of the current record.
bool TableWriteField(TableHandle h, FieldRef field, const FieldValue& value);
// Several fields of the current record by name, all or none: when one cannot be
// set, nothing is changed and TableLastError names that field.
bool TableSetFields(TableHandle h, const std::vector<std::pair<std::string, FieldValue>>& values);
// The same fields on every unmarked record that meets the condition (all or none);
// returns false when a value does not fit. `changed` receives the count.
bool TableSetFieldsWhere(TableHandle h, const Condition& condition,
                         const std::vector<std::pair<std::string, FieldValue>>& values, std::size_t* changed = nullptr);
// Positional overwrite of the current record: values[i] goes to field i + 1;
// NoValue() and missing trailing values keep what the field holds.
bool TableWriteRecord(TableHandle h, const std::vector<FieldValue>& values);
// Appends a record from positional values (NoValue() and missing trailing values
// stay blank); the new record becomes current. Nothing is appended when a value
// does not fit.
bool TableAppendRecord(TableHandle h, const std::vector<FieldValue>& values = {});
bool TableAppendBlank(TableHandle h);

// ---- Delete, recall, purge, clear --------------------------------------------

// Marks every unmarked record that meets the condition; matching nothing succeeds.
bool TableDeleteWhere(TableHandle h, const Condition& condition, std::size_t* marked = nullptr);
bool TableDeleteCurrent(TableHandle h);
// Removes the mark from the marked records that meet the condition (all when empty).
bool TableRecallWhere(TableHandle h, const Condition& condition = {}, std::size_t* recalled = nullptr);
// Removes the marked records; the rest keep their order, numbered from 1; the
// first record becomes current.
bool TablePurge(TableHandle h);
bool TableClear(TableHandle h);

// ---- Aggregates (over unmarked records; the current record does not move) -----
// Each gives its figure through its reference and returns true; false (the
// figure left as it was, the reason in TableLastError) when the table, the
// field or a block of the table cannot be read. A table that cannot be read
// has no figure: never take a failed count or sum for none.

[[nodiscard]] bool TableSum(TableHandle h, FieldRef field, double& sum, const Condition& condition = {});
// 0 when no record meets the condition.
[[nodiscard]] bool TableMax(TableHandle h, FieldRef field, double& largest, const Condition& condition = {});
[[nodiscard]] bool TableMin(TableHandle h, FieldRef field, double& smallest, const Condition& condition = {});
[[nodiscard]] bool TableCount(TableHandle h, std::size_t& count, const Condition& condition = {});
// Whether both tables can be read whole and hold as many unmarked records (a
// copy checked against its source); false with TableLastError when one cannot be read.
[[nodiscard]] bool TableCountsAgree(TableHandle a, TableHandle b);

// ---- Copies (targets are replaced and written at once; refused while the target is open) ----

// An empty table with the source's fields (or the listed ones, in the listed
// order) and the source's password.
bool TableCopyStructure(TableHandle h, const std::string& targetPath, const std::vector<std::string>& fieldNames = {});
// The unmarked records that meet the condition, in table order, with the source's
// fields or the listed ones, and the source's password.
bool TableCopyRecords(TableHandle h, const std::string& targetPath, const Condition& condition = {},
                      const std::vector<std::string>& fieldNames = {});
// The unmarked records whose 年, 月 and 号 hold the key's values (as
// TableFindKeyed), in table order, with the source's fields and password; the
// copy's note is `note` (empty: none), written with its records in the one
// step that puts the copy in place. A block whose entry shows that each of its
// records holds the key and none is marked is taken without its records being
// looked at first: each block of such a copy is read once.
bool TableCopyKeyed(TableHandle h, const std::string& targetPath, const RecordKey& key, const std::string& note = "");
// Like TableCopyRecords with all fields, ordered by the key field (stable; texts
// in the byte order of their GBK form, numbers and dates by value).
bool TableSortInto(TableHandle h, const std::string& targetPath, const std::string& keyField,
                   const Condition& condition = {}, bool ascending = true);
// The same over the given records (numbers from TableFindKeyed, say) instead of a condition.
bool TableSortInto(TableHandle h, const std::string& targetPath, const std::string& keyField,
                   const std::vector<std::size_t>& recnos, bool ascending = true);
// Appends the source's unmarked records that meet the condition to the target,
// fields matched by name (target fields the source lacks stay blank). All or none.
bool TableAppendFrom(TableHandle target, TableHandle source, const Condition& condition = {},
                     std::size_t* appended = nullptr);

// ---- Index files (".enx") ----------------------------------------------------
// An index file records the table and the key field it orders. Records are always
// kept in table order; the indexes follow every change by construction.

// Creates or replaces an index file on a field of the open table.
bool TableIndexCreate(TableHandle h, const std::string& indexPath, const std::string& keyField);
// Checks that the index file belongs to this table and names one of its fields.
bool TableIndexOpen(TableHandle h, const std::string& indexPath);
// Writes the index file again from the table (fails when its key field is gone).
bool TableIndexRebuild(TableHandle h, const std::string& indexPath);

}  // namespace platform
