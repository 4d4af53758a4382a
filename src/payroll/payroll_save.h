#pragma once
// Saving the pay sheet on screen as its month: the `PayrollMonth` record in
// "gzjl.edb" (rewritten or appended) and the set's voucher of the month in the
// unit's "pz.edb" (replaced), both in one transaction: a save that fails
// leaves both tables as they were and says why.
//
//   PayrollSaveRequest r{"2024", 5, 1, &grid, sheetEarningCount, "张会计", 20};
//   PayrollSaveResult done = SavePayrollMonth(place, r);   // show done.messages
#include <string>
#include <vector>

#include "payroll/payroll_tables.h"
#include "platform/grid/grid_control.h"

namespace payroll {

struct PayrollSaveRequest {
  std::string yearText;                               // the year box, as typed
  int month = 0;                                      // the month list's row, 0 none
  int setRow = 0;                                     // the set list's row (= record number), 0 none
  const platform::grid::GridControl* grid = nullptr;  // the sheet
  int sheetEarningCount = 0;                          // the earning items the sheet was laid out with
  std::string operatorName;
  int today = 1;  // day of the month of the day of saving
};

struct PayrollSaveResult {
  bool saved = false;
  bool error = false;                 // the last message takes the error icon
  std::vector<std::string> messages;  // in the order they are shown
  int voucherNumber = 0;
  PayrollMonth month;  // as written
};

// The year of a year box: digits only, 1 to 9999; 0 for anything else.
int PayrollYear(const std::string& yearText);

// The record the sheet is saved as (without touching a table).
PayrollMonth MonthOfSheet(const platform::grid::GridControl& grid, const std::string& set, const std::string& year,
                          int month, int earningCount);

PayrollSaveResult SavePayrollMonth(const PayrollPlace& place, const PayrollSaveRequest& request);

}  // namespace payroll
