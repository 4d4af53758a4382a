// The ledger templates' computations: running balance per record, cumulative
// sums at each month's end, shown in the month footers.
#include "ledgers/ledger_report_hooks.h"

#include <gtest/gtest.h>

#include "platform/report/report.h"
#include "platform/report/report_painter.h"
#include "report_fixtures.h"
#include "support/test_support.h"

namespace {

// Builds a template whose only varying part is the Hooks name; the rest is one raw string. The
// group 上年结转 has no ByField and heads the ledger with the carried figures. The group 合计累计 breaks
// on 月, and its 1.2-high footer holds two rows of 0.6: the month's own sums on top, the cumulative
// line below at Top = 0.6. RowsPerPage = 20 fixes how many texts the column checks below expect on
// a page.
std::string LedgerTemplate(const char* hooks) {
  return std::string("Report 明细账\n  Hooks = ") + hooks + R"(
  Parameter 上年名
  Parameter 累计名
  Parameter 转上年借
    Type = Float
    Format = #,##0.00;;#
  Parameter 转上年贷
    Type = Float
    Format = #,##0.00;;#
  Parameter 转上年余
    Type = Float
    Format = #,##0.00;;#
  Parameter 累计借
    Type = Float
    Format = #,##0.00;;#
  Parameter 累计贷
    Type = Float
    Format = #,##0.00;;#
  Parameter 累计余
  Parameter 变动余额
  Field 月
  Field 摘要
  Field 借方金额
    Type = Float
    Format = #,##0.00;;#
  Field 贷方金额
    Type = Float
    Format = #,##0.00;;#
  Field 余额
    Type = Float
    Format = #,##0.00;;#
  DetailGrid
    RowsPerPage = 20
    Column 月
    Column 摘要
    Column 借方金额
    Column 贷方金额
    Column 余额
      Width = 3.3
      DigitCells = 11
    Group 上年结转
      Header
        Height = 0.6
        KeepWithDetail = true
        ParameterBox 结转名
          Parameter = 上年名
          Column = 摘要
        ParameterBox 结转借
          Parameter = 转上年借
          Column = 借方金额
        ParameterBox 结转贷
          Parameter = 转上年贷
          Column = 贷方金额
        ParameterBox 结转余
          Parameter = 转上年余
          Column = 余额
    Group 合计累计
      ByField = 月
      Footer
        Height = 1.2
        StaticBox
          Text = 本月合计
          Column = 摘要
          Height = 0.6
        SummaryBox 本月借
          Field = 借方金额
          Column = 借方金额
          Height = 0.6
          Format = #,##0.00;;#
        SummaryBox 本月贷
          Field = 贷方金额
          Column = 贷方金额
          Height = 0.6
          Format = #,##0.00;;#
        FieldBox 本月余
          Field = 余额
          Column = 余额
          Height = 0.6
        ParameterBox 累计行名
          Parameter = 累计名
          Column = 摘要
          Top = 0.6
          Height = 0.6
        ParameterBox 累计借
          Parameter = 累计借
          Column = 借方金额
          Top = 0.6
          Height = 0.6
        ParameterBox 累计贷
          Parameter = 累计贷
          Column = 贷方金额
          Top = 0.6
          Height = 0.6
)";
}

// Amounts are text because the record events pass them straight to SetFieldValue; an empty string
// stands for the side without an amount.
struct HookLine {
  const char* month;
  const char* debit;
  const char* credit;
};

// The program's events as the ledger windows send them: carried totals at
// initialisation, then the period's lines.
platform::report::LaidReport RunLedger(platform::report::Report& report, const std::vector<HookLine>& lines) {
  // Both callbacks hold `lines` by reference, so they are valid only until this function returns.
  // A report that is to generate again must come through here again, which binds fresh callbacks.
  report.BindEvents({[&] {
                       report.SetParameter("上年名", "上月结转");
                       report.SetParameter("累计名", "累    计");
                       report.SetParameter("转上年借", "600");
                       report.SetParameter("转上年贷", "40");
                       report.SetParameter("转上年余", "560");
                       // The cumulative totals start at the same 600 and 40 as the carried row, so
                       // the first month's footer adds to the carry instead of to zero.
                       report.SetParameter("累计借", "600");
                       report.SetParameter("累计贷", "40");
                     },
                     [&] {
                       // The records leave 余额 unset: whatever the balance column shows was
                       // computed by the hooks from the carried balance and the two amounts.
                       for (const HookLine& l : lines) {
                         report.AppendRecord();
                         report.SetFieldValue("月", l.month);
                         report.SetFieldValue("借方金额", l.debit);
                         report.SetFieldValue("贷方金额", l.credit);
                         report.PostRecord();
                       }
                     }});
  platform::report::LaidReport laid;
  // A failed generation marks the test but still returns the report, so the caller's own checks
  // run on whatever was laid out.
  EXPECT_TRUE(report.Generate(laid));
  return laid;
}

// Registration comes before the template is parsed, because a template naming unregistered hooks
// does not load.
std::shared_ptr<platform::report::Report> LedgerReport(const char* hooks) {
  ledgers::RegisterLedgerReportHooks();
  return reporttest::FromText(LedgerTemplate(hooks));
}

