// Voucher printing without windows: the layout a print mode and colour choose,
// the texts handed to the engine, the batch checks, and the printed forms of
// the eight layouts (rows a page, blank rows, totals, header and signers),
// written to PDF for a person to look at.
#include <gtest/gtest.h>

#include "platform/fs/folders.h"
#include "platform/ini/ini_file.h"
#include "platform/report/report_api.h"
#include "report_fixtures.h"
#include "support/test_support.h"
#include "voucher_fixture.h"
#include "vouchers/voucher_print_report.h"
#include "vouchers/voucher_print_rows.h"

namespace {

using printing::ReportTemplate;
using reporttest::Text;
using vouchers::VoucherLine;
using vouchers::VoucherLines;
using vouchers::VoucherPrintRun;

// Builds one line with everything the print reads filled in. Year, day, attachments and signers
// are the same for each line, so a test that needs vouchers to differ there must overwrite them
// afterwards.
VoucherLine Stored(int month, int number, int lineNo, const std::string& account, std::int64_t debitCents,
                   std::int64_t creditCents) {
  VoucherLine l = voucherfixture::Line(account, debitCents, creditCents);
  l.year = 2026;
  l.month = month;
  l.day = 15;
  l.number = number;
  l.lineNo = lineNo;
  l.narration = "摘要" + std::to_string(lineNo);
  l.attachments = 2;
  l.chief = "王主管";
  l.cashier = "李出纳";
  l.reviewer = "赵审核";
  l.maker = "张会计";
  return l;
}

// A balanced voucher of n lines: n - 1 debits of 10.00 and one credit.
VoucherLines Voucher(int month, int number, int n) {
  VoucherLines lines;
  for (int i = 1; i < n; ++i) lines.push_back(Stored(month, number, i, "管理费用", 1000, 0));
  // The credit equals the sum of the debits: n = 3 gives two debits of 10.00 and a credit of
  // 20.00. With n = 1 the loop adds nothing and the one line left is a credit of zero, which still
  // balances.
  lines.push_back(Stored(month, number, n, "库存现金", 0, 1000 * (n - 1)));
  return lines;
}

// The print mode is the 11th comma-separated field and the colour the 14th. A batch takes layout 3
// + 2 * mode, plus one unless the colour is "0": mode 2 with colour "1" gives 3 + 4 + 1, Voucher8.
// A single voucher looks at the colour alone and takes Voucher1 or Voucher2.
TEST(VoucherPrintLayout, ModeAndColourChooseTheLayout) {
  struct Case {
    VoucherPrintRun run;
    const char* layout;
    // Empty means that the mode has no layout, which is a result of its own and not a fall back to
    // some default layout.
    std::optional<ReportTemplate> expected;
  };
  const auto single = VoucherPrintRun::Single, batch = VoucherPrintRun::Batch;
  const Case cases[] = {
      {single, vouchers::kVoucherPrintLayoutDefault, ReportTemplate::Voucher1},
      {batch, vouchers::kVoucherPrintLayoutDefault, ReportTemplate::Voucher5},  // 分割套打, sky blue
      // The single voucher ignores the print mode, even one without a layout.
      {single, "20,20,15,15,0.8,0.5,0,A4,21.0,29.7,2,2,仿宋,1,6", ReportTemplate::Voucher2},
      {single, "20,20,15,15,0.8,0.5,0,A4,21.0,29.7,9,2,仿宋,0,6", ReportTemplate::Voucher1},
      {batch, "20,20,15,15,0.8,0.5,0,A4,21.0,29.7,0,2,仿宋,0,6", ReportTemplate::Voucher3},
      {batch, "20,20,15,15,0.8,0.5,0,A4,21.0,29.7,0,2,仿宋,1,6", ReportTemplate::Voucher4},
      {batch, "20,20,15,15,0.8,0.5,0,A4,21.0,29.7,1,2,仿宋,1,6", ReportTemplate::Voucher6},
      {batch, "20,20,15,15,0.8,0.5,0,A4,21.0,29.7,2,2,仿宋,0,6", ReportTemplate::Voucher7},
      {batch, "20,20,15,15,0.8,0.5,0,A4,21.0,29.7,2,2,仿宋,1,6", ReportTemplate::Voucher8},
      // Only the exact text "0" is sky blue.
      {batch, "20,20,15,15,0.8,0.5,0,A4,21.0,29.7,2,2,仿宋,00,6", ReportTemplate::Voucher8},
      {single, "20,20,15,15,0.8,0.5,0,A4,21.0,29.7,1,2,仿宋,,6", ReportTemplate::Voucher2},
      // Another report's ten fields: mode empty (0) and colour empty (dark green).
      {batch, "20,20,15,15,8,5,0,A4,21.0,29.7", ReportTemplate::Voucher4},
      // The mode's whole part counts; beyond the three modes there is no layout.
      {batch, "20,20,15,15,0.8,0.5,0,A4,21.0,29.7,1.9,2,仿宋,0,6", ReportTemplate::Voucher5},
      {batch, "20,20,15,15,0.8,0.5,0,A4,21.0,29.7,3,2,仿宋,0,6", std::nullopt},
      {batch, "20,20,15,15,0.8,0.5,0,A4,21.0,29.7,-1,2,仿宋,0,6", std::nullopt},
      {batch, "20,20,15,15,0.8,0.5,0,A4,21.0,29.7,1e300,2,仿宋,0,6", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.run == single ? "single " : "batch ") + c.layout);
    // The layout text is fitted to 15 fields first, so a shorter text yields empty fields where
    // the mode and colour would stand and the choice can still be made.
    EXPECT_EQ(vouchers::ChooseVoucherTemplate(c.run, printing::FitLayoutFields(c.layout, 15)), c.expected);
  }
}

