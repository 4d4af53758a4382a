// The payroll window 工资管理 as an operator uses it: the sets beside the
// sheet, a month filled through the grid and saved (its voucher posted), rows
// deleted and values cleared, another month imported, the set design;
// screenshots into build/test-output/payroll.
#include "payroll/payroll_window.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCursor>
#include <QFontMetrics>
#include <QWidget>
#include <map>
#include <optional>
#include <utility>

#include "payroll/set_design_window.h"
#include "payroll_core_fixture.h"
#include "platform/forms/form.h"
#include "platform/forms/modal.h"
#include "platform/forms/runtime.h"
#include "platform/forms/unasked_close.h"
#include "platform/grid/grid_control.h"
#include "platform/grid/grid_operations.h"
#include "platform/table/table.h"
#include "support/key_typing.h"
#include "support/kit_start.h"
#include "support/window_closing.h"
#include "uikit/dui_list.h"
#include "uikit/message_box.h"

namespace {

using payrollcore::Set;
using platform::forms::Form;
using platform::forms::ModalAnswer;
using platform::forms::ModalKind;
using platform::forms::ModalRequest;

class PayrollWindowTest : public ::testing::Test {
 protected:
  void SetUp() override { testsupport::StartKitsOnce(); }
  void TearDown() override { platform::TableCloseAll(); }

  // Opens the window with these sets; `drive` works it, `forms` drives the other windows.
  void Run(const std::vector<payroll::PayrollSet>& sets, const std::function<void(Form&)>& drive) {
    const payroll::PayrollModuleState state = payrollcore::ModuleState(folder, sets);
    place = state.place;
    platform::forms::ScopedModalHandler handler([&](const ModalRequest& request) {
      if (request.kind == ModalKind::MessageBox || request.kind == ModalKind::KitMessageBox) {
        messages.push_back(request.text);
        if (QApplication::overrideCursor()) busyOverBoxes = true;
        ModalAnswer a;
        const auto own = answers.find(request.text);
        a.button = own != answers.end() ? own->second : answer;
        return a;
      }
      if (request.kind == ModalKind::Form && request.form) {
        const std::string name = request.form->Name();
        platform::forms::ProcessEvents();
        if (forms) forms(*request.form);
        if (platform::forms::FormIsLoaded(name)) platform::forms::CloseForm(request.form);
      }
      return ModalAnswer{};
    });
    // The window opens modeless: the call returns with the window open.
    payroll::OpenPayrollWindow(state);
    Form* form = payroll::OpenPayrollForm();
    ASSERT_NE(form, nullptr);
    EXPECT_FALSE(form->Window()->isModal());
    platform::forms::ProcessEvents();
    drive(*form);
    // Left as the program's end leaves it: what a case typed goes unasked.
    if (payroll::OpenPayrollForm()) platform::forms::CloseFormUnasked(form);
    platform::forms::ProcessEvents();
    EXPECT_EQ(payroll::OpenPayrollForm(), nullptr);
    EXPECT_FALSE(busyOverBoxes) << "a message showed under the busy pointer";
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  }

  static platform::grid::GridControl* Grid(Form& form) { return form.Grid(payroll::kPayGrid); }
  static void Type(Form& form, int row, const std::vector<std::string>& values) {
    for (std::size_t k = 0; k < values.size(); ++k)
      if (!values[k].empty()) testsupport::TypeIntoGridCell(Grid(form), row, 1 + static_cast<int>(k), values[k]);
  }
  void Shot(Form& form, const std::string& name) {
    platform::forms::ProcessEvents();
    platform::forms::GrabWindow(form.Window(), testsupport::OutputFolder("payroll") + "/" + name + ".png");
  }

