/*
 * Checks how staff are narrowed by department, moved between parallel name and number lists, and
 * added by name to a pay sheet. The plain tests call the list and grid functions directly, while
 * those on the fixture drive the windows over staff and department tables written to a scoped
 * program folder. The picker runs modally, so its clicks happen inside a ScopedModalHandler that
 * must exist before the window is opened. The adder hands back its form, so the test clicks it
 * from outside and the handler only answers its question.
 */
#include "payroll/staff_filter.h"

#include <gtest/gtest.h>

#include "payroll/staff_filter_window.h"
#include "payroll_stats_fixture.h"
#include "platform/forms/dialogs.h"
#include "platform/forms/form.h"
#include "platform/forms/modal.h"
#include "platform/forms/runtime.h"
#include "platform/grid/grid_control.h"

namespace {

using payroll::StaffLists;
using platform::FieldType;
using platform::Value;
using platform::forms::ModalAnswer;
using platform::forms::ModalKind;
using platform::forms::ModalRequest;
namespace fx = payroll_stats_fixture;
using Texts = std::vector<std::string>;

TEST(InDepartment, TakesTheDepartmentAndThoseBelowItOnly) {
  const std::string path = "总部\\销售";
  // A shared prefix is not enough: 总部\销售部 begins with the path, but no backslash follows it, so it
  // is a sibling and not a department below.
  const std::pair<std::string, bool> cases[] = {
      {"总部\\销售", true}, {"总部\\销售\\一组", true}, {"总部\\销售部", false},
      {"总部", false},      {"总部\\财务", false},      {"", false},
  };
  for (const auto& [department, taken] : cases) EXPECT_EQ(payroll::InDepartment(department, path), taken) << department;
  // An empty path sets no limit.
  EXPECT_TRUE(payroll::InDepartment("任何部门", ""));
}

TEST(ChosenStaff, PickerListsRoundTripAndDuplicatesGoByNumber) {
  // The statistics window starts with every name and no numbers.
  StaffLists chosen = payroll::ChosenFrom({"张三", "李四"}, {});
  // The missing numbers are filled with empty texts, so that one index names the same person in
  // both lists.
  EXPECT_EQ(chosen.numbers, (Texts{"", ""}));
  const StaffLists offered{{"张三", "李四", "王五"}, {"001", "002", "003"}};
  // Marks go by index, so 001 and 003 are taken. 张三 is added although the name is there already,
  // because the earlier entry has no number to match 001.
  payroll::AddCheckedStaff(offered, {true, false, true}, chosen);
  EXPECT_EQ(chosen.names, (Texts{"张三", "李四", "张三", "王五"}));
  EXPECT_EQ(chosen.numbers, (Texts{"", "", "001", "003"}));
  payroll::AddCheckedStaff(offered, {true, true, true}, chosen);  // 001 and 003 are chosen already
  EXPECT_EQ(chosen.names, (Texts{"张三", "李四", "张三", "王五", "李四"}));

  StaffLists empty;
  // The marks may be shorter than the offered list: 王五 has none and counts as unchecked.
  payroll::AddCheckedStaff(offered, {false, true}, empty);
  EXPECT_EQ(empty.names, (Texts{"李四"}));
  // An empty list gives false although 001 is not in it, so false alone does not prove that a
  // number is chosen.
  EXPECT_FALSE(payroll::NumberNotSelected({}, "001"));
  EXPECT_TRUE(payroll::NumberNotSelected({"002"}, "001"));
}

TEST(ChosenStaff, RemoveKeepsThePositionOnTheEmployeeThatMovedUp) {
  struct Case {
    int position;
    // The position expected back: the same index if someone moved up into it, the new last one if
    // the end was removed (2 becomes 1), and -1 if the position was outside the list.
    int current;
    Texts names;
  } cases[] = {
      {0, 0, {"李四", "王五"}},           {1, 1, {"张三", "王五"}},          {2, 1, {"张三", "李四"}},
      {-1, -1, {"张三", "李四", "王五"}}, {3, -1, {"张三", "李四", "王五"}},
  };
  for (const Case& c : cases) {
    StaffLists chosen{{"张三", "李四", "王五"}, {"1", "2", "3"}};
    EXPECT_EQ(payroll::RemoveChosenStaff(chosen, c.position), c.current) << c.position;
    EXPECT_EQ(chosen.names, c.names);
    EXPECT_EQ(chosen.numbers.size(), chosen.names.size());
  }
  StaffLists one{{"张三"}, {"1"}};
  EXPECT_EQ(payroll::RemoveChosenStaff(one, 0), -1);
}

TEST(InsertStaffRow, AddsTheNameBeforeTheTotalsRowAndTheSumsFollow) {
  platform::grid::GridModel sheet;
  fx::LayOutPaySheet(sheet, {"张三", "李四"}, {"基本工资"}, {"社保"}, {{"1000", "100"}, {"800", "80"}});
  // Two title rows come first, so the staff are in rows 2 and 3 and the totals in row 4.
  EXPECT_EQ(payroll::FindStaffRow(sheet, "李四"), 3);
  EXPECT_EQ(payroll::FindStaffRow(sheet, "累计"), -1);
  // A name already on the sheet is accepted here; asking about duplicates is left to the adder
  // window.
  ASSERT_TRUE(payroll::InsertStaffRow(sheet, "李四"));
  EXPECT_EQ(sheet.rowCount(), 6);
  EXPECT_EQ(fx::RowTexts(sheet, 4), (Texts{"李四", "", "", ""}));
  EXPECT_EQ(sheet.text(5, 0), "累计");
  EXPECT_DOUBLE_EQ(sheet.number(5, 1), 1800);
  sheet.setText(4, 1, "200");
  // 1000 + 800 + 200: the sum must have stretched to take in the inserted row.
  EXPECT_DOUBLE_EQ(sheet.number(5, 1), 2000);

  platform::grid::GridModel titlesOnly;
  titlesOnly.setRowCount(2);
  // With title rows alone there is no totals row to insert before.
  EXPECT_FALSE(payroll::InsertStaffRow(titlesOnly, "张三"));
}

class StaffFilterWindows : public ::testing::Test {
 protected:
  void SetUp() override {
    folders_ = fx::MakeFolders(folder_);
    fx::WriteStaff(folders_, {{"张三", "001", "总部\\销售"},
                              {"李四", "002", "总部\\销售\\一组"},
                              {"王五", "003", "总部\\销售部"},
                              {"赵六", "004", "总部\\财务"}});
    // The last column is the depth in the tree. Rows follow their parent, so levels 1, 2, 3 give
    // 总部\销售\一组, the same path as in the staff table.
    fx::WriteTable(folders_, folders_.PersonnelTable("rsbm.edb"),
                   {{"标题", FieldType::Text, 40},
                    {"图片索引", FieldType::Integer, 0},
                    {"选中图片", FieldType::Integer, 0},
                    {"项目数值", FieldType::Integer, 0},
                    {"层次", FieldType::Integer, 0}},
                   {{Value("总部"), Value(0), Value(0), Value(1), Value(1)},
                    {Value("销售"), Value(0), Value(0), Value(2), Value(2)},
                    {Value("一组"), Value(0), Value(0), Value(3), Value(3)},
                    {Value("销售部"), Value(0), Value(0), Value(4), Value(2)},
                    {Value("财务"), Value(0), Value(0), Value(5), Value(2)}});
  }

