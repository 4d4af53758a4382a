#pragma once
// Where the personnel files live and how their tables are opened.
//
//   personnel::PersonnelFiles files = personnel::PersonnelFilesFor(signIn.personnelFolder,
//                                         core::CopyTablePassword(signIn.passwords), programFolder);
//   core::ScopedTable staff = files.books.Open(files.StaffTable());
//
// `books` are the personnel folder's books: its folder is the personnel folder
// ("<program>/rsk"), its password the module copy of the table password, so every
// personnel table is opened and created sealed through them.
#include <string>

#include "core/module_table.h"
#include "core/unit_books.h"

namespace personnel {

struct PersonnelFiles {
  core::UnitBooks books;

  std::string Folder() const { return books.Folder(); }
  std::string StaffTable() const { return books.Path("hmc.edb"); }    // the staff records
  std::string Departments() const { return books.Path("rsbm.edb"); }  // the department tree
  std::string OptionTrees() const { return books.Path("rssz.edb"); }  // the pick lists
  std::string Settings() const { return books.Path("dycc.ini"); }     // designs, layouts, window sizes
  // A file below the program folder ("lsk/lsrssjk.edb").
  std::string ProgramFile(const std::string& relative) const { return books.ProgramFolder() + "/" + relative; }
  std::string RebuildTable() const { return ProgramFile("lsk/lsrssjk.edb"); }
  std::string QueryResults() const { return ProgramFile("lsk/lssj.edb"); }
  std::string DepartmentTransferFile() const { return ProgramFile("lsk/cmfl.dat"); }
};

PersonnelFiles PersonnelFilesFor(const std::string& personnelFolder, const core::ModuleTablePassword& password,
                                 const std::string& programFolder);

}  // namespace personnel
