// The ledgers, the carry-forward and the openings over books of which one
// table has a damaged block: each refuses naming that table, and the
// carry-forward changes no stored byte. With the tables whole they give the
// figures of the books.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "accounts/account_tables.h"
#include "ledger_fixture.h"
#include "ledgers/carry_forward.h"
#include "ledgers/general_ledger_window.h"
#include "ledgers/multi_column_ledger.h"
#include "ledgers/opening_store.h"
#include "ledgers/three_column_ledger_window.h"
#include "platform/table/table.h"
#include "support/stored_files.h"
#include "support/table_damage.h"

namespace damagedbooks {

using ledgerfixture::Row;
using ledgerfixture::Unit;

constexpr int kYear = 2024;
constexpr int kRecords = 300;  // more than a block, so that the last one can be damaged

// A unit whose every table the ledgers read holds more than one block:
// 300 lines of 1.00 to 库存现金 and as many of 2.00 to 管理费用's column 工资 in
// May, last year's closing rows of 300 accounts (库存现金 among them at
// 10.00) and of as many detail accounts, the voucher summaries a copy of the
// lines, 管理费用's allocation ledger and a chart of 库存现金 alone.
struct Books {
  Unit unit;

  Books() {
    std::vector<ledgerfixture::Line> lines;
    for (int i = 0; i < kRecords; ++i) {
      lines.push_back({kYear, 5, 10, i + 1, "库存现金", "库存现金", "", 1, 0, "真", "收款"});
      lines.push_back({kYear, 5, 10, i + 1, "", "管理费用", "工资", 2, 0, "真", "工资"});
    }
    unit.AddLines(lines);
    std::vector<ledgers::BalanceRow> accounts{Row(kYear - 1, 12, "库存现金", "", 10, 0, "真", 10)};
    std::vector<ledgers::BalanceRow> details{Row(kYear - 1, 12, "应收账款", "甲", 4, 0, "真", 4)};
    for (int i = 0; i < kRecords; ++i) {
      accounts.push_back(Row(kYear - 1, 12, "科目" + std::to_string(i), "", 1, 0, "真", 1));
      details.push_back(Row(kYear - 1, 12, "应收账款", "客户" + std::to_string(i), 1, 0, "真", 1));
    }
    unit.AddBalances("bb.edb", accounts);
    unit.AddBalances("mxbb.edb", details);
    unit.AddMultiColumnAccount("管理费用", {"工资"}, "真");
    platform::TableCreate(unit.Path("zzkm.edb"), accounts::AccountTableDef().fields, ledgerfixture::kPassword);
    const platform::TableHandle chart = platform::TableOpen(unit.Path("zzkm.edb"), ledgerfixture::kPassword);
    platform::TableAppendBlank(chart);
    platform::TableSetFields(chart, {{"总账科目", platform::Value("库存现金")}, {"方向", platform::Value("真")}});
    platform::TableClose(chart);
    std::vector<Unit::LedgerRow> ledgerRows;
    for (int i = 0; i < kRecords; ++i) ledgerRows.push_back({kYear, 5, 10, i + 1, "分配", 2, 0, {2}});
    unit.AddLedgerRows("管理费用", ledgerRows);
    platform::TableCloseAll();
    std::filesystem::copy_file(unit.Path("pz.edb"), unit.Path("zzk.edb"));
  }
};

const ledgers::LedgerPeriod kYearRound = *ledgers::LedgerPeriod::Of(kYear, 1, 12);

// What a reader or writer gives: its figure, or its refusal.
struct Outcome {
  bool refused = false;
  std::string text;  // the refusal, or the figure as text
};

Outcome Refused(const std::string& why) { return {true, why}; }
Outcome Figure(core::Money amount) { return {false, amount.ToText()}; }

core::Money LastBalance(const std::optional<ledgers::LedgerView>& view) {
  return view && !view->rows.empty() ? view->rows.back().balance : core::Money();
}

Outcome CarryForward(const core::UnitBooks& books) {
  const ledgers::CarryForwardResult result = ledgers::CarryForwardBalances(books, kYear, 5);
  if (!result.ok) return Refused(result.message);
  const core::Reading<std::vector<ledgers::BalanceRow>> rows = ledgers::ReadBalanceRows(books, books.AccountBalances());
  if (!rows) return Refused(rows.Refusal());
  for (const ledgers::BalanceRow& row : *rows)
    if (row.year == kYear && row.month == 5 && row.account == "库存现金") return Figure(row.balance);
  return Refused("no row written");
}

Outcome ThreeColumnLedger(const core::UnitBooks& books, const std::string& detail) {
  std::string error;
  const std::optional<ledgers::LedgerView> view = ledgers::ReadThreeColumnLedger(
      books, {kYearRound, detail.empty() ? "库存现金" : "应收账款", detail, "真"}, &error);
  if (!view) return Refused(error);
  return Figure(LastBalance(view));
}

Outcome GeneralLedger(const core::UnitBooks& books) {
  std::string error;
  const std::optional<ledgers::LedgerView> view =
      ledgers::ReadGeneralLedger(books, {kYearRound, "库存现金", "", "真"}, &error);
  if (!view) return Refused(error);
  return Figure(LastBalance(view));
}

Outcome MultiColumnLedger(const core::UnitBooks& books) {
  const ledgers::MultiColumnLedger ledger = ledgers::LoadMultiColumnLedger({kYearRound, "管理费用", "", "真"}, books);
  if (!ledger.message.empty()) return Refused(ledger.message);
  core::Money total;
  for (const ledgers::MultiColumnRow& row : ledger.rows) total += row.debit;
  return Figure(total);
}

Outcome ClosingOpenings(const core::UnitBooks& books) {
  const ledgers::GeneralOpenings grid =
      ledgers::OpenGeneralOpenings(books, {ledgers::OpeningKind::LastYearClosing, kYear - 1, 12});
  if (!grid.error.empty()) return Refused(grid.error);
  return Figure(grid.assetTotals.debit);
}

struct Case {
  const char* what;
  std::function<Outcome(const core::UnitBooks&)> run;
  const char* whole;                 // the figure over whole tables
  std::vector<const char*> damaged;  // each refused naming it
  bool writes = false;
};

const Case kCases[] = {
    {"年末结转", CarryForward, "310", {"pz.edb", "bb.edb", "mxbb.edb"}, true},
    {"三栏明细账 of an account",
     [](const core::UnitBooks& b) { return ThreeColumnLedger(b, ""); },
     "310",
     {"pz.edb", "bb.edb"}},
    {"三栏明细账 of a detail account",
     [](const core::UnitBooks& b) { return ThreeColumnLedger(b, "甲"); },
     "4",
     {"pz.edb", "mxbb.edb"}},
    {"总分类账", GeneralLedger, "310", {"zzk.edb", "bb.edb"}},
    {"多栏科目账簿", MultiColumnLedger, "1200", {"pz.edb", "管理费用fzpz.edb"}},
    {"上年初始化", ClosingOpenings, "10", {"bb.edb"}},
};

TEST(DamagedBooks, WithEveryTableWholeEachGivesTheFiguresOfTheBooks) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    Books books;
    const Outcome outcome = c.run(books.unit.Books());
    EXPECT_FALSE(outcome.refused) << outcome.text;
    EXPECT_EQ(outcome.text, c.whole);
  }
}

TEST(DamagedBooks, EachRefusesNamingTheDamagedTableAndWritesNothing) {
  for (const Case& c : kCases) {
    for (const char* table : c.damaged) {
      SCOPED_TRACE(std::string(c.what) + " over a damaged " + table);
      Books books;
      testsupport::DamageRecordBlocks(books.unit.Path(table));
      const std::map<std::string, std::string> before = testsupport::StoredFiles(books.unit.folder.path());
      const Outcome outcome = c.run(books.unit.Books());
      platform::TableCloseAll();
      EXPECT_TRUE(outcome.refused) << "gave " << outcome.text;
      EXPECT_NE(outcome.text.find(table), std::string::npos) << outcome.text;
      if (c.writes) {
        EXPECT_TRUE(testsupport::StoredFiles(books.unit.folder.path()) == before) << "a stored byte changed";
      }
    }
  }
}

}  // namespace damagedbooks
