// The designer's small windows over a bare grid standing in for the
// designer's: 表格属性 (size, widths, stripes, hiding instead of closing),
// 单元格颜色, 选择, and the window that names a new statement.
#include "statements/designer_dialogs.h"

#include <gtest/gtest.h>

#include "platform/forms/form.h"
#include "platform/forms/modal.h"
#include "platform/forms/runtime.h"
#include "platform/grid/grid_operations.h"
#include "platform/table/table.h"
#include "statement_fixture.h"
#include "statements/designer_dialog_parts.h"
#include "statements/designer_grid_commands.h"
#include "statements/new_statement_window.h"
#include "statements/range_windows.h"
#include "statements/statement_table.h"
#include "statements/table_properties_window.h"
#include "support/failing_writes.h"
#include "support/kit_start.h"
#include "support/window_closing.h"

namespace {

using platform::forms::Form;
using platform::forms::ModalAnswer;
using platform::forms::ModalKind;
using platform::forms::ModalRequest;
using platform::grid::GridControl;
namespace st = statements;

// Shared setup: row 0 of the grid is the title row and column 0 holds the row numbers, so its 5
// rows by 4 columns are 4 by 3 to the user. GoogleTest builds a new fixture for each test, so no
// grid change or collected message carries over.
class DesignerDialogsTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { testsupport::StartKitsOnce(); }

  void SetUp() override {
    designer.resize(600, 300);
    platform::GridSetRowCount(designer, 5);
    platform::GridSetColumnCount(designer, 4);
    st::RenumberDesignerRows(designer);
    platform::GridSetCell(designer, 0, 1, "项目");
    // This text sits in the body of the grid so that the resize to 13 rows can be seen to keep
    // existing cells.
    platform::GridSetCell(designer, 3, 2, "2|现金**+*本月合计*借方*1");
  }

  // Answers message boxes and drives the modal form named `name`.
  platform::forms::ModalHandler Driving(const std::string& name, std::function<void(Form&)> drive) {
    // The name and the function are copied because the handler outlives this call; the fixture is
    // captured by pointer and has to outlive the handler. Message boxes are recorded in order and
    // get the default answer. With an empty name and an empty function the handler serves only to
    // collect messages.
    return [this, name, drive](const ModalRequest& r) {
      if (r.kind == ModalKind::KitMessageBox || r.kind == ModalKind::MessageBox) messages.push_back(r.text);
      if (r.kind == ModalKind::Form && r.form && r.form->Name() == name) {
        platform::forms::ProcessEvents();
        drive(*r.form);
      }
      return ModalAnswer{};
    };
  }

  void Shoot(Form& form, const std::string& name) {
    // Pending events are handled first so that the picture shows the form's current state.
    platform::forms::ProcessEvents();
    platform::forms::GrabWindow(form.Window(), testsupport::OutputFolder("statements") + "/" + name + ".png");
  }

  // Windows under test are given this grid and are locals of the test body, so they are destroyed
  // before it.
  GridControl designer;
  std::vector<std::string> messages;
};