  testsupport::ScopedProgramFolder folder;
  payroll::PayrollPlace place;
  std::vector<std::string> messages;
  int answer = 0;
  std::map<std::string, int> answers;  // boxes answered otherwise than `answer`, by their text
  bool busyOverBoxes = false;
  std::function<void(Form&)> forms;
};

TEST_F(PayrollWindowTest, WithoutSetsTheWindowOpensEmpty) {
  bool ran = false;
  Run({}, [&](Form& form) {
    ran = true;
    EXPECT_EQ(form.Caption(), "Tavrin工资管理");
    EXPECT_EQ(payroll::PayrollShownYear(), form.Text("年度框"));
    EXPECT_FALSE(form.Text("年度框").empty());
    EXPECT_EQ(platform::GridRowCount(*Grid(form)), 2);
    const std::vector<std::string> info = payroll::PayrollInfoTexts();
    ASSERT_EQ(info.size(), 11u);
    EXPECT_EQ(info[0], "注册单位：演示单位");
    EXPECT_EQ(info[1], "所属时间：");
    EXPECT_EQ(info[9], "实发金额：");
    EXPECT_TRUE(messages.empty());
    EXPECT_TRUE(testsupport::HasCloseButton(form.Window()));
  });
  EXPECT_TRUE(ran);
}

TEST_F(PayrollWindowTest, FillSaveAndPostAMonth) {
  bool ran = false;
  Run({Set("行政", "张三!李四", "基本工资!奖金", "个税"), Set("车间", "王五", "计件", "")}, [&](Form& form) {
    ran = true;
    payroll::PayrollSession* session = payroll::OpenPayrollSession();
    ASSERT_NE(session, nullptr);
    EXPECT_EQ(session->SetNames(), (std::vector<std::string>{"行政", "车间"}));
    EXPECT_EQ(session->SelectedSetRow(), 1);
    payroll::ClickPayrollMonthRow(5);
    form.SetText("年度框", "2024");
    EXPECT_EQ(payroll::PayrollShownYear(), "2024");
    payroll::ClickPayrollSetRow(1);
    EXPECT_EQ(payroll::PayrollInfoTexts()[2], "2024年5月份工资表");
    EXPECT_EQ(payroll::PayrollInfoTexts()[4], "2");

    Type(form, 2, {"3000", "500", "120.5"});
    Type(form, 3, {"2800.8", "", "0.3"});
    EXPECT_EQ(platform::GridGetCell(*Grid(form), 2, 4), "3379.50");
    EXPECT_EQ(platform::GridGetCell(*Grid(form), 4, 4), "6180.00");
    const std::vector<std::string> info = payroll::PayrollInfoTexts();
    EXPECT_EQ(info[6], "6300.80");  // the footer shows money as the sheet does
    EXPECT_EQ(info[8], "120.80");
    EXPECT_EQ(info[10], "6180.00");
    Shot(form, "sheet_filled");

    // 取消 writes nothing; 确认 saves and posts.
    answer = 1;
    payroll::ClickPayrollCommand(5);
    EXPECT_EQ(payrollcore::Rows(place.MonthsPath()), std::vector<std::string>{"<missing>"});
    answer = 0;
    messages.clear();
    payroll::ClickPayrollCommand(5);
    EXPECT_EQ(messages,
              (std::vector<std::string>{
                  "将要保存2024年5的工资，如果该月工资存在，将被覆盖,凭证会同步修改，继续操作请按确认。", "保持成功"}));
    const vouchers::VoucherLines lines = payrollcore::StoredLines(place);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].debit, core::Money::Parse("6180"));
    EXPECT_EQ(lines[0].account, "管理费用");
    EXPECT_EQ(lines[0].narration, "发放本月工资(行政)");

    // The other set shows its blank sheet; the saved one comes back.
    payroll::ClickPayrollSetRow(2);
    EXPECT_EQ(platform::GridGetCell(*Grid(form), 2, 0), "王五");
    EXPECT_EQ(platform::GridGetCell(*Grid(form), 2, 1), "");
    payroll::ClickPayrollSetRow(1);
    EXPECT_EQ(platform::GridGetCell(*Grid(form), 3, 1), "2800.8");
  });
  EXPECT_TRUE(ran);
}

