#pragma once
// The files a data folder holds beside its books: a note the user keeps in a
// module folder, another program's file, books that the data's own tables do
// not describe. A backup leaves them out and says which; a restore or an
// import replaces the books and leaves these where they are, so that no file
// is lost without a word.
#include <string>
#include <vector>

#include "datamgmt/staged_data_check.h"

namespace datamgmt {

// Whether the file at `relative` below the data folder is one a backup leaves
// out as no part of the books (the voucher window's copies are part of them,
// though not packed; the program's own work files are neither).
bool IsBesideTheBooks(const std::string& relative);

// The lines a backup's or an export's message adds for what it left out
// (`what` is "备份" or "导出"; each place with why, a few of them and how many
// more), or empty for nothing left out.
std::string LeftOutNotice(const std::vector<UndescribedBook>& leftOut, const std::string& what);

// Copies into the unpacked archive `staged`, for each of its top-level names
// `tops`, every file of the data folder `programFolder` beside the books (a
// name the books do not have), at the same place: once the swap puts the
// unpacked archive in place, they are where they were. Books the data's own
// tables do not describe are books all the same: the archive's replace them.
// False with the reason when one cannot be copied (nothing of the data folder
// is touched).
bool CarryFilesBesideTheBooks(const std::string& programFolder, const std::string& staged,
                              const std::vector<std::string>& tops, std::string* error);

}  // namespace datamgmt
