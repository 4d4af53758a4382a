/*
 * Drives the chart window and its account editor through their controls and checks the grid,
 * lists, messages and stored tables. The fixture fills a unit folder, Run opens the window
 * modally, and the modal handler calls the test's lambda while the window is up. Message texts
 * collect in `messages`, and several tests read the stored tables once Run has returned. The
 * account direction outlives a window, so the fixture resets it before each of its tests. The
 * editor's placement is also checked on bare rectangles, without windows.
 */
#include "accounts/account_chart_window.h"

#include <gtest/gtest.h>

#include <QScreen>
#include <QWidget>

#include "accounts/general_account_editor.h"
#include "accounts/general_accounts.h"
#include "chart_fixture.h"
#include "platform/forms/form.h"
#include "platform/forms/modal.h"
#include "platform/forms/runtime.h"
#include "platform/grid/grid_model.h"
#include "platform/ini/ini_file.h"
#include "printing/grid_print.h"
#include "support/kit_start.h"
#include "support/leaving_typed_work.h"

namespace {

using chartfixture::Account;
using chartfixture::Detail;
using platform::forms::ModalAnswer;
using platform::forms::ModalKind;
using platform::forms::ModalRequest;
using Rows = std::vector<std::vector<std::string>>;

// The chart window on a small unit; `drive` runs while it is open.
class ChartWindow : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { testsupport::StartKitsOnce(); }

  void SetUp() override {
    // The second record has no name and is not listed, so grid rows and record positions differ:
    // 短期借款 is the third record but grid row 2. The last number is the kind: 1 has no details, 2
    // goes with "slkm.edb", 3 with "dlkm.edb".
    unit.Append("zzkm.edb", {Account("库存现金", "真", "kcxj", "1001", 1), Account("", "真", "", "", 1),
                             Account("短期借款", "假", "dqjk", "2001", 2), Account("管理费用", "", "glfy", "6602", 3)});
    unit.Append("slkm.edb", {Detail("短期借款", "工商银行")});
    unit.Append("dlkm.edb", {{platform::NoValue(), platform::NoValue(), platform::Value("管理费用"),
                              platform::Value("工资"), platform::Value("真")},
                             {platform::NoValue(), platform::NoValue(), platform::Value("管理费用"),
                              platform::Value("房租"), platform::Value("真")}});
    // Selecting 短期借款 turns this to "假"; without the reset a later test in the same process would
    // start with that.
    accounts::AccountDirection() = "真";
  }

  void Run(const std::function<void(accounts::AccountChartWindow&)>& drive) {
    // Stands in for the user: message boxes get a default answer and their text is kept, and the
    // chart form's own request is the moment the test runs. Pending events are handled first, so
    // that work queued by the opening is done before `drive` looks at the windows.
    platform::forms::ScopedModalHandler handler([&](const ModalRequest& r) {
      if (r.kind == ModalKind::KitMessageBox || r.kind == ModalKind::MessageBox) messages.push_back(r.text);
      if (r.kind == ModalKind::Form && r.form && r.form->Name() == accounts::kAccountChartFormName) {
        platform::forms::ProcessEvents();
        drive(*accounts::AccountChartWindow::Active());
      }
      return ModalAnswer{};
    });
    accounts::AccountChartSetup setup;
    setup.tables = unit.tables;
    setup.unitName = "演示单位";
    setup.programFolder = unit.folder.path();
    accounts::AccountChartWindow window(setup);
    window.Run(nullptr);
  }

  static std::vector<std::string> Items(platform::forms::Form& form, const char* list) {
    std::vector<std::string> items;
    for (int i = 0; i < form.ListCount(list); ++i) items.push_back(form.ListItemText(list, i));
    return items;
  }

  // Row 0 is the caption row, so accounts start at row 1 and rowCount() is one more than their
  // number.
  static Rows GridRows(platform::grid::GridModel& grid) {
    Rows rows;
    for (int r = 0; r < grid.rowCount(); ++r) {
      rows.emplace_back();
      for (int c = 0; c < grid.columnCount(); ++c) rows.back().push_back(grid.text(r, c));
    }
    return rows;
  }