TEST_F(DesignerDialogsTest, TablePropertiesShowTheGridAndApplyWhatChanged) {
  st::TablePropertiesWindow window(nullptr, designer);
  ASSERT_NE(window.widget(), nullptr);
  EXPECT_FALSE(window.widget()->isVisible());  // loaded hidden
  // The current cell is set before Show because the width box reports the current column: column
  // 1, made 120 wide on the next line.
  platform::GridSetCurrentCell(designer, 2, 1);
  platform::GridSetColumnWidth(designer, 1, 120);
  window.Show();
  Form& form = *platform::forms::FindForm(st::kTablePropertiesWindowName);
  EXPECT_TRUE(window.widget()->isVisible());
  // The boxes leave out the title row and the number column: 5 rows show as 4, 4 columns as 3.
  EXPECT_EQ(form.Text(st::kTableRowsBox), "4");
  EXPECT_EQ(form.Text(st::kTableColumnsBox), "3");
  EXPECT_EQ(form.Text(st::kCurrentColumnWidthBox), "120");
  EXPECT_EQ(form.ListIndex(st::kLineTypeBox), 3);
  Shoot(form, "designer_table_properties");

  // Left as shown, the size stays; the title counts are shown but never applied.
  platform::forms::ScopedModalHandler answer(Driving("", {}));
  form.SetText(st::kTitleRowsBox, "3");
  form.SetText(st::kCurrentColumnWidthBox, "90");
  form.Click(st::kTablePropertiesOkButton);
  // The box still says 4, which with the title row is the 5 rows already there.
  EXPECT_EQ(platform::GridRowCount(designer), 5);
  EXPECT_EQ(platform::GridFixedRows(designer), 0);
  EXPECT_EQ(platform::GridColumnWidth(designer, 1), 90);
  EXPECT_EQ(platform::GridGetSettings(designer).zebra.mode, 2);  // stripes always, by columns unless rows are chosen

  // 12 rows: 13 with the title row, every one numbered; the cells kept.
  form.SetText(st::kTableRowsBox, "12");
  form.SetChecked(st::kRowStripesRadio, true);
  form.SetListIndex(st::kLineTypeBox, 1);
  form.Click(st::kTablePropertiesOkButton);
  EXPECT_EQ(platform::GridRowCount(designer), 13);
  EXPECT_EQ(platform::GridGetCell(designer, 12, 0), "12");
  EXPECT_EQ(platform::GridGetCell(designer, 3, 2), "2|现金**+*本月合计*借方*1");
  EXPECT_EQ(platform::GridGetSettings(designer).zebra.mode, 1);
  EXPECT_EQ(platform::GridGetSettings(designer).zebra.odd, platform::grid::kDefaultColour);  // never chosen
  EXPECT_EQ(platform::GridGetSettings(designer).lineType, 1);

  // A box without a whole number in range changes nothing and says which box.
  for (const char* typed : {"", "abc", "0", "2.5", "999999999"}) {
    // The row box is bad in each round while the column box holds a valid 1. The column count
    // staying at 4 shows that no part of the input is applied when another part is refused.
    // "999999999" is a whole number but out of range.
    form.SetText(st::kTableRowsBox, typed);
    form.SetText(st::kTableColumnsBox, "1");
    form.Click(st::kTablePropertiesOkButton);
    EXPECT_EQ(platform::GridRowCount(designer), 13) << typed;
    EXPECT_EQ(platform::GridColumnCount(designer), 4) << typed;
  }
  // One message per refused click, and none from the two accepted ones before. The assertion also
  // guards the access to messages[0], where rfind from position 0 tests only the beginning,
  // leaving the upper limit open.
  ASSERT_EQ(messages.size(), 5u);
  EXPECT_EQ(messages[0].rfind("表格行数请填写1到", 0), 0u) << messages[0];

  // 统一列宽 gives every column the width and hides the row numbers.
  form.SetText(st::kAllColumnsWidthBox, "50");
  form.Click(st::kAllColumnsWidthButton);
  EXPECT_EQ(platform::GridColumnWidth(designer, 3), 50);
  EXPECT_EQ(platform::GridColumnWidth(designer, 0), 0);
  form.SetText(st::kAllRowsHeightBox, "30");
  form.Click(st::kAllRowsHeightButton);
  EXPECT_EQ(platform::GridRowHeight(designer, 7), 30);

  // Esc and 取消 only hide it: the same window shows again.
  testsupport::PressEscape(window.widget());
  EXPECT_FALSE(window.widget()->isVisible());
  // Comparing addresses proves that the form was kept, not closed and loaded again.
  EXPECT_EQ(platform::forms::FindForm(st::kTablePropertiesWindowName), &form);
  window.Show();
  form.Click(st::kTablePropertiesCancelButton);
  EXPECT_FALSE(window.widget()->isVisible());
  EXPECT_EQ(platform::forms::FindForm(st::kTablePropertiesWindowName), &form);
}

