#pragma once
// The table file: a SQLite database (format described in table_store.cpp).
// SQLite keeps each file whole across crashes with its rollback journal; a save
// over several tables attaches their files to one connection and commits once.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/table/table_data.h"

struct sqlite3;

namespace platform::tabledata {

// What a SQLite failure (`rc`, or the connection's last error) means, said for
// the user with what to do about it.
std::string SqliteReason(sqlite3* db, int rc);

// The connection of an open table to its file.
struct StoreConnection {
  struct Close {
    void operator()(sqlite3* db) const;
  };
  std::unique_ptr<sqlite3, Close> db;
};

// Opens the file and reads the table's description into `out`: its fields, its
// password check, and the count and digest of every block of records, checked
// against the digest over all of them. Records are read block by block as they
// are used (through the connection). On failure `error` says why (missing, not
// a table, wrong password, plain where sealed was asked, altered).
bool OpenStore(const std::string& file, const std::string& password, StoreConnection& connection, TableData& out,
               std::string& error);

// One table to save: its connection, its file (absolute, links resolved) and its data.
struct StoreTarget {
  StoreConnection* connection;
  std::string file;
  TableData* data;
};
// Writes what changed in every table as one SQLite transaction (atomic over all
// of them); on success the tables are marked saved, on failure no file changed
// and every change is still pending.
bool SaveStores(const std::vector<StoreTarget>& targets, std::string& error);

// Appends the next part of a table being written to a new file; sets `done`
// with the last part. False when the records could not be had (the reason is
// the caller's).
using NextPart = std::function<bool(TableData& table, bool& done)>;

// Writes a whole table into a new file at `path` (replacing it in one rename).
// With `next`, the table is written in parts: after each write `next` appends
// the following records, and the records written may leave memory, so a copy
// of a large table holds one part at a time. On failure `error` says why
// (empty when `next` failed).
bool WriteNewStore(TableData& table, const std::string& path, const std::string& password, std::string& error,
                   const NextPart& next = {});

// Writes a new file at `path` (replacing it in one rename) that holds the
// records `rows` (record numbers, ascending) of `source`, a table read from
// its file with no rewrite pending, under the source's own seal, as a backup
// of it would be: a block of the file whose records are all taken and that
// holds no unsaved change goes over as the file stores it, neither opened
// nor sealed again; any other block is written from the taken records. The
// note is `note`; it is written in the same commit as the records. On
// failure nothing is left at `path` but what was there, and `error` says why.
bool WriteSelectionStore(const TableData& source, const std::vector<std::size_t>& rows, const std::string& path,
                         const std::string& note, std::string& error);
// Whether WriteSelectionStore can copy from the table: its file is what it
// was read as, apart from changed blocks (no new seal, no renamed field).
bool CanWriteSelection(const TableData& source);

// Makes the table file `from` (a backup) the content of the open table
// `file`, in one SQLite transaction on the table's connection: `from` must be
// a whole table under the open table's password (every block is checked, one
// at a time, before anything is written). On success `table` is what the file
// now holds (unsaved changes give way); on failure the file and `table` are
// as they were.
bool RestoreStore(StoreConnection& connection, const std::string& file, const std::string& from, TableData& table,
                  std::string& error);

}  // namespace platform::tabledata