  chartfixture::Unit unit;
  std::vector<std::string> messages;
};

TEST_F(ChartWindow, ListsTheAccountsWithTheirFundTypesAndShowsTheDetailsOfTheSelectedOne) {
  Run([&](accounts::AccountChartWindow& w) {
    EXPECT_EQ(GridRows(w.Grid()), (Rows{{"一级科目名称", "快捷方式", "资金类型", "编号", "属性"},
                                        {"库存现金", "kcxj", "资产类", "1001", "1"},
                                        {"短期借款", "dqjk", "负债权益类", "2001", "2"},
                                        {"管理费用", "glfy", "", "6602", "3"}}));
    // The kind column is hidden by its zero width, but its text can still be read, which the later
    // checks on column 4 rely on.
    EXPECT_EQ(w.Grid().columnWidth(4), 0);
    ASSERT_NE(w.Editor(), nullptr) << "the editor opens with the window";
    w.SelectRow(2);
    EXPECT_EQ(Items(w.Form(), "三栏框"), std::vector<std::string>{"工商银行"});
    EXPECT_EQ(w.Editor()->Form()->Text("名称框"), "短期借款");
    EXPECT_TRUE(w.Editor()->Form()->Checked("单选框2"));
    EXPECT_EQ(accounts::AccountDirection(), "假");
    EXPECT_TRUE(w.Editor()->Form()->Checked("三栏框"));
    w.SelectRow(1);  // a plain account: neither kind is on
    EXPECT_FALSE(w.Editor()->Form()->Checked("三栏框"));
    EXPECT_FALSE(w.Editor()->Form()->Checked("多栏框"));
    EXPECT_EQ(accounts::AccountDirection(), "真");
    // Row 1 left the direction at "真". Going back to the "假" account first makes the "假" found
    // after row 3 prove that the direction was kept and not reset.
    w.SelectRow(2);
    // An account without a fund type says so and keeps the direction.
    w.SelectRow(3);
    EXPECT_EQ(messages, std::vector<std::string>{"本科目未设置资金类型，请立即修改，以免出现错误"});
    EXPECT_EQ(accounts::AccountDirection(), "假");
    EXPECT_EQ(Items(w.Form(), "多栏列表框"), (std::vector<std::string>{"工资", "房租"}));
    platform::forms::GrabWindow(w.Form().Window(), testsupport::OutputFolder("accounts") + "/account_chart.png");
  });
}

TEST_F(ChartWindow, SearchesByFullNameFirstThenByShortcut) {
  Run([&](accounts::AccountChartWindow& w) {
    w.Form().Click("按钮18");
    EXPECT_EQ(messages, std::vector<std::string>{"请填写查找科目的完整名称或快捷方式"});
    w.Form().SetText("编辑框38", "dqjk");
    w.Form().Click("按钮18");
    EXPECT_EQ(w.CurrentAccount(), "短期借款");
    // The test leaves the shortcut box alone after typing dqjk, so if that text is still there the
    // name has to win over it.
    w.Form().SetText("编辑框37", "库存现金");
    w.Form().Click("按钮18");
    EXPECT_EQ(w.CurrentAccount(), "库存现金");
    w.Form().SetText("编辑框37", "库存");  // a part of a name finds nothing
    w.Form().Click("按钮18");
    EXPECT_EQ(w.CurrentAccount(), "库存现金");
    EXPECT_EQ(messages.size(), 1u);
  });
}

