#pragma once
// The files the books are made of, by name, size and layout: what a restore or
// an import lets into the data folder. An archive is hostile input: an entry
// of a name the books do not have, larger than such a file can be, or a table
// of another layout under a table's name would sit in the data folder (carried
// by every later backup) or break the next save, so it is refused before
// anything is swapped in.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/table/table_types.h"
#include "platform/zip/zip_archive.h"

namespace datamgmt {

// The largest a table of the books is taken to be (a year of a million voucher
// lines takes a few hundred MiB), and the largest settings or list file.
inline constexpr std::uint64_t kMostBookTableBytes = std::uint64_t{2} << 30;
inline constexpr std::uint64_t kMostBookFileBytes = std::uint64_t{16} << 20;

// The layout the program makes the table at `relative` (a path below the data
// folder: "hsk/1001/pz.edb") with, when it has one it always makes the same:
// empty otherwise (a table whose fields the user designs, or one it only
// names).
std::vector<platform::FieldDef> BookTableLayout(const std::string& relative);

// The first entry of an archive (names below the data folder, as the archive
// gives them) whose name the books do not have or that is larger than such a
// file can be: the refusal naming it, else empty.
std::string ArchiveEntryFault(const std::vector<platform::ZipEntrySize>& entries);

// The first table below `folder` (an unpacked archive) whose fields, their
// kinds and order differ from the layout its name requires (BookTableLayout):
// the refusal naming it by its path below `folder`, else empty.
std::string BookLayoutFault(const std::string& folder, const std::string& password);

// Removes below `folder` (a data folder or an unpacked archive) the copies of
// a year's vouchers that earlier versions of the voucher window kept in each
// unit folder ("hsk/<code>/dnpzxsk.edb"): nothing reads them any more.
void RemoveUnkeptVoucherCopies(const std::string& folder);

}  // namespace datamgmt
