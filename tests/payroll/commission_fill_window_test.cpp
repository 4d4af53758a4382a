/*
 * Drives the commission fill window through its form controls, over a small pay sheet and tables
 * written to a scratch program folder. The tests open the window on a column for a given month,
 * choose a mode, click the fill button, and then compare cells, recorded messages and callback
 * records. The scheme, band and sales files have to be in place before the click that needs them.
 * A message handler must be alive during clicks, because refusals and questions arrive as modal
 * messages.
 */
#include "payroll/commission_fill_window.h"

#include <gtest/gtest.h>

#include "payroll/commission.h"
#include "payroll/commission_fill.h"
#include "payroll_stats_fixture.h"
#include "platform/forms/form.h"
#include "platform/forms/modal.h"
#include "platform/forms/runtime.h"
#include "platform/grid/grid_control.h"
#include "platform/grid/grid_operations.h"
#include "platform/ini/ini_file.h"

namespace {

using platform::FieldType;
using platform::MakeDateTime;
using platform::Value;
using platform::forms::ModalAnswer;
using platform::forms::ModalRequest;
namespace fx = payroll_stats_fixture;
using Texts = std::vector<std::string>;

// Two employees stand in rows 2 and 3, between the heading rows 0 and 1 and 累计 in row 4. Columns 1
// to 3 are 基本工资, 提成 and 社保, and column 4 is the total, so 提成 starts as 50 for 张三 and blank for 李四.
class CommissionFillWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    folders_ = fx::MakeFolders(folder_);
    fx::LayOutPaySheet(sheet_.model(), {"张三", "李四"}, {"基本工资", "提成"}, {"社保"},
                       {{"1000", "50", "100"}, {"800", "", "80"}});
  }

  // The title is taken from heading row 1 and the year is fixed at 2024, so the month alone moves
  // the sales period. The context points to sheet_ and its callbacks capture this, so the window
  // must not outlast the fixture.
  platform::forms::Form* Open(int column, int month) {
    payroll::CommissionFillContext context{folders_,
                                           &sheet_,
                                           nullptr,
                                           column,
                                           sheet_.model().text(1, column),
                                           true,
                                           [] { return std::string("2024"); },
                                           [month] { return month; },
                                           [this](int row) { changedRows_.push_back(row); },
                                           [this] { ++fills_; }};
    return payroll::OpenCommissionFillWindow(std::move(context));
  }

  // Button 0 goes ahead and 1 is 取消. The result has to be kept in a variable: a discarded
  // temporary would be gone before the first click.
  platform::forms::ScopedModalHandler Answering(int button) {
    return platform::forms::ScopedModalHandler([this, button](const ModalRequest& request) {
      messages_.push_back(request.text);
      ModalAnswer answer;
      answer.button = button;
      return answer;
    });
  }

  void WriteSales(const std::string& year, const std::vector<std::vector<platform::FieldValue>>& rows) {
    fx::WriteTable(folders_, payroll::SalesTablePath(folders_, year),
                   {{"提成人", FieldType::Text, 20},
                    {"日期", FieldType::DateTime, 0},
                    {"提成关联", FieldType::Text, 20},
                    {"金额", FieldType::Double, 0},
                    {"提成金额", FieldType::Double, 0}},
                   rows);
  }

  testsupport::ScopedProgramFolder folder_;
  payroll::PayrollFolders folders_;
  platform::grid::GridControl sheet_;
  // Like fills_, this grows through the whole test and is not cleared between clicks.
  std::vector<int> changedRows_;
  int fills_ = 0;
  Texts messages_;
};

