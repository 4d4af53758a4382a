#include "datamgmt/on_demand_tables.h"

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "core/data_folders.h"
#include "core/error_out.h"
#include "core/module_table.h"
#include "core/tables_made_on_demand.h"
#include "core/unit_tables.h"
#include "datamgmt/demo_tables.h"
#include "operators/operator_tables.h"
#include "payroll/payroll_tables_made_on_demand.h"
#include "personnel/personnel_tables_made_on_demand.h"
#include "platform/fs/file_io.h"
#include "platform/table/table.h"
#include "platform/text/quoted_name.h"
#include "vouchers/summary_tables.h"

namespace datamgmt {

using core::Fail;

namespace {

// The counterparty details every unit carries from the template on: no module
// writes them, so a unit folder without them (made by hand, or before they
// were carried) gets them empty.
core::TablesMadeOnDemand CounterpartyTables(const std::string& dataFolder, const core::ModuleTablePassword& password,
                                            const std::vector<std::string>& units) {
  core::TablesMadeOnDemand tables;
  for (const std::string& code : units) {
    const std::string place =
        std::string(core::kUnitsFolder) + "/" + code + "/" + core::CounterpartyInfoTableDef().file;
    tables.push_back({place, [path = dataFolder + "/" + place, place, password](std::string* error) {
                        if (core::CreateModuleTable(path, core::CounterpartyInfoTableDef().fields, password))
                          return true;
                        return Fail(error, platform::QuotedName(place) + "不能建立：" + platform::TableLastReason());
                      }});
  }
  return tables;
}

}  // namespace

bool MakeTablesMadeOnDemand(const std::string& dataFolder, const RestoreLayout& layout, UnmadeTable unmade,
                            std::string* error) {
  std::vector<std::string> units;
  if (const std::string why = UnitsListedIn(operators::UnitTablePath(dataFolder), layout.tablePassword, &units);
      !why.empty())
    return Fail(error,
                platform::QuotedName(std::string(operators::kDataStem) + "/" + operators::UnitTableDef().file) + why);
  const core::ModuleTablePassword password = SealedTablePassword(layout.tablePassword);
  // Each module that makes tables on first use says which, with its maker.
  core::TablesMadeOnDemand made = personnel::PersonnelTablesMadeOnDemand(dataFolder, password);
  for (core::TablesMadeOnDemand more : {payroll::PayrollTablesMadeOnDemand(dataFolder, password),
                                        vouchers::SummaryTablesMadeOnDemand(dataFolder, password, units),
                                        CounterpartyTables(dataFolder, password, units)})
    made.insert(made.end(), std::make_move_iterator(more.begin()), std::make_move_iterator(more.end()));
  // In the order the check asks: a unit's voucher lines come before the
  // summaries made from their layout.
  for (const std::string& table : TablesAskedFor(layout, units)) {
    if (platform::FileExists(dataFolder + "/" + table)) continue;
    const auto maker =
        std::find_if(made.begin(), made.end(), [&](const core::TableMadeOnDemand& t) { return t.place == table; });
    if (maker != made.end()) {
      if (!maker->make(error)) return false;
    } else if (unmade == UnmadeTable::Refuse) {
      return Fail(error, "数据中没有" + platform::QuotedName(table) + "，备份将不能恢复");
    }
  }
  return true;
}

}  // namespace datamgmt