// The steps share one dycc.ini and build on each other: first no settings, then both keys written,
// then one key overwritten. Their order matters, since each expectation describes the file as the
// writes before it left it.
TEST(VoucherPrintLayout, TheUnitsSettingsAreReadWithTheirDefaults) {
  testsupport::ScopedProgramFolder folder;
  const std::string unit = folder / "hsk/1001";
  const std::string ini = unit + "/dycc.ini";
  ASSERT_TRUE(platform::CreateFolder(unit));
  // No settings at all: the print's own default, signers not fixed.
  EXPECT_EQ(vouchers::ChooseVoucherTemplate(VoucherPrintRun::Batch, vouchers::VoucherPrintLayout(unit)),
            ReportTemplate::Voucher5);
  EXPECT_FALSE(vouchers::SignersFixed(unit));
  // This stored text has ten fields and so no mode or colour. The result below is Voucher4, from
  // an empty mode and an empty colour; had the missing fields been taken from the default layout,
  // it would be Voucher5 again.
  ASSERT_TRUE(platform::IniWrite(ini, "记帐凭证", "边距文本", "20,20,15,15,8,5,0,A4,21.0,29.7"));
  ASSERT_TRUE(platform::IniWrite(ini, "记帐凭证", "固定", "是"));
  EXPECT_EQ(vouchers::ChooseVoucherTemplate(VoucherPrintRun::Batch, vouchers::VoucherPrintLayout(unit)),
            ReportTemplate::Voucher4);
  EXPECT_TRUE(vouchers::SignersFixed(unit));
  // The value has a trailing space on purpose: it must read as not fixed, and it also replaces the
  // 是 written above.
  ASSERT_TRUE(platform::IniWrite(ini, "记帐凭证", "固定", "否 "));
  EXPECT_FALSE(vouchers::SignersFixed(unit));
}

