#pragma once
// The books of a unit below the program folder, for the paths of their tables.
// Data management opens those tables with the plain table password it is
// handed, so these books carry none and open nothing.
#include <string>

#include "accounts/account_tables.h"
#include "core/unit_books.h"

namespace datamgmt {

inline core::UnitBooks UnitBookPaths(const std::string& programFolder, const std::string& unitCode) {
  return core::UnitBooks(accounts::UnitFolderOf(programFolder, unitCode), {}, unitCode, {}, programFolder);
}

}  // namespace datamgmt