TEST_F(PayrollWindowTest, CommandsRunUnderTheBusyPointerAndAmountsAreRefusedByName) {
  bool ran = false;
  Run({Set("行政", "张三!李四", "基本", "个税")}, [&](Form& form) {
    ran = true;
    form.SetText("年度框", "2024");
    payroll::ClickPayrollMonthRow(5);
    // A command's work runs under the busy pointer, its end brings the normal one back.
    const payroll::PayrollHooks saved = payroll::PayrollWindowHooks();
    Qt::CursorShape during = Qt::ArrowCursor;
    payroll::PayrollWindowHooks().payslips = [&](Form&) {
      if (const QCursor* c = QApplication::overrideCursor()) during = c->shape();
    };
    payroll::ClickPayrollCommand(4);
    payroll::PayrollWindowHooks() = saved;
    EXPECT_EQ(during, Qt::WaitCursor);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);

    // A cell that is no amount is named as it is typed; its row has no 合计 and
    // the save writes nothing.
    Type(form, 2, {"3000.5"});
    Type(form, 3, {"", "20"});
    messages.clear();
    Type(form, 3, {"0.00001"});
    EXPECT_EQ(messages, std::vector<std::string>{"李四的“基本”最多两位小数：0.00001"});
    EXPECT_EQ(platform::GridGetCell(*Grid(form), 3, 3), "");
    EXPECT_EQ(payroll::PayrollInfoTexts()[6], "");
    // The cell shows what was typed; the 累计 leaves out that cell alone under its column, and
    // under 合计 adds up the 合计 column as it shows (李四's row has none).
    EXPECT_EQ(Grid(form)->model().shownText(3, 1), "0.00001");
    EXPECT_EQ(Grid(form)->model().shownText(4, 1), "3000.50");
    EXPECT_EQ(Grid(form)->model().shownText(4, 2), "20.00");
    EXPECT_EQ(Grid(form)->model().shownText(4, 3), "3000.50");
    Type(form, 3, {"1e15"});
    EXPECT_EQ(Grid(form)->model().shownText(3, 1), "1e15");
    EXPECT_EQ(Grid(form)->model().shownText(4, 1), "3000.50");
    Shot(form, "sheet_refused_cell");
    // The refused text came back in its editor: 保存 stores it first, names it again and
    // asks nothing.
    EXPECT_EQ(Grid(form)->editorText()->text, "1e15");
    messages.clear();
    payroll::ClickPayrollCommand(5);
    EXPECT_EQ(messages, std::vector<std::string>{"李四的“基本”不是金额：1e15"});
    EXPECT_TRUE(payrollcore::StoredLines(place).empty());
    Type(form, 3, {"0.01"});
    EXPECT_EQ(Grid(form)->model().shownText(3, 1), "0.01");
    EXPECT_EQ(Grid(form)->model().shownText(4, 1), "3000.51");
    EXPECT_EQ(payroll::PayrollInfoTexts()[6], "3000.51");
    EXPECT_EQ(payroll::PayrollInfoTexts()[10], "2980.51");
  });
  EXPECT_TRUE(ran);
}

