#pragma once
// The files the books are made of, joined from every module's list
// (core::BookFiles), and the checks that read them: what a backup packs, what
// a restore and an import let into the data folder, and what the start
// removes. An archive is hostile input: an entry of a name the books do not
// have, larger than such a file can be, or a table of another layout under a
// table's name would sit in the data folder (carried by every later backup)
// or break the next save, so it is refused before anything is swapped in.
#include <string>
#include <vector>

#include "core/book_registry.h"
#include "platform/table/table_types.h"
#include "platform/zip/zip_archive.h"

namespace datamgmt {

// Every file of a data folder's books, each module's list joined. A module
// that adds a file adds it to its own list, and the list to this join.
const core::BookFiles& DataFolderBookFiles();

// The fields the program makes the table at `relative` (a path below the data
// folder: "hsk/1001/pz.edb") with, or those it must hold among the ones the
// user designs; empty for a table whose fields are not the program's to say,
// and for a name the books do not have.
std::vector<platform::FieldDef> BookTableLayout(const std::string& relative);

// Whether the file at `relative` (below the data folder) is part of the books:
// what a restore takes in.
bool IsBookFile(const std::string& relative);
// What a backup packs: the files of the books but the voucher window's copies,
// which hold what "pz.edb" holds and are made again whenever they are missing.
bool IsPackedBookFile(const std::string& relative);

// The indexes of the table at `relative` (below the data folder:
// "khk/khsz.edb"), in the order they are made.
std::vector<core::BookFile> IndexesOf(const std::string& relative);

// Whether the file at `path`, which lies at `relative` below a data folder
// (or a copy of one), is one of the books' tables and is read as a table: a
// table the books name, or a marker's name that holds more than the empty
// marker (an earlier data folder's table by that name). A file the books do
// not name is no table of theirs, whatever its ending.
bool HoldsBookTable(const std::string& path, const std::string& relative);

// The first entry of an archive (names below the data folder, as the archive
// gives them) whose name the books do not have or that is larger than a file
// of its kind can be: the refusal naming it, else empty. Top-level names and
// folder entries are the caller's to check.
std::string ArchiveEntryFault(const std::vector<platform::ZipEntrySize>& entries);

// The first table below `folder` (an unpacked archive) whose fields break the
// layout its name requires: the refusal naming it by its path below `folder`,
// else empty.
std::string BookLayoutFault(const std::string& folder, const std::string& password);

// Removes below `folder` (a data folder or an unpacked archive) the copies
// earlier versions kept that nothing reads any more (the year copy of a
// unit's vouchers, "hsk/<code>/dnpzxsk.edb").
void RemoveRetiredBookFiles(const std::string& folder);

}  // namespace datamgmt
