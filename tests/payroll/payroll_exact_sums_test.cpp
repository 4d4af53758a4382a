// The pay sheet's money from the typed cell to the books: amounts read exactly
// or refused by name, sums of money in the header, the stored month, the
// statistics, the payslips and the voucher, and the columns parted as the sheet
// on screen is laid out even after its set changed.
#include <gtest/gtest.h>

#include <algorithm>

#include "core/scoped_table.h"
#include "payroll/pay_sheet.h"
#include "payroll/payroll_save.h"
#include "payroll/payroll_session.h"
#include "payroll/payroll_statistics.h"
#include "payroll/payslip_report.h"
#include "payroll/set_design_window.h"
#include "payroll_core_fixture.h"
#include "platform/grid/grid_operations.h"
#include "platform/report/report_layout.h"
#include "platform/table/table.h"

namespace {

using core::Money;
using payrollcore::Rows;
using payrollcore::Set;
using platform::GridGetCell;

TEST(PayrollItemNames, SeparatorsAreNamedAndRefused) {
  EXPECT_EQ(payroll::SeparatorIn("岗位津贴"), "");
  EXPECT_EQ(payroll::SeparatorIn("奖金!补贴"), "!");
  EXPECT_EQ(payroll::SeparatorIn("A&B"), "&");
  EXPECT_EQ(payroll::SeparatorIn("奖金！"), "");  // the full-width mark separates nothing
}

// A place with sets, the session of the payroll window over a grid, and the
// unit's payroll voucher lines.
class PayrollExactSums : public ::testing::Test {
 protected:
  void Open(const std::vector<payroll::PayrollSet>& sets) {
    session_.emplace(payrollcore::ModuleState(folder_, sets), grid_);
    place_ = session_->State().place;
    EXPECT_FALSE(session_->LoadPayrollSets());
  }
  void Show(int month, const std::string& year = "2024") {
    session_->SelectSetRow(1);
    session_->SelectMonth(month);
    session_->SetYearText(year);
    EXPECT_TRUE(session_->ShowSelectedPayMonth().empty());
  }
  // Types the row's cells as the grid takes them; the message the edit gives.
  std::string Edit(int row, const std::vector<std::string>& values) {
    for (std::size_t k = 0; k < values.size(); ++k)
      platform::GridSetCell(grid_, row, 1 + static_cast<int>(k), values[k]);
    const std::optional<payroll::PayrollMessage> m = session_->CellChanged(row);
    return m ? m->text : std::string();
  }
  std::string NetTotal() const {
    return GridGetCell(grid_, platform::GridRowCount(grid_) - 1, platform::GridColumnCount(grid_) - 1);
  }
  // The debit of the set's voucher of that month; invalid when none.
  Money Posted(int month) const {
    for (const vouchers::VoucherLine& l : payrollcore::StoredLines(place_))
      if (l.month == month && l.lineNo == 1) return l.debit;
    return Money::Invalid();
  }

  testsupport::ScopedProgramFolder folder_;
  payroll::PayrollPlace place_;
  platform::grid::GridControl grid_;
  std::optional<payroll::PayrollSession> session_;
};

TEST_F(PayrollExactSums, ATypedAmountIsPostedExactlyOrRefusedByNameWithNothingWritten) {
  const std::string beyond = "超出金额范围（最大9,999,999,999,999.99）";
  const std::string sheetBeyond = "累计" + beyond;
  const Money largest = Money::Cents(999'999'999'999'999);
  struct Case {
    const char* first;    // 甲's 基本
    const char* second;   // 乙's 基本
    std::string refused;  // the message; empty: saved
    Money posted;
    const char* firstDeduction = "";  // 甲's 个税
  };
  const Case cases[] = {
      {"5000.5", "100", "", Money::Cents(510050)},
      {"", "100", "", Money::Yuan(100)},
      {"0.300", "100", "", Money::Cents(10030)},  // zeros beyond the fen lose nothing
      {" +7 ", "-0.30", "", Money::Cents(670)},
      {"9999999999999.99", "", "", largest},  // the largest amount a table keeps exactly
      {"10000000000000", "", "甲的“基本”" + beyond, {}},
      {"1234567890123456", "100", "甲的“基本”" + beyond, {}},
      {"922337203685477.58", "", "甲的“基本”" + beyond, {}},    // the largest money there is
      {"99999999999999999999", "", "甲的“基本”" + beyond, {}},  // beyond money itself
      {"9999999999999.99", "", "甲的合计" + beyond, {}, "-0.01"},
      {"9999999999999.99", "0.01", sheetBeyond, {}},
      {".", "100", "甲的“基本”不是金额：.", {}},
      {"12元", "100", "甲的“基本”不是金额：12元", {}},
      {"1,234", "100", "", Money::Yuan(1334)},  // grouped digits, as every amount box reads them
      {"0.00001", "100", "甲的“基本”最多两位小数：0.00001", {}},
      {"10.005", "100", "甲的“基本”最多两位小数：10.005", {}},
      {"100", "abc", "乙的“基本”不是金额：abc", {}},
  };
  Open({Set("行政", "甲!乙", "基本", "个税")});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.first + std::string(" / ") + c.second);
    Show(5);
    session_->ClearPayrollCells();
    const std::string second = Edit(3, {c.second, ""});
    const std::string first = Edit(2, {c.first, c.firstDeduction});
    const std::vector<std::string> monthsBefore = Rows(place_.MonthsPath());
    const std::vector<std::string> linesBefore = Rows(place_.books.VoucherLines());
    const payroll::PayrollSaveResult r = session_->Save(20);
    if (!c.refused.empty()) {
      // The edit said it at once, the save says it again and writes nothing.
      EXPECT_TRUE(first == c.refused || second == c.refused || c.refused == sheetBeyond) << first;
      EXPECT_FALSE(r.saved);
      EXPECT_TRUE(r.error);
      EXPECT_EQ(r.messages, std::vector<std::string>{c.refused});
      EXPECT_EQ(Rows(place_.MonthsPath()), monthsBefore);
      EXPECT_EQ(Rows(place_.books.VoucherLines()), linesBefore);
    } else {
      EXPECT_EQ(first, "");
      ASSERT_TRUE(r.saved) << (r.messages.empty() ? "" : r.messages.front());
      EXPECT_EQ(Posted(5), c.posted);
      EXPECT_EQ(NetTotal(), core::CentsText(c.posted));
    }
  }
}