// A figure typed into the sheet and then Tab, as the operator types it: read as every window
// reads an amount ("1,234" is 1234), or named with the sheet's message and handed back to its
// editor to be mended; the cell shows it as typed, its row has no 合计, and the 累计 of 合计
// and the footer's 实发 add up the 合计 column as it shows.
TEST_F(PayrollWindowTest, ATypedFigureIsReadOrNamedAndHandedBackToItsEditor) {
  const struct {
    const char* typed;
    const char* shown;    // the cell afterwards
    const char* message;  // "" none
    const char* net;      // 实发 and the 累计 of 合计: 李四's 500.00 and 张三's row when it has one
  } cases[] = {
      {"1234.5", "1234.50", "", "1734.50"},
      {"1,234", "1234.00", "", "1734.00"},
      {"2,345", "2345.00", "", "2845.00"},
      {"abc", "abc", "张三的“基本”不是金额：abc", "500.00"},
      {"12a", "12a", "张三的“基本”不是金额：12a", "500.00"},
      {"1e2", "1e2", "张三的“基本”不是金额：1e2", "500.00"},
      {"1e15", "1e15", "张三的“基本”不是金额：1e15", "500.00"},
      {"10000000000000", "10000000000000", "张三的“基本”超出金额范围（最大9,999,999,999,999.99）", "500.00"},
  };
  Run({Set("行政", "张三!李四", "基本", "个税")}, [&](Form& form) {
    platform::grid::GridControl& grid = *Grid(form);
    Type(form, 3, {"600", "100"});
    for (const auto& c : cases) {
      SCOPED_TRACE(c.typed);
      grid.cancelEdit();
      messages.clear();
      grid.model().setCurrent(2, 1);
      testsupport::SendKey(&grid, 0, QString::fromStdString(c.typed));
      ASSERT_NE(grid.editor(), nullptr);
      testsupport::SendKey(grid.editor(), Qt::Key_Tab);
      platform::forms::ProcessEvents();
      EXPECT_EQ(grid.model().shownText(2, 1), c.shown);
      EXPECT_EQ(messages, *c.message ? std::vector<std::string>{c.message} : std::vector<std::string>{});
      const std::optional<platform::grid::EditorText> open = grid.editorText();
      if (*c.message) {
        ASSERT_TRUE(open);
        EXPECT_EQ(open->text, c.typed);
        EXPECT_EQ(std::pair(open->row, open->column), std::pair(2, 1));
        EXPECT_EQ(platform::GridGetCell(grid, 2, 3), "");
      } else {
        EXPECT_FALSE(open);
        EXPECT_EQ(std::pair(grid.model().currentRow(), grid.model().currentColumn()), std::pair(2, 2));
      }
      EXPECT_EQ(platform::GridGetCell(grid, 4, 3), c.net);
      EXPECT_EQ(payroll::PayrollInfoTexts()[10], c.net);
    }
    Shot(form, "sheet_typed_figure_refused");
    // 保存 stores nothing while the refused text is in the sheet.
    messages.clear();
    payroll::ClickPayrollCommand(5);
    EXPECT_TRUE(payrollcore::StoredLines(place).empty());
    EXPECT_FALSE(messages.empty());
  });
}

// The footer's figures are read whole, the largest a sheet holds too.
TEST_F(PayrollWindowTest, TheFooterShowsItsLargestFiguresWhole) {
  Run({Set("行政", "张三!李四", "基本", "个税")}, [&](Form& form) {
    Type(form, 2, {"9999999999999.99"});
    Type(form, 3, {"-0.01"});
    EXPECT_EQ(payroll::PayrollInfoTexts()[10], "9999999999999.98");
    for (int n : {7, 11}) {
      QWidget* label = form.Control("信息标签" + std::to_string(n));
      ASSERT_NE(label, nullptr);
      const QString text = QString::fromStdString(payroll::PayrollInfoTexts()[static_cast<std::size_t>(n - 1)]);
      EXPECT_GE(label->width(), QFontMetrics(label->font()).horizontalAdvance(text)) << n;
    }
    Shot(form, "sheet_footer_largest");
  });
}