TEST_F(DesignerDialogsTest, TablePropertiesGoWithTheirOwner) {
  st::TablePropertiesWindow window(nullptr, designer);
  EXPECT_NE(platform::forms::FindForm(st::kTablePropertiesWindowName), nullptr);
  {
    st::CellColourWindow colours(nullptr, designer);
    EXPECT_NE(platform::forms::FindForm(st::kCellColourWindowName), nullptr);
  }
  // Queued events are handled before the lookup, so the result does not depend on whether the form
  // goes at once or through the event queue.
  platform::forms::ProcessEvents();
  EXPECT_EQ(platform::forms::FindForm(st::kCellColourWindowName), nullptr);
}

TEST_F(DesignerDialogsTest, CellColoursOfTheSelectedRange) {
  st::CellColourWindow window(nullptr, designer);
  // Only the top-left cell of the coming selection is coloured, and the picker is expected to
  // start from that cell's colour.
  platform::GridRangeBackColour(designer, 1, 1, 1, 1, 0x00FFFF);
  platform::GridSelectRange(designer, 1, 1, 2, 3);
  window.Show();
  Form& form = *platform::forms::FindForm(st::kCellColourWindowName);
  // Grid positions count from 0 and the boxes from 1, so the selection (1,1) to (2,3) reads 2, 2,
  // 3, 4.
  EXPECT_EQ(form.Text(st::kFirstRowBox), "2");
  EXPECT_EQ(form.Text(st::kFirstColumnBox), "2");
  EXPECT_EQ(form.Text(st::kLastRowBox), "3");
  EXPECT_EQ(form.Text(st::kLastColumnBox), "4");
  EXPECT_EQ(form.ColourValue(st::kCellBackColourPicker), 0x00FFFF);
  Shoot(form, "designer_cell_colour");

  form.SetColourValue(st::kCellTextColourPicker, 0x0000FF);
  form.SetColourValue(st::kCellBackColourPicker, 0xF0F0F0);
  // Typed column 3 is grid column 2, so the colours go to rows 1 to 2 and columns 1 to 2. Cell
  // (1,3) was selected but now falls outside.
  form.SetText(st::kLastColumnBox, "3");
  form.Click(st::kRangeOkButton);
  EXPECT_FALSE(window.widget()->isVisible());
  EXPECT_EQ(platform::GridCellTextColour(designer, 2, 2), 0x0000FF);
  EXPECT_EQ(platform::GridCellBackColour(designer, 1, 1), 0xF0F0F0);
  EXPECT_NE(platform::GridCellBackColour(designer, 1, 3), 0xF0F0F0);  // outside the typed range
}

TEST_F(DesignerDialogsTest, RangeSelectionCountsFromOne) {
  struct Case {
    std::vector<std::string> boxes;
    std::vector<int> selection;
  };
  const Case cases[] = {
      {{"1", "2", "3", "4"}, {0, 1, 2, 3}},  // 1 is the title row
      {{"2", "2", "2", "2"}, {1, 1, 1, 1}},
      {{"", "2", "3", "3"}, {1, 1, 1, 1}},  // no number: nothing selected, the old selection stays
  };
  for (const Case& c : cases) {
    // Each case starts from the same selection; the case with an empty box expects to find it
    // untouched.
    platform::GridSelectRange(designer, 1, 1, 1, 1);
    // The handler has to be in place before the window opens, since it does the typing while
    // OpenRangeSelection is still running.
    platform::forms::ScopedModalHandler answer(Driving(st::kRangeSelectionWindowName, [&](Form& form) {
      form.SetText(st::kFirstRowBox, c.boxes[0]);
      form.SetText(st::kFirstColumnBox, c.boxes[1]);
      form.SetText(st::kLastRowBox, c.boxes[2]);
      form.SetText(st::kLastColumnBox, c.boxes[3]);
      if (c.boxes[0] == "1") Shoot(form, "designer_range_selection");
      form.Click(st::kRangeOkButton);
      EXPECT_FALSE(form.IsOpen());
    }));
    st::OpenRangeSelection(nullptr, designer);
    EXPECT_EQ((std::vector<int>{platform::GridSelectionStartRow(designer), platform::GridSelectionStartColumn(designer),
                                platform::GridSelectionEndRow(designer), platform::GridSelectionEndColumn(designer)}),
              c.selection);
  }
}

