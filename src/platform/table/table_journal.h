#pragma once
// Replacing several table files as one step, and finishing such a step that a
// crash interrupted.
//
// The new files are first written beside their tables (temporary files on
// disk). Then a journal listing every (temporary file, table file) pair is
// written into every folder that holds one of the tables; the step counts as
// done once all of these journals are on disk. Then the renames happen and the
// journals are removed. A journal's writer keeps it locked, so a journal that
// nobody holds belongs to a process that died:
//  - when all journals of its step are there and whole, the renames are
//    finished (a temporary file that is gone was renamed already);
//  - otherwise the step never counted: its temporary files are removed and the
//    tables keep their old files.
// Either way the journals are removed afterwards.
#include <string>
#include <vector>

#include "platform/table/table_file.h"

namespace platform::tabledata {

// Puts every prepared file in place of its table file, all or none as described
// above. `placed[i]` tells whether file i took its place; on false nothing did,
// unless a rename failed after the step counted as done (then `error` says so and
// the files not placed were removed).
bool ReplaceTogether(std::vector<PreparedTableFile>& files, std::vector<bool>& placed, std::string& error);

// Before the first open of a table (`file`: its path with links resolved):
// finishes or undoes the interrupted steps whose journals lie in its folder,
// and returns the temporary files that killed writes of this table left there,
// to be removed once the table's lock is held. One listing of the folder.
std::vector<std::string> SettleFolderBeforeOpen(const std::string& file);

// The journal files' ending.
inline constexpr const char* kJournalSuffix = ".etj";

}  // namespace platform::tabledata
