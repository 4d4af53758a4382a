/*
 * Builds a unit's folder path by joining its code to the units folder below the program folder.
 */
#include "account_tables.h"

#include <string>
#include <vector>

#include "core/data_folders.h"

namespace accounts {

std::string UnitFolderOf(const std::string& programFolder, const std::string& unitCode) {
  return core::DataSubfolder(programFolder, core::kUnitsFolder) + "/" + unitCode;
}

}  // namespace accounts