// SetUp replaces the base version without calling it, so the grid stays unsized here; these tests
// use only the message collection and the modal driving. The statement table starts with four
// names.
class NewStatementTest : public DesignerDialogsTest {
 protected:
  void SetUp() override {
    std::string error;
    ASSERT_TRUE(st::EnsureStatementTable(unit.Books(), &error)) << error;
  }

  // Types each name and clicks 创建, then leaves with Esc if still open.
  bool Create(const std::vector<std::string>& names, std::string* created, bool shoot = false) {
    platform::forms::ScopedModalHandler answer(Driving(st::kNewStatementWindowName, [&](Form& form) {
      for (const std::string& name : names) {
        form.SetText(st::kStatementNameBox, name);
        if (name == "自编费用表" && shoot) Shoot(form, "designer_new_statement");
        form.Click(st::kCreateStatementButton);
        // An accepted name closes the form, so the remaining names are not typed; a refused one
        // leaves it open for the next.
        if (!form.IsOpen()) return;
      }
      testsupport::PressEscape(form.Window());
    }));
    return st::OpenNewStatementWindow(nullptr, unit.Books(), created);
  }

  std::vector<std::string> Names() {
    std::string error;
    // A failed read becomes a one-name list, which fails the comparisons visibly instead of
    // passing for an empty table.
    return st::ReadStatementNames(unit.Books(), &error).value_or(std::vector<std::string>{"unreadable"});
  }

  statementfixture::Unit unit;
};

TEST_F(NewStatementTest, RefusesDuplicatesAndNamesThatCannotNameAFile) {
  std::string created = "unchanged";
  // Each name is refused in turn within one window, giving six messages in the same order. The
  // last name has 16 letters and 8 Chinese characters; at two bytes per Chinese character that is
  // 32 bytes, over the limit of 30.
  EXPECT_FALSE(
      Create({"资产负债表", "", "../hsk/x", "a\\b", "..", std::string(16, 'x') + "一二三四五六七八"}, &created));
  EXPECT_EQ(created, "unchanged");
  EXPECT_EQ(messages,
            (std::vector<std::string>{st::kDuplicateStatementMessage, st::kUnusableStatementNameMessage,
                                      st::kUnusableStatementNameMessage, st::kUnusableStatementNameMessage,
                                      st::kUnusableStatementNameMessage, "报表名称太长：最多30个字节（15个汉字）"}));
  EXPECT_EQ(Names().size(), 4u);
}

TEST_F(NewStatementTest, AddsTheRowAndHandsTheNameBack) {
  std::string created;
  // The duplicate is refused first, and the second name then succeeds in the same window, so
  // exactly one message is collected.
  EXPECT_TRUE(Create({"资产负债表", "自编费用表"}, &created, true));
  EXPECT_EQ(created, "自编费用表");
  EXPECT_EQ(Names(), (std::vector<std::string>{"资产负债表", "现金流量表", "利润表", "利润分配表", "自编费用表"}));
  EXPECT_EQ(messages, std::vector<std::string>{st::kDuplicateStatementMessage});
  // The longest name that fits: 15 Chinese characters.
  EXPECT_TRUE(Create({"一二三四五六七八九十一二三四五"}, &created));
}

TEST_F(NewStatementTest, AFailedWriteSaysWhyAndChangesNothing) {
  std::string created;
  // Writes fail only while Create runs: SetUp has already made the table, and Names reads it
  // afterwards under normal conditions.
  testsupport::WithFileWritesFailing([&] { EXPECT_FALSE(Create({"自编费用表"}, &created)); }, 64);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].rfind(st::kStatementNotCreatedMessage, 0), 0u);
  // Being longer than the fixed opening text shows that a reason was appended.
  EXPECT_GT(messages[0].size(), std::string(st::kStatementNotCreatedMessage).size());
  EXPECT_EQ(Names().size(), 4u);
}

}  // namespace