TEST_F(PayrollExactSums, ACompanyScaleSheetAgreesToTheCentEverywhere) {
  // Each of these rows is beyond what single precision holds to the cent.
  Open({Set("总部", "甲!乙!丙", "基本工资!奖金", "养老保险")});
  Show(3);
  EXPECT_EQ(Edit(2, {"135300.01", "1515", "410.5"}), "");
  EXPECT_EQ(Edit(3, {"75000.01", "", ""}), "");
  EXPECT_EQ(Edit(4, {"75000", "", ""}), "");
  EXPECT_EQ(GridGetCell(grid_, 2, 4), "136404.51");
  EXPECT_EQ(GridGetCell(grid_, 3, 4), "75000.01");
  EXPECT_EQ(NetTotal(), "286404.52");
  const payroll::PaySheetTotals t = session_->Totals();
  EXPECT_EQ(t.earnings, "286815.02");
  EXPECT_EQ(t.deductions, "410.50");  // shown as money
  EXPECT_EQ(t.net, "286404.52");

  const payroll::PayrollSaveResult r = session_->Save(20);
  ASSERT_TRUE(r.saved);
  EXPECT_EQ(r.month.earnings, "286815.02");
  EXPECT_EQ(r.month.deductions, "410.5");  // stored as before
  EXPECT_EQ(Posted(3), Money::Cents(28640452));

  const payroll::PayrollFolders folders{place_.books, place_.payrollFolder, "", ""};
  std::vector<payroll::PayrollMonth> months;
  ASSERT_TRUE(payroll::LoadAllPayrollMonths(folders, months));
  const std::vector<payroll::SetTotal> all = payroll::TotalOverAllSets(months, {2024, 1, 2024, 12});
  ASSERT_EQ(all.size(), 1u);
  EXPECT_EQ(all[0].earned, Money::Cents(28681502));
  EXPECT_EQ(all[0].deducted, Money::Cents(41050));
  const payroll::PayrollSetItems items{{"基本工资", "奖金"}, {"养老保险"}};
  const payroll::MonthStatistics ofSet = payroll::CollectMonthStatistics(months, "总部", items, {2024, 1, 2024, 12});
  ASSERT_EQ(ofSet.rows.size(), 1u);
  EXPECT_EQ(ofSet.rows[0].values, (std::vector<Money>{Money::Cents(28530002), Money::Yuan(1515), Money::Cents(41050),
                                                      Money::Cents(28640452)}));
  const payroll::MonthStatistics ofPerson =
      payroll::CollectMonthStatistics(months, "总部", items, {2024, 1, 2024, 12}, "甲");
  ASSERT_EQ(ofPerson.rows.size(), 1u);
  EXPECT_EQ(ofPerson.rows[0].values.back(), Money::Cents(13640451));

  // The payslips print the row totals and the 累计 as the sheet holds them, and every typed
  // amount as the sheet shows it: money with two decimals ("1515" is "1515.00").
  const auto printed = [&](const char* text) {
    platform::report::LaidReport slips;
    EXPECT_TRUE(payroll::BuildPayslipReport(session_->SheetTitle(), grid_.model())->Generate(slips));
    for (const platform::report::LaidForm& form : slips.forms)
      for (const platform::report::LaidItem& item : form.items)
        if (item.text == text) return true;
    return false;
  };
  for (const char* shown : {"1515.00", "410.50", "75000.00"}) EXPECT_TRUE(printed(shown)) << shown;
  for (const char* typed : {"1515", "410.5"}) EXPECT_FALSE(printed(typed)) << typed;
  platform::report::LaidReport laid;
  ASSERT_TRUE(payroll::BuildPayslipReport(session_->SheetTitle(), grid_.model())->Generate(laid));
  std::vector<std::string> texts;
  for (const platform::report::LaidForm& form : laid.forms)
    for (const platform::report::LaidItem& item : form.items) texts.push_back(item.text);
  for (const char* shown : {"136404.51", "75000.01", "286404.52"})
    EXPECT_NE(std::find(texts.begin(), texts.end(), shown), texts.end()) << shown;

  // Loaded again, the month shows and totals the same.
  Show(4);
  Show(3);
  EXPECT_EQ(GridGetCell(grid_, 2, 4), "136404.51");
  EXPECT_EQ(session_->Totals().earnings, "286815.02");
}

