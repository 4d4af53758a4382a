#include "datamgmt/on_demand_tables.h"

#include <functional>
#include <vector>

#include "core/error_out.h"
#include "core/unit_books.h"
#include "datamgmt/demo_tables.h"
#include "operators/operator_tables.h"
#include "payroll/payroll_tables.h"
#include "personnel/department_tree.h"
#include "personnel/personnel_files.h"
#include "personnel/staff_table.h"
#include "platform/fs/file_io.h"
#include "platform/table/table.h"
#include "platform/text/quoted_name.h"
#include "vouchers/summary_tables.h"

namespace datamgmt {

namespace {

using core::Fail;

// Makes one table; false with the reason.
using TableMaker = std::function<bool(std::string*)>;

// The module's own maker of `table` (a path below `dataFolder`), or none when
// no module makes that table on demand.
TableMaker MakerOf(const std::string& dataFolder, const std::string& table, const core::ModuleTablePassword& password) {
  const std::string path = dataFolder + "/" + table;
  const personnel::PersonnelFiles personnel = personnel::PersonnelFilesFor(dataFolder + "/rsk", password, dataFolder);
  if (path == personnel.StaffTable())
    return [personnel](std::string* error) { return personnel::EnsureStaffTable(personnel, error); };
  if (path == personnel.Departments())
    return [personnel](std::string* error) { return personnel::EnsureDepartmentTable(personnel, error); };

  const payroll::PayrollPlace payroll{core::UnitBooks(dataFolder + "/gzk", {}, {}, password, dataFolder),
                                      dataFolder + "/gzk"};
  const platform::TableDef* payrollDef = path == payroll.SetsPath()     ? &payroll::PayrollSetTableDef()
                                         : path == payroll.MonthsPath() ? &payroll::PayrollMonthTableDef()
                                                                        : nullptr;
  if (payrollDef)
    return [payroll, path, payrollDef](std::string* error) {
      return payroll::EnsurePayrollTable(payroll, path, *payrollDef, error);
    };

  // A unit's stored summaries, made beside its voucher lines: "hsk/<unit>/zzk.edb".
  const std::string unitFolder = platform::FolderOfPath(path);
  if (platform::FolderOfPath(unitFolder) == dataFolder + "/hsk") {
    const std::string code = unitFolder.substr(unitFolder.rfind('/') + 1);
    const core::UnitBooks books(unitFolder, {}, code, password, dataFolder);
    if (path == books.Summaries())
      return [books, table](std::string* error) {
        return vouchers::EnsurePostingTable(books) ||
               Fail(error, platform::QuotedName(table) + "不能建立：" + platform::TableLastReason());
      };
  }
  return {};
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
  // In the order the check asks: a unit's voucher lines come before the
  // summaries made from their layout.
  for (const std::string& table : TablesAskedFor(layout, units)) {
    if (platform::FileExists(dataFolder + "/" + table)) continue;
    if (const TableMaker make = MakerOf(dataFolder, table, password)) {
      if (!make(error)) return false;
    } else if (unmade == UnmadeTable::Refuse) {
      return Fail(error, "数据中没有" + platform::QuotedName(table) + "，备份将不能恢复");
    }
  }
  return true;
}

}  // namespace datamgmt
