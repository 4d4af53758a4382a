// A detail account renamed by hand keeps its figures: in the demo unit,
// 利润分配's detail 未分配利润 is renamed 未分配利润甲 in 会计设置 › 科目设置 (its
// row clicked in the chart, the detail clicked in 三栏框, "甲" typed after the
// name, 修改), and 三栏明细账 of 利润分配 / 未分配利润甲 still carries last
// year's 300,000.00 on its first line. Every step a real click or key on a real
// X server; screenshots of the whole screen into build/test-output/e2e.
#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <QListWidget>
#include <QPoint>
#include <QPointer>
#include <QWidget>
#include <string>
#include <vector>

#include "accounts/account_chart_window.h"
#include "accounts/general_account_editor.h"
#include "app/main_window.h"
#include "core/kit_form_surface.h"
#include "e2e_program.h"
#include "ledgers/ledger_period.h"
#include "ledgers/ledger_window_frame.h"
#include "ledgers/three_column_ledger_window.h"
#include "platform/forms/form.h"
#include "platform/forms/modal.h"
#include "platform/grid/grid_control.h"
#include "platform/grid/grid_model.h"
#include "platform/report/report_viewer.h"
#include "screen_checks.h"
#include "uikit/dui_button.h"
#include "uikit/dui_list.h"

namespace detail_rename_by_hand {

using e2e::BecomesTrue;
using platform::forms::Form;

constexpr const char* kAccount = "利润分配";
constexpr const char* kDetail = "未分配利润";
constexpr const char* kRenamed = "未分配利润甲";
constexpr const char* kDetailList = "三栏框";

class DetailRenameByHand : public e2e::ScreenProgramTest {
 protected:
  // Every kit message box answered on the screen with its first button, its text kept.
  platform::forms::ScopedModalHandler AnswerBoxes() {
    return platform::forms::ScopedModalHandler(BoxesAnsweredOnTheScreen(
        [](const platform::forms::ModalRequest& r) -> std::string {
          return r.choices.empty() ? "确定" : r.choices.front();
        },
        boxes));
  }

  // A hand's click at a point of a widget of the form's window, taken in.
  bool ClickWidgetAt(Form& form, QWidget* widget, QPoint at) {
    return e2e::ClickWindowPointTakenIn(form, widget->mapTo(form.Window(), at));
  }
  bool ClickWidget(Form& form, const char* control) {
    QWidget* widget = form.Control(control);
    if (widget == nullptr) {
      ADD_FAILURE() << form.Name() << " shows no " << control;
      return false;
    }
    return ClickWidgetAt(form, widget, widget->rect().center());
  }

  static int RowOf(platform::grid::GridModel& grid, const std::string& account) {
    for (int row = 1; row < grid.rowCount(); ++row)
      if (grid.text(row, 0) == account) return row;
    return -1;
  }
  static int ItemOf(Form& form, const char* list, const std::string& text) {
    for (int i = 0; i < form.ListCount(list); ++i)
      if (form.ListItemText(list, i) == text) return i;
    return -1;
  }

  // In 科目设置: the account's row clicked, its detail clicked, "甲" typed after
  // the name in 编辑框8 and 修改 clicked; then the chart left by Esc.
  void RenameTheDetail(Form& chartForm) {
    accounts::AccountChartWindow* chart = accounts::AccountChartWindow::Active();
    ASSERT_NE(chart, nullptr);
    Form* editor = FormOnScreen(accounts::kAccountEditorFormName);
    ASSERT_NE(editor, nullptr) << "科目设置 opened without its editor";
    ASSERT_TRUE(e2e::KeyboardComesTo(editor->Window()));

    platform::grid::GridControl& grid = *chartForm.Grid("科目表");
    const int row = RowOf(chart->Grid(), kAccount);
    ASSERT_GT(row, 0) << "the demo chart has no " << kAccount;
    grid.scrollToCell(row, 0);
    ASSERT_TRUE(ClickWidgetAt(chartForm, grid.viewport(), grid.cellRect(row, 0).center()));
    ASSERT_TRUE(BecomesTrue([&] { return ItemOf(chartForm, kDetailList, kDetail) >= 0; }))
        << kAccount << "'s details were not listed";

    auto* details = qobject_cast<QListWidget*>(chartForm.Control(kDetailList));
    ASSERT_NE(details, nullptr);
    const int item = ItemOf(chartForm, kDetailList, kDetail);
    ASSERT_TRUE(ClickWidgetAt(chartForm, details->viewport(), details->visualItemRect(details->item(item)).center()));
    ASSERT_TRUE(BecomesTrue([&] { return chartForm.Text("编辑框8") == kDetail; }))
        << "the detail's name did not come into its box: " << chartForm.Text("编辑框8");

    ASSERT_TRUE(ClickWidget(chartForm, "编辑框8"));
    x.Key(XK_End);
    x.Type("甲");
    ASSERT_TRUE(BecomesTrue([&] { return chartForm.Text("编辑框8") == kRenamed; }))
        << "the box holds " << chartForm.Text("编辑框8");
    ASSERT_TRUE(ClickWidget(chartForm, "按钮27"));  // 修改
    ASSERT_TRUE(BecomesTrue([&] { return ItemOf(chartForm, kDetailList, kRenamed) >= 0 || !boxes.empty(); }));
    ASSERT_EQ(boxes, std::vector<std::string>{}) << "修改 was refused";
    EXPECT_EQ(ItemOf(chartForm, kDetailList, kDetail), -1);
    SaveScreen("detail_rename_chart");

    const QPointer<QWidget> window = chartForm.Window();
    ASSERT_TRUE(ClickWidgetAt(chartForm, grid.viewport(), grid.cellRect(row, 0).center()));
    ASSERT_TRUE(e2e::KeyboardComesTo(window));
    x.Key(XK_Escape);
    EXPECT_TRUE(e2e::LeavesScreen(window)) << "科目设置 stayed open";
  }

