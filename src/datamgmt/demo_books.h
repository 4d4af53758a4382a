#pragma once
// The demo unit's books as the template set ships them: last December's
// balances, a month of vouchers with their summary, and a payroll set with its
// pay sheet of that month (which posts its own voucher), and three financial
// documents of the month with their vouchers. The template is made
// with a fixed period; after it is copied, ShiftDemoDataDates moves all of it
// into the current one, so the ledgers, statements and payroll show figures
// for today.
#include <string>

#include "core/unit_books.h"

namespace datamgmt {

// The period the template's demo books are written for.
inline constexpr int kDemoBooksYear = 2010;
inline constexpr int kDemoBooksMonth = 1;
// The payroll set of the demo books.
inline constexpr const char* kDemoPayrollSet = "管理人员";
// Its staff, who also sign the demo documents.
inline constexpr const char* kDemoStaff = "张明!李华!王芳!赵强!刘洋";

// Writes the demo books into `unit` (whose program folder holds "gzk") for the
// month `year`/`month`, balances for December of the year before. Every part
// is one save of the module that owns its tables; false with the reason in
// *error at the first that fails.
bool WriteDemoBooks(const core::UnitBooks& unit, int year, int month, std::string* error = nullptr);

}  // namespace datamgmt