TEST_F(ChartWindow, MovesColumnsWithinTheirLimitsAndSavesTheStructureInListOrder) {
  Run([&](accounts::AccountChartWindow& w) {
    w.Editor()->Close();
    platform::forms::ProcessEvents();
    w.SelectRow(3);
    platform::forms::Form& f = w.Form();
    f.Click("超级按钮1");  // nothing selected
    f.SetListIndex("多栏列表框", 0);
    f.Click("超级按钮1");  // the first cannot go up
    EXPECT_EQ(Items(f, "多栏列表框"), (std::vector<std::string>{"工资", "房租"}));
    // 工资 moves from index 0 to 1 and the selection moves with it, so the next click acts on the
    // same item, now the last.
    f.Click("超级按钮2");
    EXPECT_EQ(Items(f, "多栏列表框"), (std::vector<std::string>{"房租", "工资"}));
    EXPECT_EQ(f.ListIndex("多栏列表框"), 1);
    f.Click("超级按钮2");  // the last cannot go down
    EXPECT_EQ(Items(f, "多栏列表框"), (std::vector<std::string>{"房租", "工资"}));
    // A three-column detail is refused for an account that has columns, which gives the first
    // message; 按钮3 then creates the account's table from the list as it now stands.
    f.SetText("编辑框8", "明细");
    f.Click("按钮10");
    f.Click("按钮3");
    EXPECT_EQ(messages, (std::vector<std::string>{"存在多栏时不能添加三栏", "管理费用账户创建成功"}));
  });
  // The new table's fields follow the moved list, so 工资, now second, is the last field. The
  // records of "dlkm.edb" take the same order.
  EXPECT_EQ(unit.FieldNames("管理费用fzpz.edb").back(), "工资");
  EXPECT_EQ(unit.Read("dlkm.edb", {"明细科目"}), (Rows{{"房租"}, {"工资"}}));
}

TEST_F(ChartWindow, DetailCommandsKeepTheListAndTheKindInStep) {
  Run([&](accounts::AccountChartWindow& w) {
    w.Editor()->Close();
    platform::forms::ProcessEvents();
    platform::forms::Form& f = w.Form();
    w.SelectRow(1);
    // The first detail turns the kind of 库存现金 from 1 to 2, and deleting the last one turns it back
    // to 1. In between, a column is refused because a detail exists, and 按钮27 renames the selected
    // detail.
    f.SetText("编辑框8", "零钱");
    f.Click("按钮10");
    EXPECT_EQ(Items(f, "三栏框"), std::vector<std::string>{"零钱"});
    EXPECT_EQ(w.Grid().text(1, 4), "2");
    f.SetText("编辑框2", "栏目");
    f.Click("按钮2");
    f.SetListIndex("三栏框", 0);
    f.SetText("编辑框8", "备用金");
    f.Click("按钮27");
    EXPECT_EQ(Items(f, "三栏框"), std::vector<std::string>{"备用金"});
    f.SetListIndex("三栏框", 0);
    f.Click("按钮11");
    EXPECT_EQ(f.ListCount("三栏框"), 0);
    EXPECT_EQ(w.Grid().text(1, 4), "1");
    EXPECT_EQ(messages, std::vector<std::string>{"存在三栏时不能添加多栏"});
  });
  // Record 0 is 库存现金: its kind has to be back at 1 in the stored chart as well as in the grid.
  EXPECT_EQ(unit.Read("zzkm.edb", {"属性"})[0], std::vector<std::string>{"1"});
}

TEST_F(ChartWindow, TheEditorAddsModifiesAndDeletesGridRows) {
  Run([&](accounts::AccountChartWindow& w) {
    platform::forms::Form& e = *w.Editor()->Form();
    e.SetText("名称框", "银行存款");
    e.SetText("快捷框", "yhck");
    e.SetText("编号框", "1002");
    e.SetChecked("单选框1", true);
    e.Click("按钮1");
    // The caption row, three listed accounts and the new one make 5. The new row becomes the
    // current one, and the modify and delete below act on it.
    EXPECT_EQ(w.Grid().rowCount(), 5);
    EXPECT_EQ(w.CurrentRow(), 4);
    EXPECT_EQ(e.Text("名称框"), "");
    EXPECT_TRUE(e.Checked("单选框1")) << "the radios keep their state for the next account";
    platform::forms::GrabWindow(e.Window(), testsupport::OutputFolder("accounts") + "/general_account_editor.png");
    e.SetText("名称框", "银行存款");
    e.SetText("快捷框", "yh");
    e.SetText("编号框", "1002");
    e.Click("按钮14");
    EXPECT_EQ(w.Grid().text(4, 1), "yh");
    e.Click("按钮4");
    EXPECT_EQ(w.Grid().rowCount(), 4);
  });
  // front() is evaluated only when the check fails, that is when there is a message to show; on an
  // empty vector it would be undefined.
  EXPECT_TRUE(messages.empty()) << messages.front();
  EXPECT_EQ(unit.Read("zzkm.edb", {"总账科目"}).size(), 4u);
}

