#pragma once
// A designed statement on disk: its layout file "grf/<name>.egd" of the
// program folder (one for every unit that lists the name) and its row in the
// unit's "bbzt.edb". The designer window saves, deletes and shows statements
// through these; no widgets here.
#include <string>

#include "core/unit_books.h"
#include "platform/grid/grid_control.h"

namespace statements {

// Where the designer writes the layout of statement `name`.
std::string DesignerGridFile(const std::string& programFolder, const std::string& name);

// Writes the grid as the statement's layout file and its cells (rows "&",
// cells "!", the title row left out) into 数据 of every row of "bbzt.edb"
// named `name`: both or neither. A name that cannot name a file, a layout
// folder that is missing, a file or a table that cannot be written give false
// with the reason in *error, and the old file and the old 数据 stay.
bool SaveDesignedStatement(const platform::grid::GridControl& grid, const core::UnitBooks& books,
                           const std::string& name, std::string* error);

// Removes the statement's rows from "bbzt.edb" (purged), then its layout file,
// unless another unit of the program still lists a statement of that name
// (that unit's statement would lose its layout) or the name cannot name a
// file. False with the reason in *error when the rows stay.
bool DeleteDesignedStatement(const core::UnitBooks& books, const std::string& name, std::string* error);

// Whether a unit other than `books`' own lists statement `name`; a unit whose
// list cannot be read counts as listing it.
bool AnotherUnitListsStatement(const core::UnitBooks& books, const std::string& name);

enum class LayoutShown { Loaded, Missing, Damaged };
// The statement's layout into the grid, as the statement window reads it (the
// program folder's own file, else the one shipped with the program). A missing
// or unreadable file leaves the grid emptied to two rows and two columns
// (*error says why a file could not be read).
LayoutShown LoadDesignedStatement(platform::grid::GridControl& grid, const core::UnitBooks& books,
                                  const std::string& name, std::string* error);

}  // namespace statements
