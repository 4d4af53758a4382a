#include "account_tables.h"

namespace accounts {

namespace {

platform::TableDef At(const char* folder, platform::TableDef def) {
  def.file = std::string(folder) + "/" + def.file;
  return def;
}

}  // namespace

std::string UnitFolderOf(const std::string& programFolder, const std::string& unitCode) {
  return programFolder + "/hsk/" + unitCode;
}

std::vector<platform::TableDef> AccountTemplateTables() {
  return {
      At("hsk/1001", AccountTableDef()),
      At("hsk/1001", DetailAccountTableDef()),
      At("hsk/1001", MultiColumnAccountTableDef()),
      At("hsk/1001", VoucherTableDef()),
      At("hsk/1001", AllocationSchemeTableDef()),
      At("hsk", VoucherTableDef()),
  };
}

}  // namespace accounts