// Without a window manager neither window can be moved: the editor never
// covers the chart window, whose detail panels must stay within reach.
TEST_F(ChartWindow, TheEditorOpensBesideTheChartWindowCoveringNoneOfIt) {
  Run([&](accounts::AccountChartWindow& w) {
    platform::forms::ProcessEvents();
    const QRect chart = w.Form().Window()->frameGeometry();
    const QRect editor = w.Editor()->Form()->Window()->frameGeometry();
    const QRect screen = w.Form().Window()->screen()->availableGeometry();
    EXPECT_TRUE(screen.contains(editor));
    // The detail panels and their buttons, on the chart's right.
    const QRect panels(chart.left() + 490, chart.top() + 80, 300, 390);
    EXPECT_FALSE(panels.intersects(editor)) << "editor at " << editor.x() << "," << editor.y();
    // A screen with room for both side by side (as 1440 x 900): nothing of the chart is covered.
    if (screen.width() >= chart.width() + editor.width() + 8) {
      EXPECT_FALSE(chart.intersects(editor));
    }
  });
}

TEST(EditorPlacement, BesideTheChartWhereTheScreenHasRoomElseTheChartMovesOrTheEditorGoesBelow) {
  const QSize editor(330, 300);
  struct Case {
    const char* what;
    QRect screen, chart;
    QPoint chartAt, editorAt;
  };
  // The expected points fit a gap of 8 and a drop of 120 from the chart's top. Right:
  // 100+800+8=908 and 50+120=170. Left: 600-8-330=262. Centred: 800+8+330=1138, and half of
  // 1440-1138 is 151, where the chart goes, with the editor at 151+800+8=959. Too low: 420+300=720
  // passes 700, so the editor goes up to 700-300=400. Below: 0+590+8=598. Last: 598+300=898 passes
  // 700, so the corner at 700-300=400 is taken.
  const Case cases[] = {
      {"room on the right", {0, 0, 1440, 900}, {100, 50, 800, 590}, {100, 50}, {908, 170}},
      {"room on the left only", {0, 0, 1440, 900}, {600, 50, 800, 590}, {600, 50}, {262, 170}},
      {"centred, no side has room: the chart moves", {0, 0, 1440, 900}, {320, 155, 800, 590}, {151, 155}, {959, 275}},
      {"too low for the drop: kept on the screen", {0, 0, 1440, 700}, {0, 300, 800, 400}, {0, 300}, {808, 400}},
      {"too narrow for both: below", {0, 0, 1000, 1000}, {100, 0, 800, 590}, {100, 0}, {100, 598}},
      {"too small for anything: the lower left corner", {0, 0, 1000, 700}, {100, 0, 800, 590}, {100, 0}, {0, 400}},
  };
  for (const Case& c : cases) {
    const accounts::EditorPlacement place = accounts::PlaceEditorBesideChart(c.screen, c.chart, editor);
    EXPECT_EQ(place.chart, c.chartAt) << c.what;
    EXPECT_EQ(place.editor, c.editorAt) << c.what;
    EXPECT_TRUE(c.screen.contains(QRect(place.editor, editor))) << c.what;
  }
}

TEST_F(ChartWindow, PrintsTheChartGridWithTheUnitInTheHeader) {
  const std::string pdf = testsupport::OutputFolder("accounts") + "/account_chart_print.pdf";
  Run([&](accounts::AccountChartWindow& w) {
    const printing::GridPrintRequest request = accounts::ChartPrintRequest(w.Setup());
    EXPECT_EQ(request.leftHeader, "核算单位：演示单位");
    EXPECT_EQ(request.iniFile, unit.folder / "dycc.ini");
    std::string error;
    EXPECT_TRUE(printing::GridPrintToPdf(request, w.Grid(), pdf, &error)) << error;
  });
}

