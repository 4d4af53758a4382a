/*
 * Describes the payroll tables to code that handles whole data folders: how to create each one
 * when first needed, and which files belong to or are read by payroll. Creation is left to
 * EnsurePayrollTable, and both lists draw on the same table definitions.
 */
#include "payroll/payroll_tables_made_on_demand.h"

#include "core/data_folders.h"
#include "core/unit_books.h"
#include "payroll/commission.h"
#include "payroll/payroll_tables.h"

namespace payroll {

core::TablesMadeOnDemand PayrollTablesMadeOnDemand(const std::string& dataFolder,
                                                   const core::ModuleTablePassword& password) {
  const std::string folder = core::DataSubfolder(dataFolder, core::kPayrollFolder);
  // This place holds the real paths the makers create; the next one, built on the bare folder
  // name, only supplies the relative paths they are listed under.
  const PayrollPlace place{core::UnitBooks(folder, {}, {}, password, dataFolder), folder};
  const PayrollPlace places{{}, core::kPayrollFolder};
  const auto maker = [place](std::string path, const platform::TableDef& def) {
    // Place and path are copied because the maker runs later; `def` may stay a reference, as both
    // definitions are function statics.
    return [place, path, &def](std::string* error) { return EnsurePayrollTable(place, path, def, error); };
  };
  return {{places.SetsPath(), maker(place.SetsPath(), PayrollSetTableDef())},
          {places.MonthsPath(), maker(place.MonthsPath(), PayrollMonthTableDef())}};
}

core::BookFiles PayrollBookFiles() {
  core::BookFiles files{core::BookTable(core::kPayrollFolder, PayrollSetTableDef()),
                        core::BookTable(core::kPayrollFolder, PayrollMonthTableDef())};
  // Runs before the other files are added, so only the two payroll tables get the flag.
  for (core::BookFile& file : files) file.everyDataFolder = true;
  // The bands are read by position and the sales lines by the few fields the
  // fill needs: whatever else they hold is not this module's.
  files.push_back(core::BookOtherFile(core::kCommissionFolder, kCommissionBandsTable, core::BookFileKind::Table));
  files.push_back(core::BookOtherFile(core::kCommissionFolder, kCommissionSettings, core::BookFileKind::Settings));
  files.push_back(core::BookOtherFile(core::kSalesFolder, kSalesLinesSuffix, core::BookFileKind::Table));
  files.back().naming = core::BookNaming::YearLetters;
  return files;
}

}  // namespace payroll
