#pragma once
// A small unit folder for the ledger computations: "bb.edb", "mxbb.edb" and
// "pz.edb" under a table password, rows added by field name.
#include <string>
#include <utility>
#include <vector>

#include "accounts/account_tables.h"
#include "core/unit_books.h"
#include "ledgers/balance_tables.h"
#include "ledgers/carry_forward.h"
#include "ledgers/posted_lines.h"
#include "platform/table/table.h"
#include "support/test_support.h"

namespace ledgerfixture {

inline constexpr const char* kPassword = "unit-secret";

using Fields = std::vector<std::pair<std::string, platform::FieldValue>>;

struct Line {  // one voucher line
  int year, month, day, number;
  std::string account, carrying, detail;
  double debit, credit;
  std::string direction;
  std::string summary = "";
  int lineNo = 0;  // 行次
};

class Unit {
 public:
  Unit();
  std::string Path(const std::string& file) const { return folder / file; }
  // The unit's books over the folder, its tables under kPassword.
  core::UnitBooks Books() const;

  void AddLines(const std::vector<Line>& lines) const;
  void AddBalances(const std::string& file, const std::vector<ledgers::BalanceRow>& rows) const;
  std::vector<ledgers::BalanceRow> Balances(const std::string& file) const;

  // A multi-column account: its column rows in "dlkm.edb" (created when
  // missing) and, unless `withStructure` is false, its structure and ledger
  // tables with one double field per column.
  void AddMultiColumnAccount(const std::string& account, const std::vector<std::string>& columns,
                             const std::string& direction, bool withStructure = true) const;
  // Rows of the account's ledger table "<account>fzpz.edb": year, month, day,
  // number, 摘要, debit, credit, then the column amounts in field order.
  struct LedgerRow {
    int year, month, day, number;
    std::string summary;
    double debit, credit;
    std::vector<double> columns;
  };
  void AddLedgerRows(const std::string& account, const std::vector<LedgerRow>& rows) const;

  testsupport::ScopedProgramFolder folder;
};

ledgers::BalanceRow Row(int year, int month, const std::string& account, const std::string& detail, double debit,
                        double credit, const std::string& direction, double balance = 0);

// A line as the ledgers read it (day 28, number 7).
ledgers::PostedLine Posted(int year, int month, const std::string& account, const std::string& carrying,
                           const std::string& detail, double debit, double credit, const std::string& summary);

// The literal, step-by-step forms of the consolidation and the carry-forward:
// one group at a time, summed, deleted and purged through the table operations,
// over work tables under `workFolder`. The oracle for the one-pass versions.
void LiteralConsolidate(const std::string& path, const std::string& workFolder, bool byDetail, int year, int month);
void LiteralCarryForward(const Unit& unit, const std::string& workFolder, int year, int month);

}  // namespace ledgerfixture
