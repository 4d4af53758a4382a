#include "datamgmt/on_demand_tables.h"

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "core/error_out.h"
#include "core/module_table.h"
#include "core/tables_made_on_demand.h"
#include "datamgmt/demo_tables.h"
#include "operators/operator_tables.h"
#include "payroll/payroll_tables_made_on_demand.h"
#include "personnel/personnel_tables_made_on_demand.h"
#include "platform/fs/file_io.h"
#include "platform/text/quoted_name.h"
#include "vouchers/summary_tables.h"

namespace datamgmt {

using core::Fail;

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
                                        vouchers::SummaryTablesMadeOnDemand(dataFolder, password, units)})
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