TEST_F(PayrollExactSums, AMonthKeepsItsOwnSplitAfterItsSetGainedAnEarning) {
  Open({Set("行政", "甲", "基本", "养老保险")});
  Show(12);
  EXPECT_EQ(Edit(2, {"7000", "400"}), "");
  ASSERT_TRUE(session_->Save(20).saved);
  // The set gains 补贴: its blank sheets have two earnings, December keeps one.
  ASSERT_TRUE(payroll::SavePayrollSet(place_, Set("行政", "甲", "基本!补贴", "养老保险")));
  EXPECT_FALSE(session_->LoadPayrollSets());
  EXPECT_EQ(session_->SetEarningCounts(), std::vector<std::string>{"2"});

  // December reloaded and edited: 养老保险 is still taken off.
  Show(12);
  EXPECT_EQ(Edit(2, {"7000", "410"}), "");
  EXPECT_EQ(GridGetCell(grid_, 2, 3), "6590.00");
  EXPECT_EQ(NetTotal(), "6590.00");
  EXPECT_EQ(session_->Totals().earnings, "7000.00");
  EXPECT_EQ(session_->Totals().deductions, "410.00");
  ASSERT_TRUE(session_->Save(20).saved);
  EXPECT_EQ(Posted(12), Money::Yuan(6590));

  // December imported into November's sheet and edited there: the same split.
  Show(11);
  EXPECT_EQ(platform::GridColumnCount(grid_), 5);  // 基本, 补贴 | 养老保险
  EXPECT_TRUE(session_->LoadPaySheet("2024", "12", "行政").empty());
  EXPECT_EQ(Edit(2, {"8000", "500"}), "");
  EXPECT_EQ(GridGetCell(grid_, 2, 3), "7500.00");
  EXPECT_EQ(NetTotal(), "7500.00");
  EXPECT_EQ(session_->Totals().earnings, "8000.00");
  const payroll::PayrollSaveResult r = session_->Save(20);
  ASSERT_TRUE(r.saved);
  EXPECT_EQ(r.month.split, "1");
  EXPECT_EQ(Posted(11), Money::Yuan(7500));
}

TEST_F(PayrollExactSums, AStoredMonthIsTotalledAgainToTheCentWhenLoaded) {
  Open({Set("行政", "甲!乙", "基本!奖金", "")});
  // A month saved with single-precision totals: each row and the 累计 a cent off.
  payroll::PayrollMonth stored{"行政",
                               "2024",
                               "6",
                               "135300.01!1515.01!136815.02&75000.01!75000!150000.02&210300.02!76515.01!286815.04",
                               "甲!乙&基本!奖金!",
                               "2",
                               "286815.04",
                               "0"};
  ASSERT_TRUE(payroll::EnsurePayrollTable(place_, place_.MonthsPath(), payroll::PayrollMonthTableDef(), nullptr));
  {
    core::ScopedTable months = place_.books.Open(place_.MonthsPath());
    ASSERT_TRUE(months);
    ASSERT_TRUE(payroll::WritePayrollMonth(*months, stored));
  }
  Show(6);
  EXPECT_EQ(GridGetCell(grid_, 2, 3), "136815.02");
  EXPECT_EQ(GridGetCell(grid_, 3, 3), "150000.01");
  EXPECT_EQ(NetTotal(), "286815.03");
  const payroll::PayrollSaveResult r = session_->Save(20);
  ASSERT_TRUE(r.saved);
  EXPECT_EQ(r.month.earnings, "286815.03");
  EXPECT_EQ(r.month.deductions, "0");
  EXPECT_EQ(Posted(6), Money::Cents(28681503));
}

}  // namespace