// A line's record is a list of texts matched by position. Its 14 entries stand in the order of the
// first 14 field names that EveryLayoutLoadsWithTheContractsFieldsAndParameters expects in each
// layout, so moving an entry would print it under another field's name.
TEST(VoucherPrintRecord, AnAccountLineHeadingDetailsPrintsNoAmounts) {
  VoucherLine ordinary = Stored(3, 7, 1, "管理费用", 123450, 0);
  VoucherLine heading = ordinary;
  heading.kind = vouchers::kAccountLine;
  VoucherLine allocation = ordinary;
  allocation.kind = vouchers::kAllocationLine;
  // Amounts are handed over as plain numbers: 123450 cents becomes "1234.5" without a closing
  // zero, and the credit of nothing becomes "0". The two decimals seen on the page are not part of
  // the record.
  const std::vector<std::string> expected = {"摘要1",  "管理费用", "",       "1234.5", "0",    "2", "王主管",
                                             "李出纳", "赵审核",   "张会计", "7",      "2026", "3", "15"};
  EXPECT_EQ(vouchers::VoucherPrintRecord(ordinary), expected);
  // An allocation line keeps its amounts; of the three kinds compared here, just the account line
  // loses them.
  EXPECT_EQ(vouchers::VoucherPrintRecord(allocation), expected);
  std::vector<std::string> blank = expected;
  // Both amounts become empty texts, not "0", while the other twelve entries stay, so the heading
  // row still shows its account and narration.
  blank[3] = blank[4] = "";
  EXPECT_EQ(vouchers::VoucherPrintRecord(heading), blank);

  using Parameters = std::vector<std::pair<std::string, std::string>>;
  // The maker prints whether or not the other signers are fixed.
  EXPECT_EQ(vouchers::SingleVoucherParameters(ordinary, false), (Parameters{{"附件数", "2"}, {"制单", "张会计"}}));
  // With fixed signers the three others follow the attachments and the maker. The comparison is of
  // ordered pairs, so a change in their order fails here too.
  EXPECT_EQ(
      vouchers::SingleVoucherParameters(ordinary, true),
      (Parameters{{"附件数", "2"}, {"制单", "张会计"}, {"主管", "王主管"}, {"出纳", "李出纳"}, {"审核", "赵审核"}}));
}

// The boxes are checked in stages: an empty box first, then year, first month and last month as
// whole numbers in range, and last whether the months run backwards. The first failure decides the
// message, so "x", "a", "b" complains of the year alone, and "0", "13" of the first month.
TEST(VoucherBatchChecks, BoxesAreReadOnceOrRefusedInOrder) {
  struct Case {
    const char* year;
    const char* first;
    const char* last;
    const char* message;  // "" read
  };
  for (const Case& c :
       {Case{"", "1", "2", "没有选择年月日期"}, Case{"2026", "", "2", "没有选择年月日期"},
        Case{"2026", "1", "", "没有选择年月日期"}, Case{"2026", "4", "3", "月份填列错误，请修改"},
        Case{"2026", "3", "3", ""}, Case{"2026", "1", "12", ""},
        Case{"2026", "3.1", "3", "起始月份应为1至12的整数：3.1"}, Case{"2026", "0", "13", "起始月份应为1至12的整数：0"},
        Case{"2026", "1", "13", "终止月份应为1至12的整数：13"}, Case{"x", "a", "b", "年份应为1至9999的整数：x"},
        Case{"2026", "a", "3", "起始月份应为1至12的整数：a"}}) {
    SCOPED_TRACE(std::string(c.year) + "/" + c.first + "/" + c.last);
    const vouchers::BatchMonthsRead r = vouchers::ReadPeriodBoxes(c.year, c.first, c.last);
    EXPECT_EQ(r.refusal.text, c.message);
    EXPECT_EQ(r.refusal.icon, r.refusal.text.empty() ? 0 : 16);
    // The months are present exactly when there is no refusal, so a caller may test either one.
    EXPECT_EQ(r.months.has_value(), r.refusal.text.empty());
  }
  // Spaces around the year are accepted.
  const vouchers::BatchMonthsRead span = vouchers::ReadPeriodBoxes(" 2026 ", "3", "4");
  ASSERT_TRUE(span.months);
  // Packs the three values into one number so that a single comparison checks them all: 2026 *
  // 10000 + 3 * 100 + 4 = 20260304.
  EXPECT_EQ(span.months->year * 10000 + span.months->firstMonth * 100 + span.months->lastMonth, 20260304);
  EXPECT_EQ(vouchers::ReadMonthBoxes("2026", "").refusal.text, "没有选择年月日期");
  EXPECT_EQ(vouchers::ReadMonthBoxes("", "3").refusal.icon, 16);
  EXPECT_EQ(vouchers::ReadMonthBoxes("2026", "三").refusal.text, "月份应为1至12的整数：三");
  ASSERT_TRUE(vouchers::ReadMonthBoxes("2026", "3").months);
  // A single month also fills lastMonth, as a span that ends in the month asked for.
  EXPECT_EQ(vouchers::ReadMonthBoxes("2026", "3").months->lastMonth, 3);

  // The wheel: from 0 when empty, no bounds either way; a text that is no number stays.
  for (auto [text, step, expected] : {std::tuple{"", 1, "1"},
                                      {"", -1, "-1"},
                                      {"12", 1, "13"},
                                      {"1", -2, "-1"},
                                      {"2026", 3, "2029"},
                                      {"abc", 1, "abc"},
                                      {"1.5", 1, "1.5"}})
    EXPECT_EQ(vouchers::WheelStepped(text, step), expected) << text << " " << step;
}

