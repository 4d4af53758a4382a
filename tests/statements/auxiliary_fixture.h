#pragma once
// A small unit for the auxiliary reports: "pz.edb", "bb.edb", "mxbb.edb" and
// "slkm.edb" under a table password, with lines and balance rows added by
// field name.
#include <string>
#include <vector>

#include "core/unit_books.h"
#include "ledgers/balance_tables.h"
#include "support/test_support.h"

namespace auxfixture {

inline constexpr const char* kPassword = "unit-secret";

struct Line {  // one voucher line
  double year, month;
  std::string account, carrying, detail;
  double debit, credit;
  std::string direction;
};

class Unit {
 public:
  Unit();
  core::UnitBooks Books(const std::string& password = kPassword) const;
  void AddLines(const std::vector<Line>& lines) const;
  // Makes "pz.edb" anew as a hostile program might have written it: 年 and 月
  // declared as doubles, so that they hold fractions.
  void DeclareLinePeriodsAsDoubles() const;
  // Rows of "bb.edb" (no detail) or "mxbb.edb".
  void AddBalances(const std::string& file, const std::vector<ledgers::BalanceRow>& rows) const;
  // slkm.edb rows: (总账科目, 明细科目).
  void AddDetailAccounts(const std::vector<std::pair<std::string, std::string>>& rows) const;
  std::string Path(const std::string& file) const { return folder / file; }

  testsupport::ScopedProgramFolder folder;
};

ledgers::BalanceRow Balance(int year, int month, const std::string& account, const std::string& detail, double debit,
                            double credit, const std::string& direction);

}  // namespace auxfixture
