#pragma once
// Moves the demo unit's data (unit "1001") into the current period after the
// template set has been copied over the program folder: the opening balances
// to December of last year, the vouchers, postings and the 管理费用 allocation
// lines to today, the first payroll month to this year and month, and the
// demo documents to today as the documents table of this year (replacing the
// one there, as the unit's vouchers they were posted to are replaced: callers
// keep their copy of the data folders first).
#include <string>

#include "platform/text/date_time.h"

namespace datamgmt {

// Each table is shifted on its own; a missing table, or one that cannot be
// opened, is passed over. Gives the tables that were present and could not be
// shifted, named by their place in the program folder, "" when none.
std::string ShiftDemoDataDates(const std::string& programFolder, const std::string& tablePassword,
                               const platform::DateTime& now);

// What the user is told when the shift gave `failed` tables.
std::string DateShiftFailureMessage(const std::string& failed);

}  // namespace datamgmt