TEST_F(CommissionFillWindow, AmountsMoveOnColumnByColumnAndCloseAtTheTotal) {
  auto handler = Answering(0);
  platform::forms::Form* form = Open(2, 3);
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(form->Text(payroll::kFillTitleBox), "提成");
  EXPECT_EQ(form->ListCount(payroll::kFillModeBox), 4);
  form->Click(payroll::kFillButton);  // no mode chosen
  EXPECT_EQ(messages_, (Texts{"请选择增减类型，是增加还是减少"}));

  form->SetListIndex(payroll::kFillModeBox, payroll::kFillAdd);
  // An amount that does not read is named and kept; nothing is filled.
  for (const char* typed : {"abc", "1,2,0", "20.001"}) {
    // Cleared in each round, so that the count of 1 below belongs to this click alone.
    messages_.clear();
    form->SetText(payroll::kFillAmountBox, typed);
    form->Click(payroll::kFillButton);
    ASSERT_EQ(messages_.size(), 1u) << typed;
    EXPECT_EQ(messages_[0].rfind("金额", 0), 0u) << messages_[0];
    EXPECT_NE(messages_[0].find(typed), std::string::npos) << messages_[0];
    EXPECT_EQ(form->Text(payroll::kFillAmountBox), typed);
    EXPECT_EQ(sheet_.model().text(2, 2), "50");
    EXPECT_EQ(fills_, 0);
  }
  messages_.clear();
  form->SetText(payroll::kFillAmountBox, "20");
  platform::forms::GrabWindow(form->Window(), testsupport::OutputFolder("payroll") + "/commission_fill.png");
  form->Click(payroll::kFillButton);
  // 50 + 20 = 70, and the blank cell counts as 0, giving 20. The window then stands on column 3
  // with an empty amount box.
  EXPECT_EQ(sheet_.model().text(2, 2), "70");
  EXPECT_EQ(sheet_.model().text(3, 2), "20");
  EXPECT_EQ(form->Text(payroll::kFillTitleBox), "社保");
  EXPECT_EQ(form->Text(payroll::kFillAmountBox), "");
  EXPECT_EQ(platform::GridCurrentColumn(sheet_), 3);
  // One entry per employee also shows that the refused amounts above reported no row.
  EXPECT_EQ(changedRows_, (std::vector<int>{2, 3}));
  EXPECT_EQ(fills_, 1);

  form->SetListIndex(payroll::kFillModeBox, payroll::kFillWhole);
  form->SetText(payroll::kFillAmountBox, "66");
  form->Click(payroll::kFillButton);  // the last item column: the window closes
  EXPECT_EQ(sheet_.model().text(3, 3), "66");
  // The window is looked up by name, since the form pointer is not to be used once it has closed.
  EXPECT_EQ(platform::forms::FindForm(payroll::kCommissionFillName), nullptr);
  EXPECT_EQ(fills_, 2);
  EXPECT_EQ(sheet_.model().text(4, 0), "累计");
}

TEST_F(CommissionFillWindow, CommissionSwitchedOffSaysSoAndWritesNothing) {
  ASSERT_TRUE(platform::IniWrite(folders_.CommissionFile("tc.ini"), "tcfa", "xzfa", "3"));
  auto handler = Answering(0);
  platform::forms::Form* form = Open(2, 3);
  ASSERT_NE(form, nullptr);
  platform::GridSetCurrentCell(sheet_, 2, 2);
  form->SetListIndex(payroll::kFillModeBox, payroll::kFillCommission);
  EXPECT_FALSE(form->Enabled(payroll::kFillAmountBox));
  form->Click(payroll::kFillButton);
  // The warning about replacing the column comes first, even though the scheme then turns out to
  // be off.
  EXPECT_EQ(messages_, (Texts{"本栏目将填列计算提成数据，栏中原有数据将全部替换，继续操作吗？",
                              "提成已经关闭，如果需要，请从提成设置中打开"}));
  EXPECT_EQ(sheet_.model().text(2, 2), "50");
  // The refusal left the window open, so it is closed while the sheet and callbacks it refers to
  // still exist.
  platform::forms::CloseForm(form);
}

