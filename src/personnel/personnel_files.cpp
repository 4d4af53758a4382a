/*
 * Bundles folder, password and program folder into the one object through which personnel tables
 * are found and opened.
 */
#include "personnel/personnel_files.h"

namespace personnel {

PersonnelFiles PersonnelFilesFor(const std::string& personnelFolder, const core::ModuleTablePassword& password,
                                 const std::string& programFolder) {
  return PersonnelFiles{core::UnitBooks(personnelFolder, "", "", password, programFolder)};
}

}  // namespace personnel
