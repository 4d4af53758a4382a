#include "payroll/payroll_tables_made_on_demand.h"

#include "core/data_folders.h"
#include "core/unit_books.h"
#include "payroll/payroll_tables.h"

namespace payroll {

core::TablesMadeOnDemand PayrollTablesMadeOnDemand(const std::string& dataFolder,
                                                   const core::ModuleTablePassword& password) {
  const std::string folder = core::DataSubfolder(dataFolder, core::kPayrollFolder);
  const PayrollPlace place{core::UnitBooks(folder, {}, {}, password, dataFolder), folder};
  const PayrollPlace places{{}, core::kPayrollFolder};
  const auto maker = [place](std::string path, const platform::TableDef& def) {
    return [place, path, &def](std::string* error) { return EnsurePayrollTable(place, path, def, error); };
  };
  return {{places.SetsPath(), maker(place.SetsPath(), PayrollSetTableDef())},
          {places.MonthsPath(), maker(place.MonthsPath(), PayrollMonthTableDef())}};
}

}  // namespace payroll
