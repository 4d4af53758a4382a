#pragma once
// Reading and writing a whole table file (format described in table_file.cpp).
#include <cstddef>
#include <string>
#include <vector>

#include "platform/fs/file_io.h"
#include "platform/table/table_data.h"

namespace platform::tabledata {

// Reads and checks the whole file before anything is kept: on failure `out` is
// untouched and `error` says why (missing, wrong password, truncated, altered).
// A table opened with a password must be sealed with it: a plain file in its
// place is refused, so that it is never written back without the password.
bool LoadTableFile(const std::string& path, const std::string& password, TableData& out,
                   std::string& error);
// The same for the bytes of a table file (`path` names it in messages).
bool ParseTableBytes(std::string bytes, const std::string& path, const std::string& password, TableData& out,
                     std::string& error);

// A table's new file on disk beside `table.path`, not yet in its place; the new
// file is locked (lockFd) so that the table's lock moves over with the rename.
struct PreparedTableFile {
  PreparedReplacement file;
  int lockFd = -1;
};
bool PrepareTableFile(const TableData& table, PreparedTableFile& out, std::string& error);
// Removes a prepared file that is not going to be used.
void DiscardTableFile(PreparedTableFile& prepared);

// Writes the table to `table.path` by atomic replace, encrypted when it has a
// password. On failure the previous file is left as it was.
bool SaveTableFile(const TableData& table, std::string& error);

// Plain bytes per sealed chunk in files written from now on (0: the default of
// 1 MiB). Tests set a small size to see many chunks in a small table.
void SetSealChunkSize(std::size_t bytes);

}  // namespace platform::tabledata
