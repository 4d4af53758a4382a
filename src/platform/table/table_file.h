#pragma once
// Reading and writing a whole table file (format described in table_file.cpp).
#include <cstddef>
#include <string>
#include <vector>

#include "platform/table/table_data.h"

namespace platform::tabledata {

// Reads and checks the whole file before anything is kept: on failure `out` is
// untouched and `error` says why (missing, wrong password, truncated, altered).
bool LoadTableFile(const std::string& path, const std::string& password, TableData& out,
                   std::string& error);

// Writes the table to `table.path` by atomic replace, encrypted when it has a
// password. On failure the previous file is left as it was.
bool SaveTableFile(const TableData& table, std::string& error);
// The same for a table that is being dropped: its rows are moved into the file
// image instead of copied, and the table is left empty.
bool SaveTableFileReleasing(TableData& table, std::string& error);

// Plain bytes per sealed chunk in files written from now on (0: the default of
// 1 MiB). Tests set a small size to see many chunks in a small table.
void SetSealChunkSize(std::size_t bytes);

}  // namespace platform::tabledata
