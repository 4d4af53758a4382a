#pragma once
// A small unit for the statements: "pz.edb", "zzk.edb" (the summaries, with
// the fields of the voucher lines they keep), "bb.edb" and "mxbb.edb" under a
// table password; the shipped layouts written into the program folder's
// "grf"; and the literal statement evaluator the fast one is checked against.
#include <string>
#include <vector>

#include "core/unit_books.h"
#include "ledgers/balance_tables.h"
#include "ledgers/posted_lines.h"
#include "platform/grid/grid_model.h"
#include "statements/account_totals.h"
#include "statements/statement_loading.h"
#include "support/test_support.h"
#include "vouchers/voucher_line.h"

namespace statementfixture {

inline constexpr const char* kPassword = "unit-secret";

struct Line {  // one voucher line or summary posting
  int year, month, number;
  std::string account, carrying, detail;
  double debit, credit;
  std::string direction = "真";
};

// Books named "演示单位" over `folder`, which is also their program folder.
core::UnitBooks BooksOver(const std::string& folder, const std::string& password);

class Unit {
 public:
  Unit();
  std::string Path(const std::string& file) const { return folder / file; }
  // The unit's books over the folder (also its program folder), its tables under `password`.
  core::UnitBooks Books(const std::string& password = kPassword) const { return BooksOver(folder.path(), password); }

  void AddLines(const std::string& file, const std::vector<Line>& lines) const;  // "pz.edb" or "zzk.edb"
  void AddBalances(const std::string& file, const std::vector<ledgers::BalanceRow>& rows) const;
  // The shipped layouts, written from resources/statements into "grf".
  void InstallShippedLayouts() const;
  // 数据 of the first statement of that name in "bbzt.edb"; "(no row)" when it has none.
  std::string StatementData(const std::string& name) const;

  testsupport::ScopedProgramFolder folder;
};

// Books over the unit's folder under a password store with a settings
// password, ready for vouchers saved as the voucher window saves them: the
// allocation work folder and the month table of `month` of `year`;
// without summaries ("zzk.edb" removed: a summary makes its own). Failures are
// test failures.
core::UnitBooks VoucherBooks(const Unit& unit, int year, int month);

// An ordinary voucher line of a general account.
vouchers::VoucherLine AccountLine(const std::string& account, std::int64_t debitCents, std::int64_t creditCents,
                                  const std::string& side = "真");

// Saves voucher `number` of that day (lines numbered in order) as "张会计".
void SaveVoucher(const core::UnitBooks& books, int year, int month, int day, int number, vouchers::VoucherLines lines);

// Vouchers `first` to `last` of the month summarised as summary 1 and saved, as 凭证汇总 does.
void SummariseVouchers(const core::UnitBooks& books, int year, int month, int first, int last);

ledgers::BalanceRow Row(int year, int month, const std::string& account, const std::string& detail, double debit,
                        double credit, const std::string& direction = "真");

// The texts of every cell, [row][column].
std::vector<std::vector<std::string>> CellTexts(const platform::grid::GridModel& grid);

// The statement computed step by step as written: every term scans the source
// lines and balance rows anew, the passes run over a table of texts.
std::vector<std::vector<std::string>> LiteralStatement(std::vector<std::vector<std::string>> cells,
                                                       const std::vector<ledgers::PostedLine>& source,
                                                       const std::vector<ledgers::BalanceRow>& accountBalances,
                                                       const std::vector<ledgers::BalanceRow>& detailBalances,
                                                       statements::StatementPeriod period);

// The unit's tables as the literal evaluator reads them.
std::vector<ledgers::PostedLine> ReadLines(const Unit& unit, const std::string& file);
std::vector<ledgers::BalanceRow> ReadBalances(const Unit& unit, const std::string& file);

}  // namespace statementfixture