// Over a typed sheet the set and month lists ask "是否保存当前工资表？" first, also while the
// figure is only in the cell's editor: 取消, and a 是 whose save is not confirmed, keep the
// sheet with its set and month; a 是 confirmed saves (the editor's figure too) and moves.
TEST_F(PayrollWindowTest, AListMovesOnlyOnceTheTypedSheetIsSavedOrGivenUp) {
  bool ran = false;
  Run({Set("行政", "张三", "基本", ""), Set("车间", "王五", "计件", "")}, [&](Form& form) {
    ran = true;
    form.SetText("年度框", "2024");
    payroll::ClickPayrollMonthRow(5);
    platform::grid::GridControl& grid = *Grid(form);
    grid.model().setCurrent(2, 1);
    testsupport::SendKey(&grid, 0, "880");  // 张三's 基本, left in the editor
    ASSERT_TRUE(grid.isEditing());
    ASSERT_EQ(platform::GridGetCell(grid, 2, 1), "");
    const std::string question = "是否保存当前工资表？";
    const std::string confirm = "将要保存2024年5的工资，如果该月工资存在，将被覆盖,凭证会同步修改，继续操作请按确认。";
    answers = {{question, uikit::MbCancel}};
    messages.clear();
    payroll::ClickPayrollSetRow(2);
    EXPECT_EQ(messages, std::vector<std::string>{question});
    EXPECT_EQ(payroll::OpenPayrollSession()->SelectedSetRow(), 1);
    // The question's box takes the focus, and the editor gives its figure to the cell.
    EXPECT_EQ(grid.editorText() ? grid.editorText()->text : platform::GridGetCell(grid, 2, 1), "880");

    answers = {{question, uikit::MbYes}};
    answer = uikit::MbCancel;
    messages.clear();
    payroll::ClickPayrollSetRow(2);
    EXPECT_EQ(messages, (std::vector<std::string>{question, confirm}));
    EXPECT_EQ(payroll::OpenPayrollSession()->SelectedSetRow(), 1);
    EXPECT_EQ(form.ListIndex(payroll::kPayrollSetList), 0);
    ASSERT_NE(payroll::PayrollDrawnList(payroll::kPayrollSetList), nullptr);
    EXPECT_EQ(payroll::PayrollDrawnList(payroll::kPayrollSetList)->SelectedRow(), 1);
    EXPECT_EQ(platform::GridGetCell(*Grid(form), 2, 1), "880");
    EXPECT_EQ(payrollcore::Rows(place.MonthsPath()), std::vector<std::string>{"<missing>"});

    answer = uikit::MbConfirm;
    messages.clear();
    payroll::ClickPayrollMonthRow(6);
    EXPECT_EQ(messages, (std::vector<std::string>{question, confirm, "保持成功"}));
    EXPECT_EQ(payroll::PayrollInfoTexts()[2], "2024年6月份工资表");
    EXPECT_EQ(form.ListIndex(payroll::kPayrollMonthList), 5);
    EXPECT_EQ(platform::GridGetCell(*Grid(form), 2, 1), "");
    messages.clear();
    payroll::ClickPayrollMonthRow(5);
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(platform::GridGetCell(*Grid(form), 2, 1), "880");
  });
  EXPECT_TRUE(ran);
}

TEST_F(PayrollWindowTest, RowAndCellCommands) {
  bool ran = false;
  Run({Set("行政", "张三!李四!王五", "基本", "")}, [&](Form& form) {
    ran = true;
    Type(form, 2, {"100"});
    Type(form, 3, {"200"});
    Type(form, 4, {"300"});
    platform::grid::GridControl& grid = *Grid(form);

    grid.model().clearCurrent();
    payroll::ClickPayrollCommand(7);
    EXPECT_EQ(messages, std::vector<std::string>{"请选择要删除的职工姓名！"});
    // 否 and a closed question keep the row; 是 deletes it.
    platform::GridSetCurrentCell(grid, 3, 1);
    for (const int reply : {6, 1}) {
      messages.clear();
      answer = reply;
      payroll::ClickPayrollCommand(7);
      EXPECT_EQ(messages, std::vector<std::string>{"将要删除李四本月帐户，继续操作吗？"});
      EXPECT_EQ(platform::GridRowCount(grid), 6);
    }
    answer = 5;
    payroll::ClickPayrollCommand(7);
    EXPECT_EQ(platform::GridRowCount(grid), 5);
    EXPECT_EQ(platform::GridGetCell(grid, 4, 1), "400.00");
    EXPECT_EQ(payroll::PayrollInfoTexts()[4], "2");

    // "自动填数" needs a current cell.
    messages.clear();
    grid.model().clearCurrent();
    payroll::ClickPayrollCommand(1);
    EXPECT_EQ(messages, std::vector<std::string>{"请将光标置于工资表对应列中"});

    payroll::ClickPayrollCommand(8);
    EXPECT_EQ(platform::GridGetCell(grid, 2, 0), "张三");
    EXPECT_EQ(platform::GridGetCell(grid, 2, 1), "");
    EXPECT_EQ(platform::GridGetCell(grid, 4, 1), "");
  });
  EXPECT_TRUE(ran);
}

