#pragma once
// The table file: a SQLite database (format described in table_store.cpp).
// SQLite keeps each file whole across crashes with its rollback journal; a save
// over several tables attaches their files to one connection and commits once.
#include <memory>
#include <string>
#include <vector>

#include "platform/table/table_data.h"

struct sqlite3;

namespace platform::tabledata {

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

// Writes a whole table into a new file at `path` (replacing it in one rename).
bool WriteNewStore(TableData& table, const std::string& path, const std::string& password, std::string& error);

// Reads a whole table from a file's bytes (a backup to be restored), as OpenStore.
bool ReadStoreBytes(const std::string& bytes, const std::string& path, const std::string& password, TableData& out,
                    std::string& error);

}  // namespace platform::tabledata
