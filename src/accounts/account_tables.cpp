#include "account_tables.h"

#include <string>
#include <vector>

#include "core/data_folders.h"

namespace accounts {

namespace {

// The template's demo unit folder, "hsk/1001", or with no unit the units' root "hsk".
platform::TableDef At(const char* unit, platform::TableDef def) {
  def.file = std::string(core::kUnitsFolder) + (*unit ? "/" + std::string(unit) : std::string()) + "/" + def.file;
  return def;
}

}  // namespace

std::string UnitFolderOf(const std::string& programFolder, const std::string& unitCode) {
  return core::DataSubfolder(programFolder, core::kUnitsFolder) + "/" + unitCode;
}

std::vector<platform::TableDef> AccountTemplateTables() {
  return {
      At("1001", AccountTableDef()), At("1001", DetailAccountTableDef()),    At("1001", MultiColumnAccountTableDef()),
      At("1001", VoucherTableDef()), At("1001", AllocationSchemeTableDef()), At("", VoucherTableDef()),
  };
}

}  // namespace accounts