  // In 三栏明细账: the account clicked in the account list, the renamed detail in
  // the detail list; the first line of the page read once it shows the detail.
  void ReadTheLedger(Form& form) {
    ASSERT_TRUE(e2e::KeyboardComesTo(form.Window()));
    ledgers::LedgerWindowFrame* frame = ledgers::OpenLedgerFrame();
    ASSERT_TRUE(frame && frame->Kit());
    const auto clickRow = [&](const char* listName, const std::string& text) {
      uikit::DuiList* list = frame->Kit()->DrawnList(listName);
      ASSERT_NE(list, nullptr) << listName;
      ASSERT_TRUE(BecomesTrue([&] { return ItemOf(form, listName, text) >= 0; })) << listName << " lists no " << text;
      ASSERT_TRUE(e2e::ClickDrawnRowTakenIn(form, *list, ItemOf(form, listName, text)));
    };
    const auto laid = [&](const char* item) {
      const std::vector<std::string> texts = e2e::LaidTexts(form.ReportViewer(ledgers::kLedgerViewer)->Laid(), item);
      return texts.empty() ? std::string() : texts.front();
    };
    ASSERT_NO_FATAL_FAILURE(clickRow(ledgers::kAccountListBox, kAccount));
    ASSERT_NO_FATAL_FAILURE(clickRow(ledgers::kDetailListBox, kRenamed));
    ASSERT_TRUE(BecomesTrue([&] { return laid("明细名称").find(kRenamed) != std::string::npos; }))
        << "the page shows the detail " << laid("明细名称");
    const std::optional<ledgers::LedgerPeriod> period = ledgers::LedgerPeriod::Read(
        form.Text(ledgers::kYearBox), form.Text(ledgers::kFromMonthBox), form.Text(ledgers::kToMonthBox));
    ASSERT_TRUE(period.has_value());
    EXPECT_EQ(laid("结转名"), period->CarriedLabel());
    EXPECT_EQ(laid("结转余"), "300,000.00") << "the renamed detail lost its balance";
    SaveScreen("detail_rename_ledger");
    x.Key(XK_Escape);
  }

  std::vector<std::string> boxes;
};

TEST_F(DetailRenameByHand, TheRenamedDetailCarriesItsOpeningBalanceInTheLedger) {
  ASSERT_NO_FATAL_FAILURE(Start());
  const platform::forms::ScopedModalHandler answers = AnswerBoxes();
  ASSERT_TRUE(e2e::KeyboardComesTo(MainWidget()));
  bool renamed = false;
  driver.DriveForm(accounts::kAccountChartFormName, [&](Form& chart) {
    RenameTheDetail(chart);
    renamed = true;
  });
  ASSERT_TRUE(ClickMenuItem(e2e::ScreenMiddleOf(MainWidget(), main->Link(7).GetRect()), {"科目设置"}))
      << "the menu of 会计设置 showed no 科目设置";
  ASSERT_TRUE(BecomesTrue([&] { return renamed; })) << "科目设置 did not open, or the rename failed";
  driver.DriveForm(accounts::kAccountChartFormName, {});

  bool read = false;
  driver.DriveForm(ledgers::kThreeColumnLedgerWindowName, [&](Form& form) {
    ReadTheLedger(form);
    read = true;
  });
  ASSERT_TRUE(e2e::KeyboardComesTo(MainWidget()));
  ClickDrawnOnScreen(MainWidget(), main->Link(2));
  EXPECT_TRUE(BecomesTrue([&] { return read; })) << "三栏明细账 did not open, or its page was not read";
  driver.DriveForm(ledgers::kThreeColumnLedgerWindowName, {});
  EXPECT_EQ(boxes, std::vector<std::string>{});
}

}  // namespace detail_rename_by_hand