  static Texts Items(platform::forms::Form& form, const char* list) {
    Texts items;
    for (int i = 0; i < form.ListCount(list); ++i) items.push_back(form.ListItemText(list, i));
    return items;
  }

  static int TreeItemNamed(platform::forms::Form& form, const std::string& text) {
    // The whole text must match, so 销售 does not find 销售部.
    for (int i = 0; i < form.TreeItemCount(payroll::kDepartmentTree); ++i)
      if (form.TreeItemText(payroll::kDepartmentTree, i) == text) return i;
    return -1;
  }

  testsupport::ScopedProgramFolder folder_;
  payroll::PayrollFolders folders_;
};

TEST_F(StaffFilterWindows, PickerFiltersByDepartmentAndHandsTheChosenListsBack) {
  Texts names{"张三", "李四"}, numbers;
  Texts offeredInSales;
  platform::forms::ScopedModalHandler handler([&](const ModalRequest& request) {
    if (request.kind != ModalKind::Form) return ModalAnswer{};
    platform::forms::Form& form = *request.form;
    EXPECT_EQ(Items(form, payroll::kOfferedNames), (Texts{"张三", "李四", "王五", "赵六"}));
    EXPECT_EQ(Items(form, payroll::kChosenNames), names);
    // Choosing a department refills the offered list, so the index checked below counts in the
    // filtered list.
    form.TreeSetCurrentItem(payroll::kDepartmentTree, TreeItemNamed(form, "销售"));
    offeredInSales = Items(form, payroll::kOfferedNames);
    form.SetListItemChecked(payroll::kOfferedNames, 1, true);  // 李四, 002
    // Adds the checked person; the chosen list is now 张三, 李四 and 李四 with 002.
    form.Click("按钮2");
    form.SetListIndex(payroll::kChosenNames, 0);
    form.Click("按钮3");  // 张三 without number goes
    platform::forms::GrabWindow(form.Window(), testsupport::OutputFolder("payroll") + "/staff_picker.png");
    // Confirms; without this click the picker returns false and leaves the caller's lists alone.
    form.Click("按钮1");
    return ModalAnswer{};
  });
  ASSERT_TRUE(payroll::OpenStaffPicker(folders_, names, numbers));
  EXPECT_EQ(offeredInSales, (Texts{"张三", "李四"}));  // not 王五 of 总部\销售部
  EXPECT_EQ(names, (Texts{"李四", "李四"}));
  EXPECT_EQ(numbers, (Texts{"", "002"}));
}

TEST_F(StaffFilterWindows, PickerClosedWithoutConfirmingChangesNothing) {
  Texts names{"张三"}, numbers{"001"};
  platform::forms::ScopedModalHandler handler([&](const ModalRequest& request) {
    if (request.kind == ModalKind::Form) {
      request.form->Click("按钮4");  // 清空
      EXPECT_EQ(request.form->ListCount(payroll::kChosenNames), 0);
    }
    return ModalAnswer{};
  });
  EXPECT_FALSE(payroll::OpenStaffPicker(folders_, names, numbers));
  EXPECT_EQ(names, (Texts{"张三"}));
  EXPECT_EQ(numbers, (Texts{"001"}));
}

TEST_F(StaffFilterWindows, PickerConfirmedEmptyEmptiesTheLists) {
  Texts names{"张三"}, numbers{"001"};
  platform::forms::ScopedModalHandler handler([&](const ModalRequest& request) {
    if (request.kind == ModalKind::Form) {
      platform::forms::Form& form = *request.form;
      form.Click(payroll::kSelectAllBox);
      for (int i = 0; i < form.ListCount(payroll::kOfferedNames); ++i)
        EXPECT_TRUE(form.ListItemChecked(payroll::kOfferedNames, i)) << i;
      // Checking everyone only marks them; nobody is chosen until 按钮2 is clicked.
      form.Click("按钮4");  // 清空: the chosen lists stay empty
      form.Click("按钮1");
    }
    return ModalAnswer{};
  });
  // True with empty lists means a confirmed empty choice, so callers must tell it from a cancel by
  // the result, not by the lists.
  EXPECT_TRUE(payroll::OpenStaffPicker(folders_, names, numbers));
  EXPECT_TRUE(names.empty());
  EXPECT_TRUE(numbers.empty());
}

TEST_F(StaffFilterWindows, AdderAsksBeforeAddingANameTheSheetHolds) {
  platform::grid::GridControl sheet;
  fx::LayOutPaySheet(sheet.model(), {"张三"}, {"基本工资"}, {"社保"}, {{"1000", "100"}});
  int changes = 0;
  platform::forms::Form* form = payroll::OpenStaffAdder({folders_, &sheet, nullptr, [&] { ++changes; }});
  ASSERT_NE(form, nullptr);
  // The handler reads this by reference, so changing it between clicks changes the next reply.
  int answer = platform::forms::kResultCancel;
  std::vector<std::string> asked;
  platform::forms::ScopedModalHandler handler([&](const ModalRequest& request) {
    asked.push_back(request.text);
    ModalAnswer a;
    a.button = answer;
    return a;
  });
  form->SetListIndex(payroll::kOfferedNames, 0);  // 张三
  form->Click("按钮1");
  EXPECT_EQ(asked, (Texts{"姓名重复，还要继续添加吗？"}));
  // Two titles, one employee and the totals: the cancelled addition left the sheet alone.
  EXPECT_EQ(sheet.model().rowCount(), 4);
  answer = platform::forms::kResultOk;
  form->Click("按钮1");
  form->SetListIndex(payroll::kOfferedNames, 3);  // 赵六: no question
  form->Click("按钮1");
  // The second 张三 was asked about again, 赵六 was not.
  EXPECT_EQ(asked.size(), 2u);
  EXPECT_EQ(sheet.model().rowCount(), 6);
  EXPECT_EQ(sheet.model().text(3, 0), "张三");
  EXPECT_EQ(sheet.model().text(4, 0), "赵六");
  EXPECT_EQ(sheet.model().text(5, 0), "累计");
  // The callback ran once for each row added and not for the cancelled one.
  EXPECT_EQ(changes, 2);
  form->Click("全部显示按钮1");  // 清空
  EXPECT_EQ(form->ListCount(payroll::kOfferedNames), 0);
  // The form was given the sheet's address and a callback on a local counter, so it is closed
  // while both still exist.
  platform::forms::CloseForm(form);
}

}  // namespace