TEST_F(ChartWindow, TheSkinSwitchIsRememberedUnderTheWindowCaption) {
  Run([&](accounts::AccountChartWindow& w) { w.SwitchSkin(4); });
  // The picture's full path is stored with the window's caption as the key, and is read here after
  // the window's run has ended.
  EXPECT_EQ(platform::IniRead(unit.folder / "dycc.ini", "皮肤", "科目设置", ""), unit.folder / "skin/bk/4.jpg");
}

// A new account typed into 一级科目编辑 and not saved: Esc or the close button of the editor,
// or of 科目设置 while the editor holds it, asks first; 是 adds the account, 否 drops it, 取消
// keeps the windows with it.
TEST_F(ChartWindow, LeavingWithANewAccountTypedAsksFirst) {
  const std::string question = "是否保存当前科目？";
  // One unit serves all rounds, so accounts saved earlier stay in the table. The list grows with
  // each saving case and is compared with the whole chart, which also catches an account stored by
  // a round that should have dropped it.
  std::vector<std::string> names = {"库存现金", "短期借款", "管理费用"};  // the nameless record is no account
  int typed = 0;
  for (const bool fromTheChart : {false, true})
    for (const testsupport::LeavingCase& c : testsupport::LeavingCases()) {
      SCOPED_TRACE(std::string(fromTheChart ? "科目设置" : "一级科目编辑") + ", " + c.name);
      // The counter keeps name, number and shortcut unique over the rounds, as in 银行存款1, 1101 and
      // yhck1, so no round collides with an account saved before it.
      const std::string name = "银行存款" + std::to_string(++typed);
      bool editorOpen = false, chartOpen = false;
      messages.clear();
      // Run is not used here because the question needs this round's answer, while other boxes get
      // the default one.
      platform::forms::ScopedModalHandler answering([&](const ModalRequest& r) {
        ModalAnswer answer;
        if (r.kind == ModalKind::KitMessageBox || r.kind == ModalKind::MessageBox) {
          messages.push_back(r.text);
          if (r.text == question) answer.button = c.answer;
        }
        if (r.kind == ModalKind::Form && r.form && r.form->Name() == accounts::kAccountChartFormName) {
          platform::forms::ProcessEvents();
          accounts::AccountChartWindow& w = *accounts::AccountChartWindow::Active();
          platform::forms::Form& e = *w.Editor()->Form();
          e.SetText("编号框", std::to_string(1100 + typed));
          e.SetText("快捷框", "yhck" + std::to_string(typed));
          e.SetText("名称框", name);
          e.SetChecked("单选框1", true);
          EXPECT_TRUE(testsupport::Leave(fromTheChart ? w.Form().Window() : e.Window(), c));
          // Both forms are looked up by name, since the references taken before leaving may no
          // longer be valid. This happens inside the handler, before the modal run ends and the
          // chart goes anyway.
          editorOpen = platform::forms::FindForm(accounts::kAccountEditorFormName) != nullptr;
          chartOpen = platform::forms::FindForm(accounts::kAccountChartFormName) != nullptr;
        }
        return answer;
      });
      accounts::AccountChartSetup setup;
      setup.tables = unit.tables;
      setup.programFolder = unit.folder.path();
      accounts::AccountChartWindow window(setup);
      window.Run(nullptr);
      ASSERT_FALSE(messages.empty());
      EXPECT_EQ(messages[0], question);
      EXPECT_EQ(editorOpen, !c.closes);
      // Leaving the editor keeps the chart open whatever the answer; leaving the chart closes both
      // windows unless the answer is to stay.
      EXPECT_EQ(chartOpen, !(fromTheChart && c.closes)) << "the chart goes only when it was left";
      if (c.saves) names.push_back(name);
      std::vector<accounts::GeneralAccount> chart;
      ASSERT_TRUE(accounts::ReadGeneralAccounts(unit.tables, chart));
      std::vector<std::string> stored;
      for (const accounts::GeneralAccount& account : chart) stored.push_back(account.name);
      EXPECT_EQ(stored, names);
    }
}

}  // namespace