TEST_F(CommissionFillWindow, JanuaryTakesTheStoredCommissionOfDecemberBefore) {
  ASSERT_TRUE(platform::IniWrite(folders_.CommissionFile("tc.ini"), "tcfa", "xzfa", "2"));
  // January 2024 draws on December 2023, hence the table of 2023. The November row must stay out:
  // the sum is 12.5, not 111.5.
  WriteSales("2023", {{Value("张三"), Value(MakeDateTime(2023, 12, 5)), Value(""), Value(1000.0), Value(12.5)},
                      {Value("张三"), Value(MakeDateTime(2023, 11, 5)), Value(""), Value(1000.0), Value(99.0)}});
  auto handler = Answering(0);
  platform::forms::Form* form = Open(2, 1);
  ASSERT_NE(form, nullptr);
  platform::GridSetCurrentCell(sheet_, 2, 2);
  form->SetListIndex(payroll::kFillModeBox, payroll::kFillCommission);
  form->Click(payroll::kFillButton);
  EXPECT_EQ(sheet_.model().text(2, 2), "12.5");
  // A person without sales gets 0 under stored amounts, where the band scheme leaves the cell
  // blank. The window closes after this fill although 社保 still follows.
  EXPECT_EQ(sheet_.model().text(3, 2), "0");
  EXPECT_EQ(platform::forms::FindForm(payroll::kCommissionFillName), nullptr);
  EXPECT_EQ(fills_, 1);
}

TEST_F(CommissionFillWindow, BandsWithoutASalesTableLeaveTheSheetAndTheWindow) {
  ASSERT_TRUE(platform::IniWrite(folders_.CommissionFile("tc.ini"), "tcfa", "xzfa", "1"));
  auto handler = Answering(0);
  platform::forms::Form* form = Open(2, 3);
  ASSERT_NE(form, nullptr);
  platform::GridSetCurrentCell(sheet_, 2, 2);
  form->SetListIndex(payroll::kFillModeBox, payroll::kFillCommission);
  form->Click(payroll::kFillButton);
  EXPECT_EQ(sheet_.model().text(2, 2), "50");
  EXPECT_NE(platform::forms::FindForm(payroll::kCommissionFillName), nullptr);

  // Answering 取消 to the question changes nothing either, with the sales there.
  WriteSales("2024", {{Value("张三"), Value(MakeDateTime(2024, 2, 5)), Value(""), Value(500.0), Value(0.0)}});
  {
    // The sales table exists by now, so missing sales no longer explain an unchanged 50.
    auto cancel = Answering(1);
    form->Click(payroll::kFillButton);
    EXPECT_EQ(sheet_.model().text(2, 2), "50");
  }
  platform::forms::CloseForm(form);
}

TEST_F(CommissionFillWindow, BandsPayOwnAndLinkedSalesOfTheMonthBefore) {
  ASSERT_TRUE(platform::IniWrite(folders_.CommissionFile("tc.ini"), "tcfa", "xzfa", "1"));
  fx::WriteTable(folders_, folders_.CommissionFile("zetc.edb"),
                 {{"下限", FieldType::Double, 0}, {"上限", FieldType::Double, 0}, {"比例", FieldType::Double, 0}},
                 {{Value(0.0), Value(1000.0), Value(0.05)}, {Value(1000.0), Value(5000.0), Value(0.1)}});
  fx::WriteTable(folders_, folders_.CommissionFile("fcbl.edb"), {{"降低", FieldType::Text, 10}}, {{Value("0.5")}});
  // The sale of March lies outside the month before. Counted in, it would lift the total from 2000
  // to 11000, beyond the last band, and the rate would drop to 0.
  WriteSales("2024", {{Value("张三"), Value(MakeDateTime(2024, 2, 5)), Value(""), Value(1500.0), Value(0.0)},
                      {Value("张三"), Value(MakeDateTime(2024, 2, 9)), Value("李四"), Value(500.0), Value(0.0)},
                      {Value("张三"), Value(MakeDateTime(2024, 3, 9)), Value(""), Value(9000.0), Value(0.0)}});
  auto handler = Answering(0);
  platform::forms::Form* form = Open(2, 3);
  ASSERT_NE(form, nullptr);
  // The current cell is in row 3, yet row 2 is filled as well: the current row does not limit the
  // fill.
  platform::GridSetCurrentCell(sheet_, 3, 2);
  form->SetListIndex(payroll::kFillModeBox, payroll::kFillCommission);
  form->Click(payroll::kFillButton);
  EXPECT_EQ(sheet_.model().text(2, 2), "175");  // 2000 at 0.1: 150 own, 500 * 0.1 * 0.5 linked
  EXPECT_EQ(sheet_.model().text(3, 2), "");     // 李四 sold nothing
  EXPECT_EQ(changedRows_, (std::vector<int>{2, 3}));
}

}  // namespace