// The eight lines are voucher 2 of March at indexes 0 and 1, voucher 1 of March at 2 to 4, voucher
// 1 of April at 5 and 6, and voucher 5 of March at 7. The indexes used below depend on this order.
TEST(VoucherBatchChecks, SpanAndTickedNumbersChooseWholeVouchers) {
  VoucherLines lines;
  for (const VoucherLines& v : {Voucher(3, 2, 2), Voucher(3, 1, 3), Voucher(4, 1, 2), Voucher(3, 5, 1)})
    lines.insert(lines.end(), v.begin(), v.end());
  // The year is changed on one line of a voucher, not on the whole, which shows that the span is
  // tested line by line: voucher 2 keeps its other line.
  lines[0].year = 2025;  // one line of another year never counts
  std::vector<int> marchNumbers;
  VoucherLines march;
  for (const VoucherLine& l : lines)
    if (vouchers::InMonthSpan(l, {2026, 3, 3})) march.push_back(l);
  // Voucher 2 has one line left, voucher 1 three and voucher 5 one: 1 + 3 + 1 = 5.
  EXPECT_EQ(march.size(), 5u);
  // The numbers come in the order in which the vouchers first appear, neither sorted nor repeated
  // for a voucher of several lines.
  EXPECT_EQ(vouchers::VoucherNumbersInOrder(march), (std::vector<int>{2, 1, 5}));
  // The numbers are ticked as 5, 2 but the lines come back as 2, 5: the ticks select lines and the
  // stored order stands.
  const VoucherLines ticked = vouchers::LinesOfNumbers(march, {5, 2});
  ASSERT_EQ(ticked.size(), 2u);
  EXPECT_EQ(ticked[0].number, 2);
  EXPECT_EQ(ticked[1].number, 5);
  int spanned = 0;
  for (const VoucherLine& l : lines) spanned += vouchers::InMonthSpan(l, {2026, 3, 4}) ? 1 : 0;
  // March and April together take in all eight lines but the one of 2025.
  EXPECT_EQ(spanned, 7);
  // Both March and April have a voucher 1, so the number alone does not identify a voucher; the
  // month must match as well.
  EXPECT_TRUE(vouchers::InVoucher(lines[2], {2026, 3, 1}));
  EXPECT_FALSE(vouchers::InVoucher(lines[2], {2026, 4, 1}));
}