TEST_F(PayrollWindowTest, ImportAnotherMonth) {
  bool ran = false;
  Run({Set("行政", "张三", "基本", "")}, [&](Form& form) {
    ran = true;
    form.SetText("年度框", "2024");
    payroll::ClickPayrollMonthRow(5);
    Type(form, 2, {"880"});
    payroll::ClickPayrollCommand(5);
    payroll::ClickPayrollMonthRow(6);
    EXPECT_EQ(platform::GridGetCell(*Grid(form), 2, 1), "");
    // "05" is no stored month; "5" is.
    std::vector<std::string> imported;
    forms = [&](Form& window) {
      EXPECT_EQ(window.Name(), "工资导入");
      for (const char* month : {"05", "5"}) {
        window.SetText("年框", "2024");
        window.SetText("月框", month);
        window.Click("按钮1");
        imported.push_back(platform::GridGetCell(*Grid(form), 2, 1));
      }
    };
    payroll::ClickPayrollCommand(2);
    EXPECT_EQ(imported, (std::vector<std::string>{"", "880"}));
    EXPECT_EQ(payroll::PayrollInfoTexts()[2], "2024年6月份工资表");
  });
  EXPECT_TRUE(ran);
}

TEST_F(PayrollWindowTest, SetDesignSavesAndDeletesSets) {
  bool ran = false;
  Run({Set("行政", "张三", "基本", "")}, [&](Form& form) {
    ran = true;
    payroll::ClickPayrollSetButton(1);
    Form* design = platform::forms::FindForm(payroll::kSetDesignWindowName);
    ASSERT_NE(design, nullptr);
    EXPECT_EQ(design->ListCount("结构列表"), 1);
    // It opens on the payroll window's set, its lists shown.
    EXPECT_EQ(design->ListIndex("结构列表"), 0);
    EXPECT_EQ(design->ListCount("应发列表"), 1);
    EXPECT_EQ(design->ListItemText("员工列表", 0), "张三");
    // A new set with two items, accounts left empty.
    messages.clear();
    design->ListAddItem("结构列表", "销售");
    design->SetListIndex("结构列表", -1);
    design->Click("按钮5");
    EXPECT_EQ(messages, std::vector<std::string>{"未选择要保存的帐套名"});
    design->SetListIndex("结构列表", 1);
    design->Click("结构列表");  // a name never saved: its lists empty
    // A name holding a list separator would split into two items: refused by name.
    messages.clear();
    design->SetText("应发框", "底薪!提成");
    design->Click("添加发");
    design->SetText("应扣框", "社保&公积金");
    design->Click("添加扣");
    EXPECT_EQ(messages,
              (std::vector<std::string>{"项目名称不能含有“!”：底薪!提成", "项目名称不能含有“&”：社保&公积金"}));
    EXPECT_EQ(design->ListCount("应发列表"), 0);
    EXPECT_EQ(design->ListCount("应扣列表"), 0);
    EXPECT_EQ(design->Text("应发框"), "底薪!提成");  // kept to be corrected
    for (const char* item : {"底薪", "提成"}) {
      design->SetText("应发框", item);
      design->Click("添加发");
    }
    design->SetText("应扣框", "社保");
    design->Click("添加扣");
    messages.clear();
    design->Click("按钮5");
    EXPECT_EQ(messages, std::vector<std::string>{"保存完成"});
    std::optional<payroll::PayrollSet> saved;
    ASSERT_TRUE(payroll::FindPayrollSet(place, "销售", saved));
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->earnings, "底薪!提成");
    EXPECT_EQ(saved->deductions, "社保");
    EXPECT_EQ(saved->account, "管理费用");
    EXPECT_EQ(saved->detailAccount, "工资");
    Shot(*design, "set_design");

    // Deleting 行政 with its months: its row leaves the payroll window at once.
    design->SetListIndex("结构列表", 0);
    design->Click("结构列表");
    answer = 0;
    design->Click("按钮6");
    EXPECT_EQ(payroll::OpenPayrollSession()->SetNames(), std::vector<std::string>{});
    platform::forms::CloseForm(design);
    platform::forms::ProcessEvents();
    // Closing after a save reloads the sets.
    EXPECT_EQ(payroll::OpenPayrollSession()->SetNames(), std::vector<std::string>{"销售"});
    payroll::ClickPayrollSetRow(1);
    EXPECT_EQ(platform::GridGetCell(*Grid(form), 1, 2), "提成");
  });
  EXPECT_TRUE(ran);
}

}  // namespace
