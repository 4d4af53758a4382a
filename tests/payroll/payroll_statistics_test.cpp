/*
 * Checks the payroll statistics in three layers that share one set of sample months. The first
 * tests call the functions that read the date boxes, decide which months lie in a period and add
 * up the saved months. The next ones lay those results out on a bare grid and check titles, merged
 * cells and the 累计 row. The window tests write the same months to a temporary folder, open the
 * statistics window and run its toolbar items, so the same figures, such as 3100 and 280 for 工资A
 * in 2023, turn up again there.
 */
#include "payroll/payroll_statistics.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <string>
#include <vector>

#include "core/typed_reading.h"
#include "payroll/payroll_statistics_window.h"
#include "payroll_stats_fixture.h"
#include "platform/forms/form.h"
#include "platform/forms/modal.h"
#include "platform/forms/runtime.h"
#include "platform/grid/grid_control.h"
#include "platform/grid/grid_operations.h"
#include "platform/report/report_layout.h"
#include "platform/report/report_preview.h"
#include "platform/text/date_time.h"
#include "printing/grid_print.h"
#include "support/key_typing.h"
#include "support/kit_start.h"

namespace {

using platform::MakeDateTime;
using platform::forms::ModalAnswer;
using platform::forms::ModalKind;
using platform::forms::ModalRequest;
namespace fx = payroll_stats_fixture;
using Texts = std::vector<std::string>;

// The part of a saved header after the names; the names of the month are put in front of it.
const char kHeaderA[] = "&基本工资!奖金!社保";

// Two sets and three months: set A in March and October 2023 (李四 missing in
// October) and March 2024, set B in March 2023.
std::vector<fx::SavedMonth> ThreeMonthsTwoSets() {
  // In the amounts, an ampersand separates rows and an exclamation mark separates cells; the last
  // row holds the column totals and the last cell of a row its net pay. For 张三 in March 2023 that
  // is 1000 + 200 - 100 = 1100. The last two fields are the month's earnings and deductions, here
  // 1800 + 300 = 2100 and 180.
  return {
      {"工资A", "2023", "3", "1000!200!100!1100&800!100!80!820&1800!300!180!1920", std::string("张三!李四") + kHeaderA,
       "2", "2100", "180"},
      {"工资B", "2023", "3", "1500.5!150!20!1330.5&1500.5!150!20!1330.5", "王五&基本工资!社保!个税", "1", "1500.5",
       "170"},
      {"工资A", "2023", "10", "1000!0!100!900&1000!0!100!900", std::string("张三") + kHeaderA, "2", "1000", "100"},
      {"工资A", "2024", "3", "1100!0!110!990&800!0!80!720&1900!0!190!1710", std::string("张三!李四") + kHeaderA, "2",
       "1900", "190"},
  };
}

payroll::StatisticsPeriod Period(int y1, int m1, int y2, int m2) { return {y1, m1, y2, m2}; }

// The two date boxes are read once: the dates for the totals and their heading, or why not.
TEST(StatisticsPeriod, TheDateBoxesGiveTheDatesOrSayWhy) {
  // The refusal is empty when the dates were read. A missing date gets its own wording, apart from
  // one that cannot be read, and equal dates are accepted, since the start is refused only when it
  // is later than the end.
  struct Case {
    const char *start, *end;
    bool read;
    std::string refusal;
  } cases[] = {
      {"2023-03-05", "2023-06-20", true, ""},
      {"2023-03-05", "2023-03-05", true, ""},
      {"", "2023-06-20", false, "请填写开始时间"},
      {"2023-03-05", "abc", false, platform::TypedDateRefusal("结束时间", "abc")},
      {"2023-13-01", "2023-06-20", false, platform::TypedDateRefusal("开始时间", "2023-13-01")},
      {"2023-06-20", "2023-03-05", false, "开始时间（2023-06-20）晚于结束时间（2023-03-05），请改正"},
  };
  for (const Case& c : cases) {
    const core::Reading<payroll::StatisticsDates> dates = payroll::ReadStatisticsDates(c.start, c.end);
    EXPECT_EQ(bool(dates), c.read) << c.start << " " << c.end;
    EXPECT_EQ(dates.Refusal(), c.refusal) << c.start << " " << c.end;
  }
  // Blanks around the typed text are ignored.
  const auto dates = payroll::ReadStatisticsDates("2023-03-05", " 2023-06-20 ");
  ASSERT_TRUE(dates);
  EXPECT_EQ(dates->start, MakeDateTime(2023, 3, 5));
  EXPECT_EQ(dates->end, MakeDateTime(2023, 6, 20));
}

TEST(StatisticsPeriod, MonthsRunAsTheCalendarDoesAndDaysPlayNoPart) {
  const payroll::StatisticsPeriod spring = payroll::PeriodOf(MakeDateTime(2023, 3, 5), MakeDateTime(2023, 6, 20));
  // Crosses a year end, so year and month have to be compared together: 2022/12 lies inside
  // although 12 is greater than the closing month 2.
  const payroll::StatisticsPeriod winter = payroll::PeriodOf(MakeDateTime(2022, 11, 1), MakeDateTime(2023, 2, 28));
  struct Case {
    // Refers to the two periods above, which outlive the table.
    const payroll::StatisticsPeriod& period;
    std::string year, month;
    bool in;
  } cases[] = {
      {spring, "2023", "3", true},    {spring, "2023", "6", true},    {spring, "2023", "7", false},
      {spring, "2023", "2", false},   {spring, "2022", "4", false},   {winter, "2022", "11", true},
      {winter, "2022", "12", true},   {winter, "2023", "1", true},    {winter, "2023", "3", false},
      {spring, " 2023", "4", true},   {spring, "2023", "4.5", false}, {spring, "2023", "13", false},
      {spring, "abc", "4", false},    {spring, "2023", "", false},    {spring, "2023abc", "4", false},
      {spring, "2023", "4月", false},
  };
  // A saved year or month that is not a plain whole number, or a month such as 13, is simply
  // outside the period and raises no error. A leading blank does no harm, as " 2023" shows.
  for (const Case& c : cases)
    EXPECT_EQ(payroll::InStatisticsPeriod(c.period, c.year, c.month), c.in) << c.year << "/" << c.month;
}

TEST(TotalOverAllSets, OneRowPerSetWithAMonthInThePeriod) {
  struct Case {
    // For 工资A the year 2023 gives 2100 + 1000 = 3100 earned and 180 + 100 = 280 deducted; March
    // 2024 adds 1900 and 190. From April 2023 to February 2024 only October is left, so 工资B gets
    // no row at all, not a row of zeros.
    payroll::StatisticsPeriod period;
    std::vector<Texts> rows;  // set, earned, deducted
  } cases[] = {
      {Period(2023, 1, 2023, 12), {{"工资A", "3100", "280"}, {"工资B", "1500.5", "170"}}},
      {Period(2023, 1, 2024, 12), {{"工资A", "5000", "470"}, {"工资B", "1500.5", "170"}}},
      {Period(2023, 4, 2024, 2), {{"工资A", "1000", "100"}}},
      {Period(2025, 1, 2025, 12), {}},
  };
  for (const Case& c : cases) {
    std::vector<Texts> rows;
    for (const payroll::SetTotal& t : payroll::TotalOverAllSets(ThreeMonthsTwoSets(), c.period))
      rows.push_back({t.set, t.earned.ToText(), t.deducted.ToText()});
    EXPECT_EQ(rows, c.rows);
  }
}

TEST(MonthStatistics, MonthsInCalendarOrderWithTheirTotalsOrTheEmployeesRow) {
  // Two earnings and one deduction make four values in a row: 基本工资, 奖金, 社保 and the net pay.
  const payroll::PayrollSetItems items{{"基本工资", "奖金"}, {"社保"}};
  struct Case {
    payroll::StatisticsPeriod period;
    // Empty for the whole set, otherwise the employee whose own rows are collected. Someone
    // missing from a saved month still gets a row of zeros for it, as 李四 does in October.
    std::string person;
    std::vector<Texts> rows;
  } cases[] = {
      {Period(2023, 1, 2023, 12), "", {{"3", "1800", "300", "180", "1920"}, {"10", "1000", "0", "100", "900"}}},
      {Period(2023, 1, 2024, 12),
       "",
       {{"2023年3月", "1800", "300", "180", "1920"},
        {"2023年10月", "1000", "0", "100", "900"},
        {"2024年3月", "1900", "0", "190", "1710"}}},
      {Period(2023, 1, 2023, 12), "李四", {{"3", "800", "100", "80", "820"}, {"10", "0", "0", "0", "0"}}},
      {Period(2023, 1, 2023, 12), "钱七", {{"3", "0", "0", "0", "0"}, {"10", "0", "0", "0", "0"}}},
      {Period(2025, 1, 2025, 12), "", {}},
  };
  for (const Case& c : cases) {
    std::vector<Texts> rows;
    // Labels are bare month numbers while the period stays in one year and carry the year once it
    // spans two. Months sort as numbers, so 3 comes before 10.
    for (const payroll::MonthStatisticsRow& row :
         payroll::CollectMonthStatistics(ThreeMonthsTwoSets(), "工资A", items, c.period, c.person).rows) {
      Texts texts{row.label};
      for (const core::Money& v : row.values) texts.push_back(v.ToText());
      rows.push_back(texts);
    }
    EXPECT_EQ(rows, c.rows) << c.person;
  }
}

TEST(MonthStatistics, AMonthSavedTwiceIsOneRowAndSurplusCellsAreDropped) {
  std::vector<fx::SavedMonth> months = ThreeMonthsTwoSets();
  // A second record for March 2023, its year written with a leading blank, must join the first
  // one. Its fifth cell, 99, lies beyond the four columns of the set and is left out.
  months.push_back({"工资A", " 2023", "3", "1!2!3!4!99&1!2!3!4!99", std::string("张三") + kHeaderA, "2", "3", "3"});
  const payroll::MonthStatistics statistics =
      payroll::CollectMonthStatistics(months, "工资A", {{"基本工资", "奖金"}, {"社保"}}, Period(2023, 3, 2023, 3));
  // Stops the test here if there is no row, since the next lines read rows[0].
  ASSERT_EQ(statistics.rows.size(), 1u);
  Texts values;
  for (const core::Money& v : statistics.rows[0].values) values.push_back(v.ToText());
  // The totals rows of both records are added cell by cell: 1800 + 1, 300 + 2, 180 + 3 and 1920 +
  // 4.
  EXPECT_EQ(values, (Texts{"1801", "302", "183", "1924"}));
}

TEST(MonthStatistics, ASetWithoutDeductionsHasNoDeductionColumn) {
  // With one earning and no deduction a saved row has two cells, the amount and the net pay.
  const std::vector<fx::SavedMonth> months{{"计件", "2023", "5", "500!500&500!500", "赵六&计件", "1", "500", "0"}};
  platform::grid::GridControl grid;
  payroll::LayOutMonthStatistics(
      grid, payroll::CollectMonthStatistics(months, "计件", {{"计件"}, {}}, Period(2023, 1, 2023, 12), "赵六"));
  const platform::grid::GridModel& m = grid.model();
  // The 应扣项目 title disappears together with its column, so 合计 moves up to column 2.
  EXPECT_EQ(fx::RowTexts(m, 0), (Texts{"月份", "应发项目", "合计"}));
  EXPECT_EQ(fx::RowTexts(m, 2), (Texts{"5", "500", "500"}));
  // Row 3 is 累计: two title rows and one month come before it.
  EXPECT_DOUBLE_EQ(m.number(3, 2), 500);
}

TEST(StatisticsGrid, SetTotalsAndMonthStatisticsLayouts) {
  platform::grid::GridControl grid;
  payroll::LayOutSetTotals(grid, payroll::TotalOverAllSets(ThreeMonthsTwoSets(), Period(2023, 1, 2023, 12)));
  // This reference is used through the later layouts too, because clearing and refilling the grid
  // keeps the same model.
  const platform::grid::GridModel& m = grid.model();
  ASSERT_EQ(m.rowCount(), 4);
  EXPECT_EQ(m.fixedRows(), 1);
  EXPECT_EQ(fx::RowTexts(m, 0), (Texts{"帐套名称", "应发工资", "应扣工资", "合计"}));
  EXPECT_EQ(fx::RowTexts(m, 1), (Texts{"工资A", "3100", "280", "2820"}));
  EXPECT_EQ(fx::RowTexts(m, 2), (Texts{"工资B", "1500.5", "170", "1330.5"}));
  EXPECT_EQ(m.text(3, 0), "累计");
  // 3100 + 1500.5 = 4600.5, and the net column adds 2820 + 1330.5 = 4150.5.
  EXPECT_DOUBLE_EQ(m.number(3, 1), 4600.5);
  EXPECT_DOUBLE_EQ(m.number(3, 3), 4150.5);
  EXPECT_EQ(platform::GridCellTextColour(grid, 0, 1), 16711680);
  // Tests a single bit, so further style bits may be set without failing the check.
  EXPECT_TRUE(platform::GridCellFontStyle(grid, 3, 0) & 1);

  // The same grid laid out again for one set: the earlier sums go with it.
  platform::GridClear(grid);
  payroll::LayOutMonthStatistics(
      grid, payroll::CollectMonthStatistics(ThreeMonthsTwoSets(), "工资A", {{"基本工资", "奖金"}, {"社保"}},
                                            Period(2023, 1, 2023, 12)));
  // Two title rows, March, October and 累计.
  ASSERT_EQ(m.rowCount(), 5);
  EXPECT_EQ(m.fixedRows(), 2);
  EXPECT_EQ(m.columnCount(), 5);
  EXPECT_EQ(fx::RowTexts(m, 0), (Texts{"月份", "应发项目", "", "应扣项目", "合计"}));
  EXPECT_EQ(fx::RowTexts(m, 1), (Texts{"", "基本工资", "奖金", "社保", ""}));
  // 月份 is merged over both title rows and 应发项目 over columns 1 and 2, which is why the covered
  // cells read as empty above.
  EXPECT_EQ(m.spanAt(1, 0).top, 0);
  EXPECT_EQ(m.spanAt(0, 2).left, 1);
  EXPECT_EQ(fx::RowTexts(m, 2), (Texts{"3", "1800", "300", "180", "1920"}));
  EXPECT_EQ(m.text(4, 0), "累计");
  // 1800 + 1000 = 2800, and the net column adds 1920 + 900 = 2820.
  EXPECT_DOUBLE_EQ(m.number(4, 1), 2800);
  EXPECT_DOUBLE_EQ(m.number(4, 4), 2820);
  // One sum for each value column; a sum kept from the set totals would raise the count.
  EXPECT_EQ(m.sums().size(), 4u);

  // No month in the period: the titles and a 累计 row of zeros.
  platform::GridClear(grid);
  payroll::LayOutMonthStatistics(
      grid, payroll::CollectMonthStatistics(ThreeMonthsTwoSets(), "工资A", {{"基本工资", "奖金"}, {"社保"}},
                                            Period(2025, 1, 2025, 12)));
  ASSERT_EQ(m.rowCount(), 3);
  EXPECT_EQ(m.text(2, 0), "累计");
  EXPECT_DOUBLE_EQ(m.number(2, 1), 0);
}

// Opens the statistics window on a temporary folder with two sets, their saved months and three
// staff records. The files are written before the window opens, so it finds them there. Tests
// start with the period set to the year 2023, which leaves the month of March 2024 out of the
// figures.
class StatisticsWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    testsupport::StartKitsOnce();  // messages in the payroll kit's box, as the program shows them
    folders_ = fx::MakeFolders(folder_);
    fx::WriteSets(folders_,
                  {{"工资A", "张三!李四", "基本工资!奖金", "社保"}, {"工资B", "王五", "基本工资", "社保!个税"}});
    fx::WriteMonths(folders_, ThreeMonthsTwoSets());
    fx::WriteStaff(folders_, {{"张三", "001", "总部"}, {"李四", "002", "总部"}, {"王五", "003", "总部"}});
    form_ = payroll::OpenPayrollStatisticsWindow({folders_, {"工资A", "工资B"}, nullptr});
    // Without a form the following lines would use a null pointer, so the setup ends here.
    ASSERT_NE(form_, nullptr);
    form_->SetDateValue(payroll::kStatisticsStart, MakeDateTime(2023, 1, 1));
    form_->SetDateValue(payroll::kStatisticsEnd, MakeDateTime(2023, 12, 31));
  }
  void TearDown() override {
    // A test may have closed the window itself, so it is looked up by name before form_ is used.
    if (form_ && platform::forms::FindForm(payroll::kStatisticsName)) platform::forms::CloseForm(form_);
  }
  const platform::grid::GridModel& Grid() const { return form_->Grid(payroll::kStatisticsGrid)->model(); }
  // Clicks the toolbar's item as the operator does: its action, whatever index it reports.
  void Run(const char* item) {
    bool found = false;
    // Matches the action by its label. A label that is not on the toolbar triggers nothing and
    // fails the test with its name.
    for (QAction* action : form_->Control(payroll::kStatisticsToolbar)->actions())
      if (action->text() == QString::fromUtf8(item)) {
        action->trigger();
        found = true;
      }
    EXPECT_TRUE(found) << item;
  }

  testsupport::ScopedProgramFolder folder_;
  payroll::PayrollFolders folders_;
  platform::forms::Form* form_ = nullptr;
};