// ---------------------------------------------------------------------------
// The printed forms.

platform::report::LaidReport Laid(ReportTemplate layout, VoucherPrintRun run, const VoucherLines& lines,
                                  bool fixedSigners = false) {
  vouchers::VoucherPrintJob job{run, layout, "演示单位", lines, fixedSigners};
  std::string error;
  const platform::report::ReportHandle report = vouchers::MakeVoucherReport(job, &error);
  // A helper that returns a value cannot use the ASSERT macros, which return without one. A
  // failure is recorded here and an empty result goes back, so callers must check the number of
  // forms before they index into them.
  EXPECT_TRUE(report) << error;
  platform::report::LaidReport laid;
  if (report) {
    EXPECT_TRUE(report->Generate(laid)) << report->LastError();
  }
  return laid;
}

VoucherLines Batch(const std::vector<int>& sizes) {
  VoucherLines lines;
  for (std::size_t i = 0; i < sizes.size(); ++i) {
    // Vouchers are numbered from 1 in the order of their sizes, all in March: sizes {2, 7, 1} give
    // vouchers 1, 2 and 3.
    const VoucherLines v = Voucher(3, static_cast<int>(i) + 1, sizes[i]);
    lines.insert(lines.end(), v.begin(), v.end());
  }
  return lines;
}

