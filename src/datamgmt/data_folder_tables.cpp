#include "datamgmt/data_folder_tables.h"

#include "accounts/account_tables.h"
#include "core/data_folders.h"
#include "core/unit_tables.h"
#include "ledgers/balance_tables.h"
#include "operators/operator_store.h"
#include "operators/operator_tables.h"
#include "payroll/payroll_tables.h"
#include "personnel/personnel_files.h"

namespace datamgmt {

std::vector<platform::TableDef> TemplateTables() {
  std::vector<platform::TableDef> tables;
  for (const auto& list :
       {operators::OperatorTemplateTables(), accounts::AccountTemplateTables(), ledgers::LedgerTemplateTables()})
    tables.insert(tables.end(), list.begin(), list.end());
  return tables;
}

namespace {

DataFolderTables CollectTables() {
  DataFolderTables tables;
  tables.system = {operators::OperatorTableDef().file, operators::UnitTableDef().file,
                   operators::OperatorGroupTableDef().file};
  // The template's own tables: its demo unit's books and the rest by their path.
  const std::string demoUnit = std::string(core::kUnitsFolder) + "/" + operators::kDemoUnitCode + "/";
  for (const platform::TableDef& def : TemplateTables()) {
    if (def.file.rfind(demoUnit, 0) == 0)
      tables.unitBooks.push_back(def.file.substr(demoUnit.size()));
    else
      tables.folders.push_back(def.file);
  }
  // What the demo books add to the template: the unit's summaries, the payroll folder's tables.
  tables.unitBooks.push_back(core::SummaryTableDef().file);
  const payroll::PayrollPlace payrollTables{{}, core::kPayrollFolder};
  tables.folders.push_back(payrollTables.SetsPath());
  tables.folders.push_back(payrollTables.MonthsPath());
  // What the first run writes beside the template: the personnel folder's tree and staff.
  const personnel::PersonnelFiles personnelTables = personnel::PersonnelFilesFor(core::kPersonnelFolder, {}, {});
  tables.folders.push_back(personnelTables.Departments());
  tables.folders.push_back(personnelTables.StaffTable());
  return tables;
}

}  // namespace

const DataFolderTables& TablesEveryDataFolderHolds() {
  static const DataFolderTables tables = CollectTables();
  return tables;
}

}  // namespace datamgmt