TEST_F(StatisticsWindow, EachStatisticLeavesItsHeadingAndTheGridPrints) {
  EXPECT_EQ(form_->ListCount(payroll::kStatisticsStaff), 3);
  Texts messages;
  // Answers the messages that the window would otherwise wait on and keeps their texts in order of
  // appearance.
  platform::forms::ScopedModalHandler handler([&](const ModalRequest& request) {
    EXPECT_EQ(request.kind, ModalKind::KitMessageBox);
    messages.push_back(request.text);
    return ModalAnswer{};
  });
  Run("总体累计");
  EXPECT_EQ(fx::RowTexts(Grid(), 1), (Texts{"工资A", "3100", "280", "2820"}));
  EXPECT_EQ(payroll::LastStatisticsHeading().title, "工资总体累计表");
  EXPECT_EQ(payroll::LastStatisticsHeading().periodText, "2023-01-01-2023-12-31");

  Run("单人累计");  // nobody chosen: the employee comes first
  // Index 1 is 李四, the second staff record. With him chosen, the next run gets past the first
  // check and stops at the missing set.
  form_->SetListIndex(payroll::kStatisticsStaff, 1);
  Run("单人累计");  // no set chosen
  EXPECT_EQ(messages, (Texts{"请选择一个职工姓名", "请选择统计帐套"}));
  EXPECT_EQ(Grid().text(1, 0), "");  // cleared before the check

  form_->SetListIndex(payroll::kStatisticsSets, 0);
  Run("单人累计");
  // The row of 李四 in March, not the set's totals: 800 + 100 - 80 = 820.
  EXPECT_EQ(fx::RowTexts(Grid(), 2), (Texts{"3", "800", "100", "80", "820"}));
  const payroll::StatisticsHeading& heading = payroll::LastStatisticsHeading();
  EXPECT_EQ(heading.subtitle, "指定职工");
  EXPECT_EQ(heading.leftHeader, "职工：李四");

  Run("单帐套累计");
  EXPECT_EQ(payroll::LastStatisticsHeading().leftHeader, "帐套：工资A");
  EXPECT_EQ(Grid().text(Grid().rowCount() - 1, 0), "累计");

  // 打印 previews the statistic on screen under its heading and leaves it there.
  const int rows = Grid().rowCount();
  Run("打印");
  EXPECT_EQ(Grid().rowCount(), rows);
  // The preview is a window of its own, so it is searched for among the application's top-level
  // widgets; hidden ones are passed over.
  std::vector<platform::report::ReportPreviewWindow*> previews;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* preview = qobject_cast<platform::report::ReportPreviewWindow*>(w); preview && preview->isVisible())
      previews.push_back(preview);
  // Must hold before previews[0] is read below.
  ASSERT_EQ(previews.size(), 1u);
  bool titled = false;
  // Looks through the items of each laid-out page for the heading of the last statistic, to show
  // that it reached the print layout.
  for (const platform::report::LaidForm& page : previews[0]->Laid().forms)
    for (const platform::report::LaidItem& item : page.items) titled = titled || item.text == "帐套：工资A";
  EXPECT_TRUE(titled);
  previews[0]->close();

  const std::string out = testsupport::OutputFolder("payroll");
  // The picture is written to the output folder and is not compared with anything here.
  platform::forms::GrabWindow(form_->Window(), out + "/statistics_window.png");
  printing::GridPrintRequest request{heading.title, heading.subtitle, heading.leftHeader, "", heading.periodText, 2};
  std::string error;
  // Prints the same grid straight to a PDF without a preview; the error text is shown if that
  // fails.
  EXPECT_TRUE(printing::GridPrintToPdf(request, Grid(), out + "/statistics_set.pdf", &error)) << error;

  form_->Click("按钮2");  // 清空 empties the names only
  EXPECT_EQ(form_->ListCount(payroll::kStatisticsStaff), 0);
}