// Where a layout has six rows a page, each page is filled up to six: a voucher of 7 lines gives 6
// + 0 and then 1 + 5 blank. Totals stand on a voucher's last page alone, and the page counter
// starts again with each voucher. Whole-page layouts keep all 7 lines on one form and add no blank
// rows.
TEST(VoucherPrintForms, RowsSplitIntoPagesWithBlankRowsAndOneTotalsRowAVoucher) {
  struct Page {
    int dataRows, blankRows;
    std::string pageText;  // the page counter
    bool totals;
  };
  struct Case {
    const char* name;
    ReportTemplate layout;
    VoucherPrintRun run;
    std::vector<int> voucherSizes;
    std::vector<Page> pages;
  };
  const auto single = VoucherPrintRun::Single, batch = VoucherPrintRun::Batch;
  // Sizes 6 and 7 stand on either side of the page limit: six lines must not open a second page,
  // and the seventh must. The empty batch still gives one form, with six blank rows and no totals.
  const Case cases[] = {
      {"single of 2", ReportTemplate::Voucher1, single, {2}, {{2, 4, "第1页 共1页", true}}},
      {"single of 6", ReportTemplate::Voucher2, single, {6}, {{6, 0, "第1页 共1页", true}}},
      {"single of 7",
       ReportTemplate::Voucher1,
       single,
       {7},
       {{6, 0, "第1页 共2页", false}, {1, 5, "第2页 共2页", true}}},
      {"form pages",
       ReportTemplate::Voucher3,
       batch,
       {2, 7, 1},
       {{2, 4, "第1页 共1页", true},
        {6, 0, "第1页 共2页", false},
        {1, 5, "第2页 共2页", true},
        {1, 5, "第1页 共1页", true}}},
      {"divided",
       ReportTemplate::Voucher6,
       batch,
       {2, 7},
       {{2, 4, "第1页 共1页", true}, {6, 0, "第1页 共2页", false}, {1, 5, "第2页 共2页", true}}},
      {"whole pages",
       ReportTemplate::Voucher7,
       batch,
       {2, 7},
       {{2, 0, "第1页 共1页", true}, {7, 0, "第1页 共1页", true}}},
      {"empty batch", ReportTemplate::Voucher5, batch, {}, {{0, 6, "第1页 共1页", false}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto laid = Laid(c.layout, c.run, Batch(c.voucherSizes));
    // The loop reads laid.forms by the index of the expected pages, so a wrong count has to stop
    // the test here.
    ASSERT_EQ(laid.forms.size(), c.pages.size());
    for (std::size_t f = 0; f < c.pages.size(); ++f) {
      SCOPED_TRACE("form " + std::to_string(f));
      const int form = static_cast<int>(f);
      EXPECT_EQ(laid.forms[f].dataRows, c.pages[f].dataRows);
      EXPECT_EQ(laid.forms[f].blankRows, c.pages[f].blankRows);
      EXPECT_EQ(Text(laid, form, "页数"), c.pages[f].pageText);
      // Counting the items, instead of reading the first one's text, also catches a totals row
      // printed twice.
      EXPECT_EQ(reporttest::Texts(laid, form, "合计").size(), c.pages[f].totals ? 1u : 0u);
      EXPECT_EQ(Text(laid, form, "标题"), "记  账  凭  证");
    }
  }
  // Three forms to a sheet when divided.
  EXPECT_EQ(Laid(ReportTemplate::Voucher5, batch, Batch({2, 7, 1, 1})).SheetCount(), 2);
}

TEST(VoucherPrintForms, HeadingsTotalsAndSignersOfEachVoucher) {
  VoucherLines lines = Voucher(3, 4, 2);
  // An account line of 100.00 heading two details: only the details count.
  VoucherLine heading = Stored(3, 4, 3, "应收账款", 10000, 0);
  // Without this kind the heading would count beside its own details, and the debit total would be
  // 10 + 100 + 60 + 40 = 210.00 instead of 110.00.
  heading.kind = vouchers::kAccountLine;
  // The details leave the account empty and name a detail account instead; the account they belong
  // to stands in the heading above.
  VoucherLine first = Stored(3, 4, 4, "", 6000, 0);
  first.detailAccount = "甲公司";
  VoucherLine second = Stored(3, 4, 5, "", 4000, 0);
  second.detailAccount = "乙公司";
  VoucherLine credit = Stored(3, 4, 6, "银行存款", 0, 10000);
  lines.insert(lines.end(), {heading, first, second, credit});

  auto laid = Laid(ReportTemplate::Voucher1, VoucherPrintRun::Single, lines, true);
  ASSERT_EQ(laid.forms.size(), 1u);
  EXPECT_EQ(Text(laid, 0, "核算单位"), "演示单位");
  EXPECT_EQ(Text(laid, 0, "日期"), "2026年3月15日");
  EXPECT_EQ(Text(laid, 0, "凭证字号"), "4");
  // One text for each row of the form. A zero amount prints as an empty cell, as in the two credit
  // rows, and so does the heading in the third row, although it holds 100.00.
  EXPECT_EQ(reporttest::Texts(laid, 0, "借方金额"), (std::vector<std::string>{"10.00", "", "", "60.00", "40.00", ""}));
  EXPECT_EQ(reporttest::Texts(laid, 0, "明细科目")[3], "甲公司");
  // 10.00 from the first pair of lines and 60.00 + 40.00 from the details. The credits, 10.00 +
  // 100.00, reach the same sum, so the voucher balances only if the heading is left out.
  EXPECT_EQ(Text(laid, 0, "借方合计"), "￥110.00");
  EXPECT_EQ(Text(laid, 0, "贷方合计"), "￥110.00");
  EXPECT_EQ(Text(laid, 0, "附件"), "附件2张");
  EXPECT_EQ(Text(laid, 0, "会计主管"), "王主管");
  EXPECT_EQ(Text(laid, 0, "制单"), "张会计");

  // Signers not fixed: the single voucher prints only its maker, the attachments still.
  laid = Laid(ReportTemplate::Voucher2, VoucherPrintRun::Single, lines, false);
  // The lines still hold these three names; they stay off the page because the single voucher's
  // layout is given them as parameters only when they are fixed.
  for (const char* signer : {"会计主管", "出纳", "审核"}) EXPECT_EQ(Text(laid, 0, signer), "") << signer;
  EXPECT_EQ(Text(laid, 0, "制单"), "张会计");
  EXPECT_EQ(Text(laid, 0, "附件"), "附件2张");

  // A batch prints each voucher's own signers and attachments, whatever 固定 says.
  VoucherLines batch = Voucher(3, 1, 2);
  VoucherLines other = Voucher(3, 2, 2);
  // The change is made on every line of the voucher, so the expectations hold whichever line
  // supplies the heading and the signers.
  for (VoucherLine& l : other) {
    l.chief = "钱主管";
    l.attachments = 5;
    l.day = 20;
  }
  batch.insert(batch.end(), other.begin(), other.end());
  laid = Laid(ReportTemplate::Voucher3, VoucherPrintRun::Batch, batch, false);
  ASSERT_EQ(laid.forms.size(), 2u);
  // Two vouchers with different chiefs show that the signers are taken anew for each one; values
  // set once for the whole report would repeat the first name.
  EXPECT_EQ(Text(laid, 0, "会计主管"), "王主管");
  EXPECT_EQ(Text(laid, 1, "会计主管"), "钱主管");
  EXPECT_EQ(Text(laid, 1, "附件"), "附件5张");
  EXPECT_EQ(Text(laid, 1, "日期"), "2026年3月20日");
  EXPECT_EQ(Text(laid, 1, "凭证字号"), "2");
  // The total covers this voucher alone: 10.00, not the 20.00 of the whole batch.
  EXPECT_EQ(Text(laid, 1, "借方合计"), "￥10.00");
}

TEST(VoucherPrintForms, EveryLayoutLoadsWithTheContractsFieldsAndParameters) {
  // The loop and the checks below use the enum's numeric values and need the eight layouts to be
  // consecutive, with Voucher1 at 9: then 13 and 14 are Voucher5 and Voucher6, and 15 and 16 are
  // Voucher7 and Voucher8.
  for (int n = static_cast<int>(ReportTemplate::Voucher1); n <= static_cast<int>(ReportTemplate::Voucher8); ++n) {
    SCOPED_TRACE(n);
    platform::report::Report report;
    // A layout that does not load leaves no model to look at, so the test stops instead of going
    // on to the fields.
    ASSERT_TRUE(printing::LoadReportTemplate(report, static_cast<ReportTemplate>(n))) << report.LastError();
    const std::vector<std::string> fields = {"摘要", "总账科目", "明细科目", "借方金额", "贷方金额",
                                             "附件", "会计主管", "出纳",     "审核",     "制单",
                                             "号",   "年",       "月",       "日",       "记账"};
    ASSERT_EQ(report.Model().fields.size(), fields.size());
    // Names are compared by position, since the records handed to the report carry values without
    // names.
    for (std::size_t i = 0; i < fields.size(); ++i) EXPECT_EQ(report.Model().fields[i].name, fields[i]);
    for (const char* p : {"日期", "字号", "顺序号", "制单", "出纳", "审核", "附件数", "核算单位", "主管"})
      EXPECT_TRUE(platform::report::FindParameter(report.Model(), p)) << p;
    // The first four layouts, those for single vouchers and form pages, have a paper size of their
    // own; the height is checked for these alone.
    const bool voucherPaper = n <= static_cast<int>(ReportTemplate::Voucher4);
    EXPECT_EQ(report.Model().printer.paperSize == platform::report::kPaperSizeCustom, voucherPaper);
    if (voucherPaper) {
      EXPECT_DOUBLE_EQ(report.Model().printer.paperHeight, 11);
    }
    const bool divided = n == 13 || n == 14;
    // A divided sheet holds three forms, so five forms, for example, need two sheets.
    EXPECT_EQ(report.Model().printer.pageDivideCount, divided ? 3 : 1);
    // Zero sets no fixed number of rows, which is why the whole-page layouts neither split a
    // voucher nor fill it up with blank rows.
    EXPECT_EQ(report.Model().detail.rowsPerPage, n >= 15 ? 0 : 6);
    // Odd numbers are the sky blue layouts and even ones the dark green, the same pairs that the
    // colour setting chooses between.
    const unsigned colour = n % 2 == 1 ? 0xFF0099FF : 0xFF006600;
    EXPECT_EQ(report.Model().detail.lineColor, colour);
  }
}

TEST(VoucherPrintForms, ALayoutThatCannotBeLoadedPrintsNothing) {
  // 99 lies outside the eight layouts. The cast compiles, so the refusal has to come when the
  // layout is loaded.
  const vouchers::VoucherPrintJob job{VoucherPrintRun::Batch, static_cast<ReportTemplate>(99), "演示单位",
                                      Voucher(3, 1, 2), false};
  std::string error;
  EXPECT_EQ(vouchers::MakeVoucherReport(job, &error), nullptr);
  EXPECT_FALSE(error.empty());
  // Preview and PDF report the failure through their return value. The PDF call passes no error
  // text here, so that argument must remain optional.
  EXPECT_FALSE(vouchers::PreviewVoucherPrint(job, nullptr));
  EXPECT_FALSE(vouchers::VoucherPrintToPdf(job, testsupport::OutputFolder("vouchers") + "/never.pdf"));
}

TEST(VoucherPrintForms, PdfOfATwoLineVoucherAndOfABatchOfThree) {
  reporttest::UseChineseFonts();
  const std::string out = testsupport::OutputFolder("vouchers");
  VoucherLines two = Voucher(3, 12, 2);
  two[0].narration = "购买办公用品";
  // Both amounts are replaced with the same 1234.56, because changing one alone would unbalance
  // the voucher.
  two[0].debit = core::Money::Cents(123456);
  two[1].narration = "付现金FH261214t4";  // a document's number: Latin letters with digits
  two[1].credit = core::Money::Cents(123456);
  std::string error;
  EXPECT_TRUE(vouchers::VoucherPrintToPdf({VoucherPrintRun::Single, ReportTemplate::Voucher1, "演示单位", two, true},
                                          out + "/voucher_single.pdf", &error))
      << error;
  // The PDF reads back as printed: 页 and the account names as typed, not as
  // the radicals that share their glyphs (⻚, ⾦), and the digits of a number
  // among Latin letters (not "付现金FH").
  if (const std::optional<std::string> text = testsupport::PdfText(out + "/voucher_single.pdf")) {
    // Each text is searched for separately, so its place on the page does not matter. When no text
    // can be had from the PDF, these checks are skipped and the test rests on the results of the
    // print calls.
    for (const char* typed : {"页", "管理费用", "库存现金", "购买办公用品", "付现金FH261214t4", "演示单位"})
      EXPECT_NE(text->find(typed), std::string::npos) << typed << " in\n" << *text;
  }
  // Signers not fixed: the page names only the maker.
  EXPECT_TRUE(vouchers::VoucherPrintToPdf({VoucherPrintRun::Single, ReportTemplate::Voucher2, "演示单位", two, false},
                                          out + "/voucher_single_maker_only.pdf", &error))
      << error;
  // Sizes 2, 7 and 3 give 1 + 2 + 1 = 4 forms, so at three to a sheet this file shows both a full
  // sheet and one begun.
  EXPECT_TRUE(vouchers::VoucherPrintToPdf(
      {VoucherPrintRun::Batch, ReportTemplate::Voucher5, "演示单位", Batch({2, 7, 3}), false},
      out + "/voucher_batch.pdf", &error))
      << error;
  // One voucher of three lines on a form page: three rows of data and three blank ones, in dark
  // green.
  EXPECT_TRUE(
      vouchers::VoucherPrintToPdf({VoucherPrintRun::Batch, ReportTemplate::Voucher4, "演示单位", Batch({3}), false},
                                  out + "/voucher_form_pages_green.pdf", &error))
      << error;
}

}  // namespace
