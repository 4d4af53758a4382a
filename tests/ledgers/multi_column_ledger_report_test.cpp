// The multi-column ledger's printout keeps each month's 本月合计 and 累计 on the
// page of its last line while the page has room: the blank ruled rows that
// fill the page come after the totals, never between a month's lines and them.
#include "ledgers/multi_column_ledger_report.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ledgers/multi_column_ledger.h"
#include "platform/report/report_api.h"
#include "report_fixtures.h"
#include "support/test_support.h"

namespace {

using Texts = std::vector<std::string>;

ledgers::LedgerTableRow AllocatedOnDay(int month, int day, double debit, std::vector<double> columns) {
  ledgers::LedgerTableRow r;
  r.year = 2026;
  r.row.month = month;
  r.row.monthText = std::to_string(month);
  r.row.dayText = std::to_string(day);
  r.row.summary = "分配" + std::to_string(month) + "-" + std::to_string(day);
  r.row.debit = core::Money::FromDouble(debit);
  for (double c : columns) r.row.columns.push_back(core::Money::FromDouble(c));
  return r;
}

// 管理费用 with three columns, a few lines a month over months `from` to `to`.
ledgers::MultiColumnLedger LedgerOfMonths(int from, int to, int linesAMonth) {
  std::vector<ledgers::LedgerTableRow> rows;
  for (int month = from; month <= to; ++month)
    for (int day = 1; day <= linesAMonth; ++day) rows.push_back(AllocatedOnDay(month, day, 100, {60, 40, 0}));
  return ledgers::BuildMultiColumnLedger({*ledgers::LedgerPeriod::Of(2026, from, to), "管理费用", "", "真"},
                                         {"工资", "折旧", "水电"}, rows, {});
}

// The ledger's printout laid out in pages, and written to `pdf` under the test output.
platform::report::LaidReport PrintedPages(const ledgers::MultiColumnLedger& ledger, const std::string& pdf) {
  platform::report::LaidReport laid;
  std::string error;
  platform::report::ReportHandle report =
      ledgers::MakeMultiColumnLedgerReport(ledger, "真", {"2026", "演示单位", "管理费用", " ", " "}, &error);
  EXPECT_TRUE(report) << error;
  if (!report) return laid;
  EXPECT_TRUE(report->Generate(laid));
  reporttest::UseChineseFonts();
  EXPECT_TRUE(platform::ReportExportPdf(*report, testsupport::OutputFolder("ledgers") + "/" + pdf));
  return laid;
}

TEST(MultiColumnLedgerReport, AMonthsTotalsFollowItsLastLineOnItsPage) {
  struct Case {
    const char* name;
    int from, to, linesAMonth;
    const char* lastMonthDebit;
  };
  const Case cases[] = {
      {"one month", 11, 11, 2, "200.00"},
      {"two months", 10, 11, 2, "200.00"},
      {"four months", 8, 11, 1, "100.00"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ledgers::MultiColumnLedger ledger = LedgerOfMonths(c.from, c.to, c.linesAMonth);
    ASSERT_EQ(ledger.message, "");
    const platform::report::LaidReport laid =
        PrintedPages(ledger, "multi_column_ledger_" + std::to_string(c.from) + "_" + std::to_string(c.to) + ".pdf");
    ASSERT_EQ(laid.forms.size(), 1u) << "every line and total fits on one page";
    const std::size_t months = static_cast<std::size_t>(c.to - c.from + 1);
    EXPECT_EQ(reporttest::Texts(laid, 0, "本月合计").size(), months);
    EXPECT_EQ(reporttest::Texts(laid, 0, "累计借").size(), months);
    EXPECT_EQ(reporttest::Texts(laid, 0, "本月借").back(), c.lastMonthDebit);
    // Ruled rows still fill the page, below the totals.
    EXPECT_GT(laid.forms[0].blankRows, 0);
  }
}

// Totals that do not fit below a full page of lines go to the next page with the month's further lines.
TEST(MultiColumnLedgerReport, AMonthLongerThanAPageCarriesOn) {
  const platform::report::LaidReport laid =
      PrintedPages(LedgerOfMonths(11, 11, 25), "multi_column_ledger_long_month.pdf");
  ASSERT_EQ(laid.forms.size(), 2u);
  EXPECT_EQ(laid.forms[0].dataRows, 20);
  EXPECT_EQ(reporttest::Texts(laid, 0, "本月合计"), Texts{});
  EXPECT_EQ(laid.forms[1].dataRows, 5);
  EXPECT_EQ(reporttest::Texts(laid, 1, "本月借"), Texts{"2,500.00"});
}

}  // namespace