// The period boxes typed into by keys: a date in any usual form counts, a text
// that is none or a start after the end is named, and the grid shows no
// statistic (an empty 累计 row would read as a period without pay).
TEST_F(StatisticsWindow, APeriodThatIsNoneIsNamedBeforeAnyStatistic) {
  Texts messages;
  platform::forms::ScopedModalHandler handler([&](const ModalRequest& request) {
    messages.push_back(request.text);
    return ModalAnswer{};
  });
  // The closing part shared by the refusals of a text that is no date.
  const char* const kHint = "”，请按“2024-03-05”的样式填写";
  // The first three cases write the same period in different forms and must give the same totals.
  // 2023-02-30 has the right form but names no day of the calendar, so it is refused like abc.
  const struct {
    const char* start;
    const char* end;
    std::string refusal;  // "" the totals of 2023 are shown
  } cases[] = {
      {"2023-01-01", "2023-12-31", ""},
      {"2023/1/1", "2023.12.31", ""},
      {"20230101", "20231231", ""},
      {"abc", "2023-12-31", std::string("开始时间不是日期：“abc") + kHint},
      {"2023-01-01", "2023-02-30", std::string("结束时间不是日期：“2023-02-30") + kHint},
      {"", "2023-12-31", "请填写开始时间"},
      {"2023-12-31", "2023-01-01", "开始时间（2023-12-31）晚于结束时间（2023-01-01），请改正"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.start) + " .. " + c.end);
    Run("总体累计");  // a statistic on the grid before
    testsupport::TypeOver(form_->Control(payroll::kStatisticsStart), c.start);
    testsupport::TypeOver(form_->Control(payroll::kStatisticsEnd), c.end);
    // From the second case on, the run above works with the dates left by the case before and may
    // itself be refused; its message must not count for this case.
    messages.clear();
    Run("总体累计");
    // The typed text stays as it is even when it is accepted, so 2023/1/1 is not rewritten.
    EXPECT_EQ(form_->Text(payroll::kStatisticsStart), c.start) << "kept to be mended";
    if (c.refusal.empty()) {
      EXPECT_TRUE(messages.empty());
      EXPECT_EQ(fx::RowTexts(Grid(), 1), (Texts{"工资A", "3100", "280", "2820"}));
    } else {
      // Exactly one message is expected, so a faulty period is reported once.
      EXPECT_EQ(messages, Texts{c.refusal});
    }
  }
}

}  // namespace