TEST(LedgerReportHooks, DebitSideRunningBalanceAndMonthlyCumulativeLines) {
  auto report = LedgerReport(ledgers::kLedgerDebitHooks);
  // The debit side adds debits and subtracts credits from the carried 560: 560 + 10 = 570, 570 -
  // 30 = 540, 540 - 20 = 520. The 17 empty texts after these are the blank rows that fill the page
  // up to 20.
  const auto laid = RunLedger(*report, {{"3", "10", ""}, {"3", "", "30"}, {"4", "", "20"}});
  EXPECT_EQ(reporttest::Text(laid, 0, "结转名"), "上月结转");
  EXPECT_EQ(reporttest::Text(laid, 0, "结转余"), "560.00");
  EXPECT_EQ(reporttest::Texts(laid, 0, "余额"),
            (std::vector<std::string>{"570.00", "540.00", "520.00", "", "", "", "", "", "", "",
                                      "",       "",       "",       "", "", "", "", "", "", ""}));
  // April has no debit, and the box's format shows a zero sum as blank.
  EXPECT_EQ(reporttest::Texts(laid, 0, "本月借"), (std::vector<std::string>{"10.00", ""}));
  EXPECT_EQ(reporttest::Texts(laid, 0, "本月贷"), (std::vector<std::string>{"30.00", "20.00"}));
  // A FieldBox in the footer shows the field of the month's last record, here the balance the
  // month closes with.
  EXPECT_EQ(reporttest::Texts(laid, 0, "本月余"), (std::vector<std::string>{"540.00", "520.00"}));
  // The program's carried totals survive the template's zeroing; each month adds its sums.
  EXPECT_EQ(reporttest::Texts(laid, 0, "累计借"), (std::vector<std::string>{"610.00", "610.00"}));
  // 40 + 30 = 70 after March, then 70 + 20 = 90 after April; the debit total stays at 610 because
  // April adds nothing to it.
  EXPECT_EQ(reporttest::Texts(laid, 0, "累计贷"), (std::vector<std::string>{"70.00", "90.00"}));
  EXPECT_EQ(reporttest::Texts(laid, 0, "累计行名"), (std::vector<std::string>{"累    计", "累    计"}));

  // The balance column is ledger paper: one digit a cell.
  reporttest::UseChineseFonts();
  EXPECT_TRUE(platform::report::RenderSheet(laid, 0, 100)
                  .save(QString::fromStdString(testsupport::OutputFolder("ledgers") + "/ledger.png")));
}

TEST(LedgerReportHooks, CreditSideTurnsTheSignAndGenerationsStartAfresh) {
  auto report = LedgerReport(ledgers::kLedgerCreditHooks);
  auto laid = RunLedger(*report, {{"1", "100", ""}});
  // On the credit side a debit lowers the balance: 560 - 100 = 460.
  EXPECT_EQ(reporttest::Texts(laid, 0, "余额").at(0), "460.00");
  // A second generation (viewer refresh) starts from the carried values again.
  laid = RunLedger(*report, {{"1", "100", ""}});
  // Were the balance kept from the first generation, this would read 360.00, and the cumulative
  // debit below 800.00 instead of 600 + 100 = 700.00.
  EXPECT_EQ(reporttest::Texts(laid, 0, "余额").at(0), "460.00");
  EXPECT_EQ(reporttest::Text(laid, 0, "累计借"), "700.00");
}

TEST(LedgerReportHooks, CentsAddUpExactlyAndAnOutOfRangeBalanceShowsBlank) {
  auto report = LedgerReport(ledgers::kLedgerDebitHooks);
  // May's debits and credits cancel: 560 + 0.1 + 0.2 - 0.3 is 560.00 again. The cumulative debit
  // goes from 600 to 600.30 and, with June's 0.07, to 600.37; June has no credit, so 40.30
  // repeats.
  auto laid = RunLedger(*report, {{"5", "0.1", ""}, {"5", "0.2", ""}, {"5", "", "0.3"}, {"6", "0.07", ""}});
  EXPECT_EQ(reporttest::Texts(laid, 0, "余额").at(2), "560.00");
  EXPECT_EQ(reporttest::Texts(laid, 0, "累计借"), (std::vector<std::string>{"600.30", "600.37"}));
  EXPECT_EQ(reporttest::Texts(laid, 0, "累计贷"), (std::vector<std::string>{"40.30", "40.30"}));

  // Beyond about 9.2e14 yuan no balance is right any more: blank, never a wrong figure.
  laid = RunLedger(*report, {{"1", "920000000000000", ""}, {"1", "9000000000000", ""}, {"1", "", "10"}});
  // The first debit gives 920000000000560, still within range. The second brings it to
  // 929000000000560, beyond it, and the credit of 10 is far too small to bring the third back, so
  // that row stays blank as well.
  const auto balances = reporttest::Texts(laid, 0, "余额");
  EXPECT_NE(balances.at(0), "");
  EXPECT_EQ(balances.at(1), "");
  EXPECT_EQ(balances.at(2), "");
}

// The refusal can be checked only while the hooks are unregistered, hence the condition: when the
// tests share one process, an earlier one has already registered them.
TEST(LedgerReportHooks, ALedgerTemplateLoadsOnceTheLedgersRegisteredTheirHooks) {
  platform::report::Report report;
  // ctest runs each test in a process of its own: nothing has registered them yet.
  if (!platform::report::HasReportHooks(ledgers::kLedgerDebitHooks)) {
    EXPECT_FALSE(report.LoadFromText(LedgerTemplate(ledgers::kLedgerDebitHooks)));
  }
  ledgers::RegisterLedgerReportHooks();
  // The second call checks that registering again does no harm, since each ledger report may ask
  // for it.
  ledgers::RegisterLedgerReportHooks();
  EXPECT_TRUE(report.LoadFromText(LedgerTemplate(ledgers::kLedgerDebitHooks))) << report.LastError();
  EXPECT_TRUE(report.LoadFromText(LedgerTemplate(ledgers::kLedgerCreditHooks))) << report.LastError();
}

}  // namespace
