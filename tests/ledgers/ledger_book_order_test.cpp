// Ledgers list a period's lines in the voucher book's order (month, voucher
// number, line), whatever order the table holds them in: a modified voucher is
// written again at the table's end, a voucher of an earlier month too.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "ledger_fixture.h"
#include "ledgers/multi_column_ledger.h"
#include "ledgers/running_ledger.h"
#include "ledgers/three_column_ledger_window.h"
#include "platform/report/report.h"
#include "report_fixtures.h"

namespace {

using ledgers::LedgerRowKind;
using ledgers::PostedLine;
using Texts = std::vector<std::string>;

// Posted gives every line number 7, so the place in the book is set afterwards, the number and its
// text together. The summary repeats that place, as in "凭证12行1", so a shown row tells which line
// it came from.
PostedLine BookLine(int month, int number, int lineNo, const std::string& account, const std::string& carrying,
                    const std::string& detail, double debit, double credit) {
  PostedLine line = ledgerfixture::Posted(2026, month, account, carrying, detail, debit, credit,
                                          "凭证" + std::to_string(number) + "行" + std::to_string(lineNo));
  line.number = number;
  line.lineNo = lineNo;
  line.numberText = std::to_string(number);
  return line;
}

// 应收账款 with its detail 甲 (an account line heading a detail line) against
// 银行存款; March holds vouchers 11, 12 and 15.
const std::vector<PostedLine> kBook{
    BookLine(2, 1, 1, "应收账款", "应收账款", "", 100, 0), BookLine(2, 1, 2, "", "应收账款", "甲", 100, 0),
    BookLine(2, 1, 3, "银行存款", "银行存款", "", 0, 100), BookLine(3, 11, 1, "应收账款", "应收账款", "", 0, 30),
    BookLine(3, 11, 2, "", "应收账款", "甲", 0, 30),       BookLine(3, 11, 3, "银行存款", "银行存款", "", 30, 0),
    BookLine(3, 12, 1, "应收账款", "应收账款", "", 50, 0), BookLine(3, 12, 2, "", "应收账款", "甲", 50, 0),
    BookLine(3, 12, 3, "银行存款", "银行存款", "", 0, 50), BookLine(3, 15, 1, "应收账款", "应收账款", "", 0, 20),
    BookLine(3, 15, 2, "", "应收账款", "甲", 0, 20),       BookLine(3, 15, 3, "银行存款", "银行存款", "", 20, 0),
    BookLine(4, 1, 1, "应收账款", "应收账款", "", 5, 0),   BookLine(4, 1, 2, "", "应收账款", "甲", 5, 0),
    BookLine(4, 1, 3, "银行存款", "银行存款", "", 0, 5)};

// The book with the lines of one voucher taken out and written again at the end.
std::vector<PostedLine> WrittenAgain(std::vector<PostedLine> lines, int month, int number) {
  // The partition has to be stable: the other lines keep their order and the voucher's own lines
  // stay in sequence at the end. Month and number are both compared because voucher 1 exists in
  // February and in April. Taking out 3/12 gives 2/1, 3/11, 3/15, 4/1, 3/12.
  std::stable_partition(lines.begin(), lines.end(),
                        [&](const PostedLine& l) { return l.month != month || l.number != number; });
  return lines;
}

// One text per row: kind, month, number, 摘要, debit / credit = balance.
Texts ShownRows(const ledgers::LedgerView& view) {
  // Indexed by the numeric value of the row kind, so these texts must stay in the order of
  // LedgerRowKind. Rows without month and number keep the separating blanks, hence the three
  // spaces in "carried   上月结转".
  static const char* const kinds[] = {"carried", "line", "month", "cumulative"};
  Texts out;
  for (const ledgers::LedgerRow& row : view.rows)
    out.push_back(std::string(kinds[static_cast<int>(row.kind)]) + " " + row.month + " " + row.number + " " +
                  row.summary + " " + row.debit.ToText() + "/" + row.credit.ToText() + " = " + row.balance.ToText());
  return out;
}

// A ledger with its request and opening balances fixed and only the lines left open, so the same
// ledger can be built from each stored order; the name goes into the failure text.
struct BookLedger {
  const char* name;
  std::function<ledgers::LedgerView(const std::vector<PostedLine>&)> build;
};

// The first entry must stay the account run from February to April, as the test of the book in
// order picks it by index and spells out its rows.
const std::vector<BookLedger> kBookLedgers{
    {"account run, February to April",
     [](const auto& lines) {
       // Of returns an optional; it is dereferenced unchecked because these literal years and
       // months are in range.
       return ledgers::BuildThreeColumnLedger({*ledgers::LedgerPeriod::Of(2026, 2, 4), "应收账款", "", "真"}, lines,
                                              {ledgerfixture::Row(2025, 12, "应收账款", "", 7, 0, "真")});
     }},
    {"detail run from March",
     [](const auto& lines) {
       // Starting in March puts the February voucher into the carried line, 7 + 100 = 107, so that
       // voucher has to be counted there even when it is stored behind the April lines.
       return ledgers::BuildThreeColumnLedger({*ledgers::LedgerPeriod::Of(2026, 3, 4), "应收账款", "甲", "真"}, lines,
                                              {ledgerfixture::Row(2025, 12, "应收账款", "甲", 7, 0, "真")});
     }},
    {"general ledger of the credit side",
     [](const auto& lines) {
       // The credit side over a whole year, without any opening balance rows.
       return ledgers::BuildGeneralLedger({*ledgers::LedgerPeriod::Of(2026, 1, 12), "银行存款", "", "假"}, lines, {});
     }},
};

TEST(LedgerBookOrder, TheBookInOrderListsEachMonthOnce) {
  // The balance runs 7, 107, 77, 127, 107, 112. Cumulative debits contain the opening 7: 7 + 100 =
  // 107, then 107 + 50 = 157, then 162. Only the account's heading lines are counted; adding the
  // detail lines of 甲 would double each amount.
  const Texts rows = ShownRows(kBookLedgers[0].build(kBook));
  EXPECT_EQ(rows,
            (Texts{"carried   上月结转 7/0 = 7",  // last December, no January lines
                   "line 2 1 凭证1行1 100/0 = 107", "month   本月合计 100/0 = 107", "cumulative   累    计 107/0 = 107",
                   "line 3 11 凭证11行1 0/30 = 77", "line 3 12 凭证12行1 50/0 = 127", "line 3 15 凭证15行1 0/20 = 107",
                   "month   本月合计 50/50 = 107", "cumulative   累    计 157/50 = 107", "line 4 1 凭证1行1 5/0 = 112",
                   "month   本月合计 5/0 = 112", "cumulative   累    计 162/50 = 112"}));
}

TEST(LedgerBookOrder, StoredOutOfOrderTheLedgersAreThoseOfTheBook) {
  // Reversing the table also turns the lines inside each voucher round, so sorting by month and
  // number alone would not restore the book; the line number is needed too.
  std::vector<PostedLine> reversed(kBook.rbegin(), kBook.rend());
  // The third case applies the rewriting three times and ends as 3/15, 4/1, 3/12, 2/1, 3/11, with
  // months and numbers both out of order.
  const std::vector<std::pair<const char*, std::vector<PostedLine>>> stored{
      {"voucher 12 modified", WrittenAgain(kBook, 3, 12)},
      {"a February voucher modified in April", WrittenAgain(kBook, 2, 1)},
      {"both, then voucher 11", WrittenAgain(WrittenAgain(WrittenAgain(kBook, 3, 12), 2, 1), 3, 11)},
      {"the table reversed, each voucher's lines too", reversed},
  };
  for (const BookLedger& ledger : kBookLedgers) {
    // What is expected is the same ledger built from the ordered book, so this test compares
    // orders with each other, while the amounts of the account run are fixed by the test above.
    const Texts book = ShownRows(ledger.build(kBook));
    for (const auto& [name, lines] : stored)
      EXPECT_EQ(ShownRows(ledger.build(lines)), book) << ledger.name << ": " << name;
  }
}

TEST(LedgerBookOrder, LinesInTheSamePlaceKeepTheirTableOrder) {
  // Lines without 行次 (the payroll's and the documents' vouchers, the opening
  // lines under 号 0) are in their table order.
  const std::vector<PostedLine> lines{
      BookLine(5, 3, 0, "现金", "现金", "", 10, 0), BookLine(5, 0, 0, "现金", "现金", "", 0, 4),
      BookLine(5, 3, 0, "现金", "现金", "", 0, 1), BookLine(5, 0, 0, "现金", "现金", "", 2, 0)};
  // The two lines under number 0 come first and give -4 and -2, then voucher 3 gives 8 and 7. All
  // four have line number 0, so only a stable ordering keeps each pair as stored; swapped, the
  // running balances would differ. The totals are 10 + 2 = 12 and 4 + 1 = 5.
  EXPECT_EQ(
      ShownRows(ledgers::BuildThreeColumnLedger({*ledgers::LedgerPeriod::Of(2026, 5, 5), "现金", "", "真"}, lines, {})),
      (Texts{"carried   上月结转 0/0 = 0", "line 5 0 凭证0行0 0/4 = -4", "line 5 0 凭证0行0 2/0 = -2",
             "line 5 3 凭证3行0 10/0 = 8", "line 5 3 凭证3行0 0/1 = 7", "month   本月合计 12/5 = 7",
             "cumulative   累    计 12/5 = 7"}));
}

// The unit's tables written as 修改 leaves them, read and printed as the
// windows do.
std::vector<ledgerfixture::Line> TableLines(const std::vector<PostedLine>& posted) {
  // Turns ledger lines back into table rows in the order given, carrying the line number into 行次,
  // without which the reader could not restore the order inside a voucher. Day and direction are
  // the same for all rows.
  std::vector<ledgerfixture::Line> lines;
  for (const PostedLine& p : posted)
    lines.push_back({p.year, p.month, 28, p.number, p.account, p.carryingAccount, p.detail, p.debit.ToDouble(),
                     p.credit.ToDouble(), "真", p.summary, p.lineNo});
  return lines;
}

// The printed 余额 column and month-total debits of the three-column detail ledger.
std::pair<Texts, Texts> PrintedDetailLedger(const std::vector<PostedLine>& stored) {
  // Each call has a unit of its own, so two stored orders never share a table.
  ledgerfixture::Unit unit;
  unit.AddLines(TableLines(stored));
  ledgers::LedgerWindowContext context;
  context.books = unit.Books();
  std::string error;
  const platform::report::ReportHandle report = ledgers::ThreeColumnLedgerReport(
      context, {*ledgers::LedgerPeriod::Of(2026, 1, 12), "应收账款", "甲", "真"}, &error);
  EXPECT_TRUE(report) << error;
  platform::report::LaidReport laid;
  // A report that could not be built has already failed the expectation above; returning here
  // keeps the null handle from being used.
  if (!report || !report->Generate(laid)) return {};
  // The page's empty rows print blank.
  const auto filled = [&](const char* name) {
    Texts texts = reporttest::Texts(laid, 0, name);
    // This drops every blank text, so a month without debits would vanish from 本月借 as well. The
    // book has a debit for 甲 in each of its three months, so three totals remain.
    texts.erase(std::remove(texts.begin(), texts.end(), ""), texts.end());
    return texts;
  };
  return {filled("余额"), filled("本月借")};
}

TEST(LedgerBookOrderInTables, TheDetailLedgerPrintsTheBooksRunningBalanceAndOneTotalPerMonth) {
  const auto book = PrintedDetailLedger(kBook);
  // No opening balance is stored here, so the run starts at zero: 100, less 30, plus 50, less 20,
  // plus 5.
  EXPECT_EQ(book.first, (Texts{"100.00", "70.00", "120.00", "100.00", "105.00"}));
  EXPECT_EQ(book.second, (Texts{"100.00", "50.00", "5.00"}));
  EXPECT_EQ(PrintedDetailLedger(WrittenAgain(WrittenAgain(kBook, 3, 12), 2, 1)), book);
}

TEST(LedgerBookOrderInTables, TheMultiColumnLedgerMergesItsRowsInBookOrder) {
  ledgerfixture::Unit unit;
  // Must come before AddLedgerRows, since it creates the account's ledger table with one field for
  // each of the two columns.
  unit.AddMultiColumnAccount("管理费用", {"工资", "水电"}, "真");
  // Voucher 4's apportioning written again after voucher 6's, voucher 2's column line after both.
  unit.AddLedgerRows("管理费用", {{2026, 3, 9, 6, "分配6", 60, 0, {60, 0}}, {2026, 3, 5, 4, "分配4", 40, 0, {0, 40}}});
  unit.AddLines({{2026, 3, 9, 5, "", "管理费用", "工资", 5, 0, "真", "工资5"},
                 {2026, 3, 2, 2, "", "管理费用", "水电", 2, 0, "真", "水电2"}});
  const ledgers::MultiColumnLedger ledger =
      ledgers::LoadMultiColumnLedger({*ledgers::LedgerPeriod::Of(2026, 3, 3), "管理费用", "", "真"}, unit.Books());
  Texts order;
  for (const ledgers::MultiColumnRow& row : ledger.rows) order.push_back(row.summary);
  // Vouchers 4 and 6 come from the account's own ledger table, 2 and 5 from the voucher lines; the
  // result alternates between the two sources, so appending one to the other would not pass.
  EXPECT_EQ(order, (Texts{"水电2", "分配4", "工资5", "分配6"}));
  const std::vector<ledgers::MultiColumnViewRow> view = ledgers::MultiColumnLedgerView(ledger, "真");
  EXPECT_EQ(
      std::count_if(view.begin(), view.end(), [](const auto& row) { return row.kind == LedgerRowKind::MonthTotal; }),
      1);
  // 2 + 40 + 5 + 60 = 107, the balance once all four rows are counted.
  EXPECT_EQ(view.at(4).balance, core::Money::Yuan(107));
}

}  // namespace
