/*
 * Checks the commission arithmetic on bands and sales lines built in memory, then the readers that
 * load such data from the commission folder, and last the writing of amounts into a pay sheet
 * column. A person's sales of one month are totalled, the total picks the band rate, and the rate
 * is applied to each sale, with linked sales reduced by a factor. Only the table test needs a
 * program folder. Its steps depend on their order, because it checks the absence of a table before
 * writing it.
 */
#include "payroll/commission.h"

#include <gtest/gtest.h>

#include "payroll/commission_fill.h"
#include "payroll_stats_fixture.h"
#include "platform/ini/ini_file.h"
#include "platform/table/table.h"
#include "support/table_damage.h"

namespace {

using payroll::CommissionBand;
using payroll::SalesLine;
using platform::FieldType;
using platform::MakeDateTime;
using platform::Value;
namespace fx = payroll_stats_fixture;

TEST(CommissionBands, BoundsAreExclusiveAndTheFirstBandWins) {
  // 1000 closes one band and opens the next, so it lies in neither and earns 0. 3000 is outside
  // the second band but inside the third, which gives 0.03, while 2500 fits both and takes 0.02
  // from the earlier one. A total within a tiny fraction of a bound, such as 999.9999999999, is
  // treated as the bound itself.
  const std::vector<CommissionBand> bands{{0, 1000, 0.01}, {1000, 3000, 0.02}, {2000, 5000, 0.03}};
  struct Case {
    double total;
    double rate;
  } cases[] = {
      {500, 0.01},  {1000, 0},    {1000.00000005, 0}, {1000.01, 0.02}, {2500, 0.02}, {2999.99, 0.02},
      {3000, 0.03}, {4000, 0.03}, {5000, 0},          {0, 0},          {-10, 0},     {999.9999999999, 0},
  };
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(payroll::BandRate(bands, c.total), c.rate) << c.total;
  EXPECT_DOUBLE_EQ(payroll::BandRate({}, 500), 0);
}

// The fields are person, date, linked person, sales amount and stored commission. Two tests share
// these lines, so a changed amount or commission moves the expected figures there.
std::vector<SalesLine> Sales() {
  return {
      {"张三", MakeDateTime(2024, 2, 3), "", 600, 6},   {"张三", MakeDateTime(2024, 2, 20), "李四", 400, 4},
      {"李四", MakeDateTime(2024, 2, 5), "", 100.3, 1}, {"李四", MakeDateTime(2024, 2, 6), "张三", 100.3, 2.5},
      {"李四", MakeDateTime(2024, 3, 1), "", 9000, 90}, {"王五", MakeDateTime(2024, 1, 9), "", 2000, 20},
  };
}

// An empty result means no sales in that month, while "0" means sales whose total earned no rate.
// Rounding matters per line: 李四 in month 2 would get 7.5225, so 7.52, if only the sum were
// rounded, instead of 7.53.
TEST(CommissionForPerson, OwnAndLinkedSalesAtTheBandRateEachRoundedToCents) {
  const std::vector<CommissionBand> bands{{0, 1000, 0.05}, {1000, 3000, 0.02}};
  struct Case {
    std::string name;
    int month;
    std::string expected;
  } cases[] = {
      {"张三", 2, "0"},                      // 600 + 400 = 1000 lies on the bound: rate 0
      {"李四", 2, "7.53"},                   // 5.015 -> 5.02 and 100.3 * 0.05 * 0.5 = 2.5075 -> 2.51
      {"李四", 3, "0"},                      // 9000 lies in no band
      {"王五", 1, "40"},   {"王五", 2, ""},  // no sales that month
      {"赵六", 2, ""},     {"张三", 0, ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(payroll::CommissionForPerson(Sales(), c.month, c.name, bands, 0.5), c.expected) << c.name << c.month;
}

// Linked lines count in full here, so 李四 gets 1 + 2.5 = 3.5 without any factor. A month without
// lines gives "0", not the empty text of CommissionForPerson.
TEST(StoredCommission, SumsTheStoredAmountsOfTheMonth) {
  EXPECT_EQ(payroll::StoredCommission(Sales(), 2, "张三"), "10");
  EXPECT_EQ(payroll::StoredCommission(Sales(), 2, "李四"), "3.5");
  EXPECT_EQ(payroll::StoredCommission(Sales(), 4, "李四"), "0");
}

TEST(SalesMonthBefore, JanuaryTakesDecemberOfTheYearBefore) {
  struct Case {
    std::string year;
    int month;
    bool ok;
    std::string salesYear;
    int salesMonth;
  } cases[] = {
      {"2024", 3, true, "2024", 2},  {"2024", 12, true, "2024", 11}, {"2024", 1, true, "2023", 12},
      {"二〇二四", 1, false, "", 0}, {"2024", 0, false, "", 0},      {"2024", 13, false, "", 0},
  };
  for (const Case& c : cases) {
    payroll::SalesMonth sales;
    EXPECT_EQ(payroll::SalesMonthBefore(c.year, c.month, sales), c.ok) << c.year << "/" << c.month;
    // After a refusal the test expects nothing of the output fields.
    if (!c.ok) continue;
    EXPECT_EQ(sales.yearText, c.salesYear);
    EXPECT_EQ(sales.month, c.salesMonth);
  }
}

TEST(CommissionTables, SchemeBandsFactorAndSalesAreReadFromTheCommissionFolder) {
  testsupport::ScopedProgramFolder folder;
  const payroll::PayrollFolders folders = fx::MakeFolders(folder);
  EXPECT_EQ(payroll::ReadCommissionScheme(folders), payroll::CommissionScheme::Off);  // no tc.ini
  const std::pair<std::string, payroll::CommissionScheme> schemes[] = {{"1", payroll::CommissionScheme::Bands},
                                                                       {"2", payroll::CommissionScheme::StoredAmounts},
                                                                       {"3", payroll::CommissionScheme::Off},
                                                                       {"", payroll::CommissionScheme::Off},
                                                                       {"7", payroll::CommissionScheme::Unknown}};
  for (const auto& [text, scheme] : schemes) {
    ASSERT_TRUE(platform::IniWrite(folders.CommissionFile("tc.ini"), "tcfa", "xzfa", text));
    EXPECT_EQ(payroll::ReadCommissionScheme(folders), scheme) << text;
  }

  // The band put in beforehand shows that loading empties the list even when there is no table.
  std::vector<CommissionBand> bands{{1, 2, 3}};
  EXPECT_TRUE(payroll::LoadTotalCommissionBands(folders, bands));  // no table: no bands
  EXPECT_TRUE(bands.empty());
  fx::WriteTable(folders, folders.CommissionFile("zetc.edb"),
                 {{"下限", FieldType::Text, 20}, {"上限", FieldType::Double, 0}, {"比例", FieldType::Text, 20}},
                 {{Value("0"), Value(1000.0), Value("0.01")}, {Value("1000"), Value(3000.0), Value("abc")}});
  ASSERT_TRUE(payroll::LoadTotalCommissionBands(folders, bands));
  ASSERT_EQ(bands.size(), 2u);
  EXPECT_DOUBLE_EQ(bands[0].upper, 1000);
  EXPECT_DOUBLE_EQ(bands[0].rate, 0.01);
  EXPECT_DOUBLE_EQ(bands[1].rate, 0);  // no number: 0

  EXPECT_EQ(payroll::LoadLinkedSalesFactor(folders), 0.0);  // no table: no factor
  fx::WriteTable(folders, folders.CommissionFile("fcbl.edb"), {{"降低", FieldType::Text, 10}},
                 {{Value("0.8")}, {Value("0.2")}});
  // The first row supplies the factor; the 0.2 in the second row has no effect.
  EXPECT_EQ(payroll::LoadLinkedSalesFactor(folders), 0.8);
  // A table that cannot be read is refused by name, never a factor of 0.
  platform::TableCloseAll();
  // Tables are closed before the file is damaged, so that the next load has to read it from disk
  // again.
  testsupport::DamageRecordBlocks(folders.CommissionFile("fcbl.edb"));
  const core::Reading<double> damaged = payroll::LoadLinkedSalesFactor(folders);
  EXPECT_FALSE(damaged);
  EXPECT_NE(damaged.Refusal().find("fcbl.edb"), std::string::npos) << damaged.Refusal();
  platform::TableCloseAll();

  std::vector<SalesLine> lines;
  // Starts as true, so the false below must come from the call. A missing sales table is a
  // successful read, and this flag is what tells it apart from an empty one.
  bool present = true;
  ASSERT_TRUE(payroll::ReadSalesLines(folders, "2024", lines, &present));
  EXPECT_FALSE(present);
  const std::string path = payroll::SalesTablePath(folders, "2024");
  EXPECT_EQ(path, folder / "xsk/bjbdspltw.edb");
  fx::WriteTable(folders, path,
                 {{"提成人", FieldType::Text, 20},
                  {"日期", FieldType::DateTime, 0},
                  {"提成关联", FieldType::Text, 20},
                  {"金额", FieldType::Double, 0},
                  {"提成金额", FieldType::Double, 0}},
                 {{Value("张三"), Value(MakeDateTime(2024, 2, 3)), Value(""), Value(100.0), Value(1.5)}});
  ASSERT_TRUE(payroll::ReadSalesLines(folders, "2024", lines, &present));
  EXPECT_TRUE(present);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].person, "张三");
  EXPECT_EQ(lines[0].date.month, 2);
  EXPECT_DOUBLE_EQ(lines[0].commission, 1.5);
}

// A blank amount empties the cells in whole mode but counts as 0 when adding: 0.2 stays 0.2 and
// its row is still reported. A cell that is no amount is skipped by adding and subtracting, and
// its row is not reported.
TEST(FillPaySheetColumn, ModesWriteEveryEmployeeRowAndNothingElse) {
  struct Case {
    int mode;
    std::optional<core::Money> amount;  // none: the box left blank
    std::vector<std::string> expected;  // column 2 of rows 2 and 3
    std::vector<int> changed;
  } cases[] = {
      {payroll::kFillWhole, std::nullopt, {"", ""}, {2, 3}},
      {payroll::kFillWhole, core::Money::Yuan(88), {"88", "88"}, {2, 3}},
      // Added exactly; "abc" is no amount and stays for the save to name.
      {payroll::kFillAdd, core::Money::Cents(10), {"0.3", "abc"}, {2}},
      {payroll::kFillSubtract, core::Money::Cents(150), {"-1.3", "abc"}, {2}},
      {payroll::kFillAdd, std::nullopt, {"0.2", "abc"}, {2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.mode) + " " + (c.amount ? c.amount->ToText() : "none"));
    platform::grid::GridModel sheet;
    fx::LayOutPaySheet(sheet, {"张三", "李四"}, {"基本工资", "奖金"}, {"社保"}, {{"1000", "0.2"}, {"900", "abc"}});
    std::vector<int> changed;
    ASSERT_TRUE(payroll::FillPaySheetColumn(sheet, c.mode, 2, c.amount, [&](int r) { changed.push_back(r); }));
    EXPECT_EQ(sheet.text(2, 2), c.expected[0]);
    EXPECT_EQ(sheet.text(3, 2), c.expected[1]);
    EXPECT_EQ(changed, c.changed);
    EXPECT_EQ(sheet.text(1, 2), "奖金");
    EXPECT_EQ(sheet.text(4, 0), "累计");
  }
}

TEST(FillPaySheetColumn, RefusesTheNameAndTotalColumns) {
  platform::grid::GridModel sheet;
  fx::LayOutPaySheet(sheet, {"张三"}, {"基本工资"}, {"社保"}, {{"1000", "100"}});
  // With one earning and one deduction, columns 1 and 2 are the items. Column 3 is the total, and
  // 4 and -1 lie outside the sheet.
  for (int column : {0, 3, 4, -1})
    EXPECT_FALSE(payroll::FillPaySheetColumn(sheet, payroll::kFillWhole, column, core::Money::Yuan(5), {})) << column;
  // Column 1 would accept an amount, so this refusal is due to the mode: commission figures are
  // not written through this function.
  EXPECT_FALSE(payroll::FillPaySheetColumn(sheet, payroll::kFillCommission, 1, core::Money::Yuan(5), {}));
  EXPECT_EQ(fx::RowTexts(sheet, 2), (std::vector<std::string>{"张三", "1000", "100", ""}));
}

// Without employees 累计 moves up to row 2, directly below the headings, where a fill that assumed
// at least one employee would overwrite it. Having nothing to write still counts as success.
TEST(FillPaySheetColumn, ASheetWithoutEmployeesWritesNothing) {
  platform::grid::GridModel sheet;
  fx::LayOutPaySheet(sheet, {}, {"基本工资"}, {"社保"});
  EXPECT_TRUE(payroll::FillPaySheetColumn(sheet, payroll::kFillWhole, 1, core::Money::Yuan(5), {}));
  EXPECT_EQ(sheet.text(2, 0), "累计");
  EXPECT_EQ(sheet.text(1, 1), "基本工资");
}

}  // namespace
