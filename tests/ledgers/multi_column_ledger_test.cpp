// The multi-column ledger: rows from the account's ledger table and its column
// voucher lines, signed column amounts, carried totals and the messages; the
// ledger as printed with its running balance, month and cumulative lines.
#include "ledgers/multi_column_ledger.h"

#include <gtest/gtest.h>

#include "ledger_fixture.h"

namespace {

using core::Money;
using ledgers::PostedLine;

// The order counts: expected column amounts in these tests are positional, so {0, -100, 0} means
// 折旧 alone. A voucher line finds its column by comparing its detail account with these names.
const std::vector<std::string> kColumns{"工资", "折旧", "水电"};

// The detail names the column to fill and the carrying account decides which ledger the line
// belongs to. The summary is made from the month, as in "摘要3", so a test can tell from the printed
// text which line a row came from.
PostedLine ColumnLine(int year, int month, const std::string& detail, double debit, double credit,
                      const std::string& carrying = "管理费用") {
  return ledgerfixture::Posted(year, month, "", carrying, detail, debit, credit, "摘要" + std::to_string(month));
}

// Stands for a row of the account's own ledger table, whose column amounts are given directly
// instead of being worked out from a detail account. Nothing here checks that they add up to the
// debit. The summary "分配" sets these rows apart from voucher lines.
ledgers::LedgerTableRow Allocated(int year, int month, double debit, std::vector<double> columns) {
  ledgers::LedgerTableRow r;
  r.year = year;
  r.row.month = month;
  r.row.monthText = std::to_string(month);
  r.row.summary = "分配";
  r.row.debit = Money::FromDouble(debit);
  for (double c : columns) r.row.columns.push_back(Money::FromDouble(c));
  return r;
}

// Vector equality also compares lengths, so expectations must spell out a zero for each unused
// column.
std::vector<Money> Yuan(std::vector<double> values) {
  std::vector<Money> out;
  for (double v : values) out.push_back(Money::FromDouble(v));
  return out;
}

// A column amount is debit less credit for direction "真" and credit less debit for "假". A credit
// of 100 on 折旧 is therefore -100 on the first and 100 on the second.
TEST(MultiColumnLedger, ColumnAmountsAreSignedByTheAccountsSide) {
  struct Case {
    const char* name;
    PostedLine line;
    std::string direction;
    std::vector<double> columns;
  };
  // The last two cases still produce a row; only its columns stay zero. With 差旅 the debit of 5
  // appears in no column, so the columns of a row need not add up to its debit.
  const std::vector<Case> cases{
      {"credit on a debit-side account", ColumnLine(2026, 2, "折旧", 0, 100), "真", {0, -100, 0}},
      {"credit on a credit-side account", ColumnLine(2026, 2, "折旧", 0, 100), "假", {0, 100, 0}},
      {"debit on a debit-side account", ColumnLine(2026, 2, "水电", 25.5, 0), "真", {0, 0, 25.5}},
      {"debit on a credit-side account", ColumnLine(2026, 2, "水电", 25.5, 0), "假", {0, 0, -25.5}},
      {"both amounts: no column", ColumnLine(2026, 2, "工资", 5, 5), "真", {0, 0, 0}},
      {"not a column of the account: no column", ColumnLine(2026, 2, "差旅", 5, 0), "真", {0, 0, 0}},
  };
  for (const Case& c : cases) {
    const ledgers::MultiColumnLedger ledger = ledgers::BuildMultiColumnLedger(
        {*ledgers::LedgerPeriod::Of(2026, 2, 2), "管理费用", "", c.direction}, kColumns, {}, {c.line});
    ASSERT_EQ(ledger.rows.size(), 1u) << c.name;
    EXPECT_EQ(ledger.rows[0].columns, Yuan(c.columns)) << c.name;
    // The direction signs the columns only; the row keeps the debit exactly as it was posted.
    EXPECT_EQ(ledger.rows[0].debit, c.line.debit) << c.name;
  }
}

// The period is February to April 2026, so January is the only month to carry. February's line
// falls inside the period and must be listed, not carried.
TEST(MultiColumnLedger, MergesSortsByMonthAndCarriesTheSameYearsEarlierMonths) {
  // Deliberately out of order, with a row of the previous year whose 1000 must reach neither the
  // rows nor the carried line.
  const std::vector<ledgers::LedgerTableRow> ledgerRows{
      Allocated(2026, 3, 90, {30, 60, 0}), Allocated(2026, 1, 40, {40, 0, 0}), Allocated(2025, 12, 1000, {1000, 0, 0})};
  // The last three lines must drop out: no detail account, another carrying account, another year.
  // An empty detail removes the line altogether, unlike an unknown one such as 差旅, which keeps its
  // row. Each would otherwise show up as one more "3摘要3" in the order below.
  const std::vector<PostedLine> lines{ColumnLine(2026, 2, "水电", 8, 0),
                                      ColumnLine(2026, 4, "工资", 0, 3),
                                      ColumnLine(2026, 3, "工资", 5, 0),
                                      ColumnLine(2026, 3, "", 700, 0),
                                      ColumnLine(2026, 3, "工资", 600, 0, "销售费用"),
                                      ColumnLine(2025, 3, "工资", 500, 0)};
  const ledgers::MultiColumnLedger ledger = ledgers::BuildMultiColumnLedger(
      {*ledgers::LedgerPeriod::Of(2026, 2, 4), "管理费用", "", "真"}, kColumns, ledgerRows, lines);
  EXPECT_TRUE(ledger.message.empty());
  EXPECT_EQ(ledger.carriedLabel, "上月结转");
  // January's 40 alone. Carrying across the year end would add 1000 and 500 from 2025 and give
  // 1540.
  EXPECT_EQ(ledger.carried.debit, Money::Yuan(40));
  EXPECT_EQ(ledger.carried.balance, Money::Yuan(40));
  EXPECT_EQ(ledger.carriedColumns, Yuan({40, 0, 0}));
  std::vector<std::string> order;
  for (const auto& row : ledger.rows) order.push_back(row.monthText + row.summary);
  // by month; within a month the ledger table's rows before the voucher lines
  EXPECT_EQ(order, (std::vector<std::string>{"2摘要2", "3分配", "3摘要3", "4摘要4"}));
}

// Starting in January leaves no earlier month of the same year, so the label changes and the
// carried amounts are zero; the 10 posted in January belongs to the period itself.
TEST(MultiColumnLedger, StartMonthLabelsAndEmptyPeriods) {
  const std::vector<PostedLine> lines{ColumnLine(2026, 1, "工资", 10, 0)};
  const ledgers::MultiColumnLedger first = ledgers::BuildMultiColumnLedger(
      {*ledgers::LedgerPeriod::Of(2026, 1, 1), "管理费用", "", "真"}, kColumns, {}, lines);
  EXPECT_EQ(first.carriedLabel, "上年结转");
  EXPECT_EQ(first.carried.debit, Money());
  // Nothing carried still means one zero per column, not an empty vector.
  EXPECT_EQ(first.carriedColumns, Yuan({0, 0, 0}));
  // "01" is the year's first month as "1" is: its carried line is last year's.
  EXPECT_EQ(ledgers::BuildMultiColumnLedger({*ledgers::LedgerPeriod::Read("2026", "01", "1"), "管理费用", "", "真"},
                                            kColumns, {}, lines)
                .carriedLabel,
            "上年结转");
  // The start month lies after the end month, so no row can match and the builder answers with a
  // message, although January has a line.
  EXPECT_EQ(ledgers::BuildMultiColumnLedger({*ledgers::LedgerPeriod::Of(2026, 2, 1), "管理费用", "", "真"}, kColumns,
                                            {}, lines)
                .message,
            "没有记录");
}

// The order of the steps matters: 管理费用 is loaded first while it has no tables, and only later
// given its structure in the same unit.
TEST(MultiColumnLedger, LoadingRefusesMissingStructureAndTooManyColumns) {
  ledgerfixture::Unit unit;
  const auto load = [&](const std::string& account) {
    return ledgers::LoadMultiColumnLedger({*ledgers::LedgerPeriod::Of(2026, 1, 12), account, "", "真"}, unit.Books());
  };
  EXPECT_EQ(load("管理费用").message, "未创建本科目多栏结构，请从科目设置中创建");

  // Creates both tables of an account, empty. The numbered columns follow the fixed fields, and
  // only they count as ledger columns: twelve of them give twelve column names below.
  const auto create = [&](const std::string& account, int columnCount) {
    std::vector<platform::FieldDef> fields = accounts::MultiColumnLedgerFixedFields();
    for (int i = 1; i <= columnCount; ++i) fields.push_back({"栏" + std::to_string(i), platform::FieldType::Double});
    for (const char* suffix : {"fzpzmb.edb", "fzpz.edb"})
      platform::TableCreate(unit.Path(account + suffix), fields, ledgerfixture::kPassword);
  };
  // Thirteen is the smallest number refused; the twelve used further down is the largest accepted.
  create("制造费用", 13);
  EXPECT_EQ(load("制造费用").message, "本科目多栏结构超过12栏，多栏账最多显示12栏");

  create("管理费用", 12);
  // Aims at the last slot: 栏12 is index 11, and a credit of 9 on a debit-side account becomes -9
  // there.
  unit.AddLines({{2026, 5, 1, 1, "", "管理费用", "栏12", 0, 9, "真"}});
  const ledgers::MultiColumnLedger ledger = load("管理费用");
  ASSERT_EQ(ledger.rows.size(), 1u) << ledger.message;
  ASSERT_EQ(ledger.columnNames.size(), 12u);
  EXPECT_EQ(ledger.rows[0].columns[11], Money::Yuan(-9));
}

// The ledger as printed, one text per row: kind, 摘要, debit, credit, balance
// and the column amounts.
std::vector<std::string> Printed(const std::vector<ledgers::MultiColumnViewRow>& view) {
  std::vector<std::string> out;
  for (const auto& row : view) {
    // Indexed by the numeric value of the row kind, so these texts must stay in the order of that
    // enumeration. A kind added or moved there needs the same change here.
    static const char* const kinds[] = {"carried", "line", "month", "cumulative"};
    std::string text = std::string(kinds[static_cast<int>(row.kind)]) + " " + row.month + " " + row.summary + " " +
                       row.debit.ToText() + "/" + row.credit.ToText() + " = " + row.balance.ToText() + " |";
    for (const Money& c : row.columns) text += " " + c.ToText();
    out.push_back(text);
  }
  return out;
}

// For "真" the balance runs 500 + 100 = 600, less 20 = 580, plus 30 = 610. The cumulative debit is
// 100 + 30 = 130: February's 500 counts in the balance but not in the cumulative amounts.
TEST(MultiColumnLedgerView, RunningBalanceFromTheCarriedBalanceAndCumulativeOfTheMonthsShown) {
  // February carries 500 debit (工资 300, 折旧 200); March has two rows, April one.
  const std::vector<ledgers::LedgerTableRow> ledgerRows{
      Allocated(2026, 2, 500, {300, 200, 0}), Allocated(2026, 3, 100, {60, 40, 0}), Allocated(2026, 4, 30, {0, 0, 30})};
  const std::vector<PostedLine> lines{ColumnLine(2026, 3, "水电", 0, 20)};
  struct Case {
    std::string direction;
    std::vector<std::string> printed;
  };
  // Changing the direction turns round the voucher line's 水电 amount but leaves the table rows'
  // columns as stored. The cumulative 水电 is thus -20 + 30 = 10 for "真" and 20 + 30 = 50 for "假".
  const std::vector<Case> cases{
      {"真",
       {"carried  上月结转 500/0 = 500 | 300 200 0", "line 3 分配 100/0 = 600 | 60 40 0",
        "line 3 摘要3 0/20 = 580 | 0 0 -20", "month  本月合计 100/20 = 580 | 60 40 -20",
        "cumulative  累    计 100/20 = 580 | 60 40 -20", "line 4 分配 30/0 = 610 | 0 0 30",
        "month  本月合计 30/0 = 610 | 0 0 30", "cumulative  累    计 130/20 = 610 | 60 40 10"}},
      // The same rows on a credit-side account: debits lower the balance, the
      // column credit counts positive.
      {"假",
       {"carried  上月结转 500/0 = -500 | 300 200 0", "line 3 分配 100/0 = -600 | 60 40 0",
        "line 3 摘要3 0/20 = -580 | 0 0 20", "month  本月合计 100/20 = -580 | 60 40 20",
        "cumulative  累    计 100/20 = -580 | 60 40 20", "line 4 分配 30/0 = -610 | 0 0 30",
        "month  本月合计 30/0 = -610 | 0 0 30", "cumulative  累    计 130/20 = -610 | 60 40 50"}},
  };
  for (const Case& c : cases) {
    const ledgers::MultiColumnLedger ledger = ledgers::BuildMultiColumnLedger(
        {*ledgers::LedgerPeriod::Of(2026, 3, 4), "管理费用", "", c.direction}, kColumns, ledgerRows, lines);
    // The view takes the direction again for its running balance, so it must be given the one the
    // ledger was built with.
    EXPECT_EQ(Printed(ledgers::MultiColumnLedgerView(ledger, c.direction)), c.printed) << c.direction;
  }
}

// A carried line is printed even when it is all zeros, and December's 900 does not enter it.
TEST(MultiColumnLedgerView, StartingInJanuaryCarriesZerosAndAMessageShowsNothing) {
  const std::vector<ledgers::LedgerTableRow> ledgerRows{Allocated(2026, 1, 100, {100, 0, 0}),
                                                        Allocated(2025, 12, 900, {900, 0, 0})};
  const ledgers::MultiColumnLedger january = ledgers::BuildMultiColumnLedger(
      {*ledgers::LedgerPeriod::Of(2026, 1, 1), "管理费用", "", "真"}, kColumns, ledgerRows, {});
  EXPECT_EQ(Printed(ledgers::MultiColumnLedgerView(january, "真")),
            (std::vector<std::string>{"carried  上年结转 0/0 = 0 | 0 0 0", "line 1 分配 100/0 = 100 | 100 0 0",
                                      "month  本月合计 100/0 = 100 | 100 0 0",
                                      "cumulative  累    计 100/0 = 100 | 100 0 0"}));
  // January's 100 could be carried into February, but with no row in the period itself the result
  // is only the message, and the view then has no carried line either.
  const ledgers::MultiColumnLedger none = ledgers::BuildMultiColumnLedger(
      {*ledgers::LedgerPeriod::Of(2026, 2, 2), "管理费用", "", "真"}, kColumns, ledgerRows, {});
  ASSERT_EQ(none.message, "没有记录");
  EXPECT_TRUE(ledgers::MultiColumnLedgerView(none, "真").empty());
}

}  // namespace
