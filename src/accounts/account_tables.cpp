#include "account_tables.h"

#include <string>
#include <utility>
#include <vector>

#include "core/data_folders.h"

namespace accounts {

std::string UnitFolderOf(const std::string& programFolder, const std::string& unitCode) {
  return core::DataSubfolder(programFolder, core::kUnitsFolder) + "/" + unitCode;
}

core::BookFiles AccountBookFiles() {
  core::BookFiles files;
  for (const platform::TableDef* def : {&AccountTableDef(), &DetailAccountTableDef(), &MultiColumnAccountTableDef(),
                                        &VoucherTableDef(), &AllocationSchemeTableDef()})
    files.push_back(core::BookTable(core::kEachUnitFolder, *def));
  files.push_back(core::BookTable(core::kUnitsFolder, VoucherTableDef()));
  for (core::BookFile& file : files) file.everyDataFolder = file.inTemplate = true;
  // A multi-column account's allocation ledger and its structure open with
  // the same fixed fields; a double field per column follows.
  for (const char* suffix : {core::kAllocationLedgerSuffix, core::kAllocationStructureSuffix}) {
    core::BookFile ledger =
        core::BookTable(core::kEachUnitFolder, {suffix, MultiColumnLedgerFixedFields()}, core::BookLayout::Holds);
    ledger.naming = core::BookNaming::AnyAccount;
    files.push_back(std::move(ledger));
  }
  return files;
}

}  // namespace accounts
