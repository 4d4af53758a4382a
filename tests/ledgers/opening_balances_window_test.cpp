// The window 上年初始化 over a small unit: the tabs, the period choice, the
// general grid with its halves, row buttons, saves and "重新设置", the detail
// lists with their saves, the balance boxes computed on focus, and the
// printout's request.
#include "ledgers/opening_balances_window.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <filesystem>
#include <optional>
#include <set>
#include <utility>

#include "accounts/account_tables.h"
#include "ledger_fixture.h"
#include "ledgers/opening_balances.h"
#include "platform/forms/form.h"
#include "platform/forms/modal.h"
#include "platform/forms/runtime.h"
#include "platform/forms/unasked_close.h"
#include "platform/grid/grid_control.h"
#include "platform/report/report_preview.h"
#include "printing/grid_print.h"
#include "support/key_typing.h"
#include "support/kit_start.h"
#include "uikit/message_box.h"

namespace {

using platform::forms::Form;
using platform::forms::ModalAnswer;
using platform::forms::ModalKind;
using platform::forms::ModalRequest;
using Texts = std::vector<std::string>;
using ledgerfixture::kPassword;

class OpeningBalancesWindowTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { testsupport::StartKitsOnce(); }

  // Two asset accounts (银行存款 with two detail accounts), three liability and equity accounts.
  void SetUp() override {
    for (const auto* def :
         {&accounts::AccountTableDef(), &accounts::DetailAccountTableDef(), &accounts::MultiColumnAccountTableDef()})
      platform::TableCreate(unit.Path(def->file), def->fields, kPassword);
    for (const auto& [account, side] : std::vector<std::pair<const char*, const char*>>{
             {"库存现金", "真"}, {"银行存款", "真"}, {"短期借款", "假"}, {"应付账款", "假"}, {"实收资本", "假"}})
      Add("zzkm.edb", {{"总账科目", platform::Value(account)}, {"方向", platform::Value(side)}});
    for (const char* detail : {"工商银行", "建设银行"})
      Add("slkm.edb", {{"总账科目", platform::Value("银行存款")},
                       {"明细科目", platform::Value(detail)},
                       {"方向", platform::Value("真")}});
    context.books = unit.Books();
    context.year = 2026;
    context.month = 3;
  }

  void Add(const std::string& file, const std::vector<std::pair<std::string, platform::FieldValue>>& fields) {
    platform::TableHandle h = platform::TableOpen(unit.Path(file), kPassword);
    platform::TableAppendBlank(h);
    platform::TableSetFields(h, fields);
    platform::TableClose(h);
  }

  void Run(const std::function<void(Form&)>& drive) {
    platform::forms::ScopedModalHandler handler([&](const ModalRequest& r) {
      if (r.kind == ModalKind::KitMessageBox || r.kind == ModalKind::MessageBox) {
        messages.push_back(r.text);
        ModalAnswer reply;
        reply.button = answer;
        return reply;
      }
      if (r.kind == ModalKind::Form && r.form && r.form->Name() == ledgers::kOpeningBalancesWindowName) {
        platform::forms::ProcessEvents();
        drive(*r.form);
        platform::forms::CloseFormUnasked(r.form);  // what a case typed goes unasked
      } else if (r.kind == ModalKind::Form && r.form) {
        opened.push_back(r.form->Name());
      }
      return ModalAnswer{};
    });
    ledgers::OpenOpeningBalancesWindow(context);
  }

  static platform::grid::GridModel& Grid(Form& form) { return form.Grid(ledgers::kOpeningGrid)->model(); }
  static Texts Row(Form& form, int row) {
    Texts cells;
    for (int c = 0; c < 9; ++c) cells.push_back(Grid(form).text(row, c));
    return cells;
  }
  static Texts Items(Form& form, const char* list) {
    Texts items;
    for (int i = 0; i < form.ListCount(list); ++i) items.push_back(form.ListItemText(list, i));
    return items;
  }
  static std::multiset<std::string> TextsOf(const platform::report::LaidReport& laid) {
    std::multiset<std::string> texts;
    for (const auto& form : laid.forms)
      for (const auto& item : form.items) texts.insert(item.text);
    return texts;
  }
  // As the operator's click on a cell.
  static void PickRow(Form& form, int row) {
    Grid(form).setCurrent(row, 0);
    emit form.Grid(ledgers::kOpeningGrid)->currentCellChanged(row, 0);
  }
  // As the box getting the focus.
  static void FocusBox(Form& form, const char* box) {
    platform::forms::Event e;
    e.kind = platform::forms::EventKind::FocusIn;
    e.control = box;
    form.Fire(e);
  }
  static void Pick(Form& form, const char* list, int index) {
    form.SetListIndex(list, index);
    form.Click(list);
  }

  ledgerfixture::Unit unit;
  ledgers::LedgerWindowContext context;
  Texts messages;
  Texts opened;
  int answer = uikit::MbConfirm;
};

TEST_F(OpeningBalancesWindowTest, OpensOnTheFirstTabWithoutPeriodAndRefusesUntilOneIsChosen) {
  Run([&](Form& form) {
    EXPECT_EQ(form.TabIndex(ledgers::kOpeningTabs), 0);
    EXPECT_TRUE(form.TabEnabled(ledgers::kOpeningTabs, 1));
    EXPECT_FALSE(form.TabEnabled(ledgers::kOpeningTabs, 2));  // 往来单位信息设置 cannot be reached
    EXPECT_EQ(Grid(form).rowCount(), 1);
    EXPECT_EQ(Row(form, 0),
              (Texts{"资产类科目", "借方额", "贷方额", "余额", "", "负债权益类科目 ", "借方额 ", "贷方额 ", "余额 "}));
    EXPECT_EQ(Grid(form).format(0, 0).fontStyle, platform::grid::kBold);
    EXPECT_EQ(form.Text("编辑框4"), "");
    form.Click("按钮9");
    form.Click("按钮12");
    form.Click("按钮6");
    form.Click("按钮15");
    // Year and month typed by hand without a choice: 打开 shows the header row only.
    form.SetText("编辑框4", "2025");
    form.SetText("编辑框5", "12");
    form.Click("按钮9");
    EXPECT_EQ(Grid(form).rowCount(), 1);
  });
  EXPECT_EQ(messages,
            (Texts{"请填写会计年度", "请选择综合打开余额的会计时间", "请选择会计时间", "请选择设置数据类型"}));
}

TEST_F(OpeningBalancesWindowTest, TheYearToDateChoiceInJanuaryMeansLastDecember) {
  struct Case {
    int month;
    const char* year;
    const char* shownMonth;
  };
  for (const Case& c : {Case{1, "2025", "12"}, Case{3, "2026", "2"}}) {
    context.month = c.month;
    Run([&](Form& form) {
      form.Click("本总单选框");
      EXPECT_EQ(form.Text("编辑框4"), c.year);
      EXPECT_EQ(form.Text("编辑框5"), c.shownMonth);
      form.Click("上总单选框");
      EXPECT_EQ(form.Text("编辑框4"), "2025");
      EXPECT_EQ(form.Text("编辑框5"), "12");
      form.Click("本明单选框");
      EXPECT_EQ(form.Text("编辑框11"), c.year);
      EXPECT_EQ(form.Text("编辑框12"), c.shownMonth);
    });
  }
  EXPECT_EQ(messages, Texts{});
}

TEST_F(OpeningBalancesWindowTest, GeneralTabSavesAHalfRowUpdatesTheTotalsAndResets) {
  unit.AddBalances("bb.edb", {ledgerfixture::Row(2025, 12, "实收资本", "", 0, 1000, "假", 1000)});
  Run([&](Form& form) {
    form.Click("上总单选框");
    form.Click("按钮9");
    ASSERT_EQ(Grid(form).rowCount(), 5);  // header, three liability rows, totals
    EXPECT_EQ(Row(form, 1), (Texts{"库存现金", "", "", "", "", "短期借款", "", "", ""}));
    EXPECT_EQ(Row(form, 3), (Texts{"", "", "", "", "", "实收资本", "0.00", "1,000.00", "1,000.00"}));
    EXPECT_EQ(Row(form, 4),
              (Texts{"资产合计", "0.00", "0.00", "0.00", "", "负债权益合计", "0.00", "1,000.00", "1,000.00"}));
    EXPECT_EQ(Grid(form).format(1, 0).alignment, platform::grid::kAlignLeft);

    PickRow(form, 1);
    EXPECT_EQ(form.Text("标签6"), "库存现金");
    EXPECT_EQ(form.Text("标签7"), "短期借款");
    form.SetText("编辑框31", "5000");
    form.SetText("编辑框32", "2000");
    form.SetText("编辑框6", "1");  // typed by hand: replaced
    FocusBox(form, "编辑框6");
    EXPECT_EQ(form.Text("编辑框6"), "3000.00");
    form.Click("按钮6");
    EXPECT_EQ(Row(form, 1), (Texts{"库存现金", "5,000.00", "2,000.00", "3,000.00", "", "短期借款", "", "", ""}));
    EXPECT_EQ(Row(form, 4)[1], "5,000.00");
    EXPECT_EQ(form.Text("编辑框31"), "");
    EXPECT_EQ(form.Text("编辑框6"), "");

    // A re-save changes the totals by the difference only.
    PickRow(form, 1);
    form.SetText("编辑框31", "6000");
    form.SetText("编辑框32", "1000");
    form.Click("按钮6");
    EXPECT_EQ(Row(form, 4), (Texts{"资产合计", "6,000.00", "1,000.00", "5,000.00", "", "负债权益合计", "0.00",
                                   "1,000.00", "1,000.00"}));

    // The liabilities half of the same row.
    PickRow(form, 1);
    form.SetText("编辑框34", "2000");
    form.SetText("编辑框35", "5000");
    FocusBox(form, "编辑框7");
    EXPECT_EQ(form.Text("编辑框7"), "3000.00");
    form.Click("按钮7");
    EXPECT_EQ(Row(form, 4), (Texts{"资产合计", "6,000.00", "1,000.00", "5,000.00", "", "负债权益合计", "2,000.00",
                                   "6,000.00", "4,000.00"}));

    // Down reaches the totals row and shows its sums; a save there is refused.
    PickRow(form, 2);
    form.Click("按钮24");
    form.Click("按钮26");
    form.Click("按钮24");  // already on the totals row
    EXPECT_EQ(Grid(form).currentRow(), 4);
    EXPECT_EQ(form.Text("编辑框31"), "6000.00");
    EXPECT_EQ(form.Text("编辑框7"), "4000.00");
    form.Click("按钮6");
    // A row without an asset account is refused too.
    PickRow(form, 3);
    form.SetText("编辑框31", "1");
    form.Click("按钮6");
    PickRow(form, 1);
    form.Click("按钮23");  // up on row 1: stays
    EXPECT_EQ(Grid(form).currentRow(), 1);

    platform::forms::GrabWindow(form.Window(), testsupport::OutputFolder("ledgers") + "/opening_general_tab.png");

    // 打印 previews the grid under the title of the figures chosen, landscape.
    form.Click("按钮20");
    std::vector<platform::report::ReportPreviewWindow*> previews;
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* preview = qobject_cast<platform::report::ReportPreviewWindow*>(w); preview && preview->isVisible())
        previews.push_back(preview);
    ASSERT_EQ(previews.size(), 1u);
    EXPECT_EQ(TextsOf(previews[0]->Laid()).count("上年总账科目余额结转表--上年初始化"), 1u);
    EXPECT_EQ(TextsOf(previews[0]->Laid()).count("负债权益合计"), 1u);
    EXPECT_GT(previews[0]->Laid().sheet.width, previews[0]->Laid().sheet.height);
    previews[0]->close();
    EXPECT_TRUE(printing::GridPrintToPdf(
        ledgers::OpeningGridPrintRequest(context, ledgers::OpeningKind::LastYearClosing, "2025", "12"), Grid(form),
        testsupport::OutputFolder("ledgers") + "/opening_general.pdf"));

    // 打印设置 opens the column set-up.
    form.Click("按钮21");
    EXPECT_EQ(opened, Texts{"表格打印设置"});

    // "重新设置": cancelled nothing changes; confirmed the period's rows go.
    answer = uikit::MbCancel;
    form.Click("按钮12");
    EXPECT_EQ(unit.Balances("bb.edb").size(), 3u);
    answer = uikit::MbConfirm;
    form.Click("按钮12");
    EXPECT_TRUE(unit.Balances("bb.edb").empty());
    EXPECT_EQ(Row(form, 4), (Texts{"资产合计", "0.00", "0.00", "0.00", "", "负债权益合计", "0.00", "0.00", "0.00"}));
  });
  EXPECT_EQ(messages, (Texts{"请选择科目名称", "请选择科目名称", "真的要删除当前余额并重新设置吗？",
                             "真的要删除当前余额并重新设置吗？"}));
}

// A figure typed into the grid's 借方 and then Tab: read as every window reads an amount
// ("1,234" is 1234) and saved at once, or named with the window's message and handed back to
// its editor, the cell and the stored row keeping the old figure; one beyond the largest amount
// a table keeps is said to be so (not "借贷余不相等").
TEST_F(OpeningBalancesWindowTest, AFigureTypedIntoTheGridIsSavedOrNamedAndHandedBack) {
  const struct {
    const char* typed;
    const char* cell;     // 库存现金's 借方 afterwards
    const char* message;  // "" none
  } cases[] = {
      {"1234.5", "1,234.50", ""},
      {"1,234", "1,234.00", ""},
      {"2,345", "2,345.00", ""},
      {"abc", "2,345.00", "库存现金的借方不是金额：abc"},
      {"12a", "2,345.00", "库存现金的借方不是金额：12a"},
      {"1e2", "2,345.00", "库存现金的借方不是金额：1e2"},
      {"1e15", "2,345.00", "库存现金的借方不是金额：1e15"},
      {"0.001", "2,345.00", "库存现金的借方最多两位小数：0.001"},
      {"10000000000000", "2,345.00", "库存现金的借方超出金额范围（最大9,999,999,999,999.99）"},
      {"9999999999999.99", "9,999,999,999,999.99", ""},
  };
  Run([&](Form& form) {
    form.Click("上总单选框");
    form.Click("按钮9");
    platform::grid::GridControl& grid = *form.Grid(ledgers::kOpeningGrid);
    for (const auto& c : cases) {
      SCOPED_TRACE(c.typed);
      grid.cancelEdit();
      messages.clear();
      grid.model().setCurrent(1, 1);
      testsupport::SendKey(&grid, 0, QString::fromStdString(c.typed));
      ASSERT_NE(grid.editor(), nullptr);
      testsupport::SendKey(grid.editor(), Qt::Key_Tab);
      platform::forms::ProcessEvents();
      EXPECT_EQ(Grid(form).text(1, 1), c.cell);
      EXPECT_EQ(Grid(form).text(4, 1), c.cell);  // 资产合计
      EXPECT_EQ(messages, *c.message ? Texts{c.message} : Texts{});
      const std::optional<platform::grid::EditorText> open = grid.editorText();
      if (*c.message) {
        ASSERT_TRUE(open);
        EXPECT_EQ(open->text, c.typed);
        EXPECT_EQ(std::pair(open->row, open->column), std::pair(1, 1));
      } else {
        EXPECT_FALSE(open);
        EXPECT_EQ(Grid(form).currentColumn(), 2);
      }
      const std::vector<ledgers::BalanceRow> stored = unit.Balances("bb.edb");
      ASSERT_EQ(stored.size(), 1u);
      EXPECT_EQ(ledgers::AmountText(stored[0].debit), c.cell);
    }
    platform::forms::GrabWindow(form.Window(), testsupport::OutputFolder("ledgers") + "/opening_grid_refused.png");
  });
}

TEST_F(OpeningBalancesWindowTest, AGeneralSaveThatFailsLeavesGridAndTablesAsTheyWere) {
  Run([&](Form& form) {
    form.Click("本总单选框");
    form.Click("按钮9");
    ASSERT_EQ(Grid(form).rowCount(), 5);  // 银行存款 has detail accounts: not listed
    EXPECT_EQ(Grid(form).text(1, 0), "库存现金");
    EXPECT_EQ(Grid(form).text(2, 0), "");
    std::filesystem::remove(unit.Path("pz.edb"));
    PickRow(form, 1);
    form.SetText("编辑框31", "10");
    form.Click("按钮6");
    form.SetText("编辑框34", "10");
    form.Click("按钮7");
    EXPECT_EQ(Row(form, 1), (Texts{"库存现金", "", "", "", "", "短期借款", "", "", ""}));
    EXPECT_EQ(Row(form, 4)[1], "0.00");
    EXPECT_EQ(form.Text("编辑框31"), "10");  // kept for another try
  });
  EXPECT_EQ(messages, (Texts{"请点击综合打开按钮以创建数据库", "请点击综合打开按钮以创建数据库"}));
  EXPECT_FALSE(std::filesystem::exists(unit.Path("pz.edb")));
}

TEST_F(OpeningBalancesWindowTest, DetailTabListsPreparesAndSavesOneDetailAccountAfterAnother) {
  Run([&](Form& form) {
    form.SetTabIndex(ledgers::kOpeningTabs, 1);
    // No account's side known yet: the balance box is left as it is.
    form.SetText("编辑框51", "5");
    form.SetText("编辑框53", "手填");
    FocusBox(form, "编辑框53");
    EXPECT_EQ(form.Text("编辑框53"), "手填");
    form.Click("上明单选框");
    form.Click("按钮15");
    EXPECT_EQ(Items(form, "总账列表框"), Texts{"银行存款"});
    form.Click("按钮19");  // no account chosen yet: 资产类 is not set either
    Pick(form, "总账列表框", 0);
    EXPECT_TRUE(form.Checked("单选框3"));
    EXPECT_EQ(Items(form, "明细列表框"), (Texts{"工商银行", "建设银行"}));
    EXPECT_EQ(Items(form, "余额列表框"), (Texts{"0.00", "0.00"}));
    EXPECT_EQ(unit.Balances("mxbb.edb").size(), 2u);
    form.Click("按钮19");  // no detail account chosen

    Pick(form, "借方列表框", 0);
    EXPECT_EQ(form.ListIndex("明细列表框"), 0);
    EXPECT_EQ(form.Text("标签35"), "工商银行");
    form.SetText("编辑框51", "1000");
    form.SetText("编辑框52", "300");
    FocusBox(form, "编辑框53");
    EXPECT_EQ(form.Text("编辑框53"), "700.00");
    form.Click("按钮19");
    EXPECT_EQ(Items(form, "余额列表框"), (Texts{"700.00", "0.00"}));
    EXPECT_EQ(form.ListIndex("明细列表框"), 1);
    EXPECT_EQ(form.ListIndex("余额列表框"), 1);
    EXPECT_EQ(form.Text("编辑框51"), "");

    // The last detail account, saved as a liability: the selection stays on it.
    form.SetChecked("单选框4", true);
    form.SetText("编辑框51", "1000");
    form.SetText("编辑框52", "300");
    form.Click("按钮19");
    EXPECT_EQ(Items(form, "余额列表框"), (Texts{"700.00", "-700.00"}));
    EXPECT_EQ(form.ListIndex("明细列表框"), 1);
    form.Click("按钮13");
    EXPECT_EQ(form.Text("合计编辑框"), "0.00");
    EXPECT_EQ(unit.Balances("mxbb.edb"),
              (std::vector<ledgers::BalanceRow>{
                  ledgerfixture::Row(2025, 12, "银行存款", "工商银行", 1000, 300, "真", 700),
                  ledgerfixture::Row(2025, 12, "银行存款", "建设银行", 1000, 300, "假", -700)}));

    // An amount that is not one.
    form.SetChecked("单选框3", true);
    form.SetText("编辑框51", "1O00");
    form.Click("按钮19");

    // Opening the account again lists the stored rows and totals them.
    Pick(form, "总账列表框", 0);
    EXPECT_EQ(Items(form, "借方列表框"), (Texts{"1,000.00", "1,000.00"}));
    EXPECT_EQ(form.Text("合计编辑框"), "0.00");
    platform::forms::GrabWindow(form.Window(), testsupport::OutputFolder("ledgers") + "/opening_detail_tab.png");

    // Another period choice empties the lists.
    form.Click("本明单选框");
    EXPECT_EQ(form.ListCount("总账列表框"), 0);
    EXPECT_EQ(form.ListCount("余额列表框"), 0);
  });
  EXPECT_EQ(messages, (Texts{"请选择科目方向", "请选择明细科目名称", "建设银行的借方不是金额：1O00"}));
}

// A ticked choice fills the year selected, so a typed year replaces it; a
// year or month that is no period is named as wrong, an empty box as missing.
TEST_F(OpeningBalancesWindowTest, ATypedYearReplacesTheFilledOneAndAWrongPeriodIsNamed) {
  Run([&](Form& form) {
    form.Click("上总单选框");
    EXPECT_EQ(form.Text("编辑框4"), "2025");
    auto* yearBox = qobject_cast<QLineEdit*>(form.Control("编辑框4"));
    ASSERT_NE(yearBox, nullptr);
    for (const char* digit : {"2", "0", "2", "4"})
      testsupport::SendKey(yearBox, Qt::Key_0 + (digit[0] - '0'), QString::fromLatin1(digit));
    EXPECT_EQ(form.Text("编辑框4"), "2024");
    form.Click("按钮9");
    EXPECT_EQ(Grid(form).rowCount(), 5);

    struct Case {
      const char* year;
      const char* month;
    };
    for (const Case& c : {Case{"20252026", "12"}, Case{"二〇二五", "12"}, Case{"2025", "13"}, Case{"", "12"}}) {
      form.SetText("编辑框4", c.year);
      form.SetText("编辑框5", c.month);
      form.Click("按钮9");
      EXPECT_EQ(Grid(form).rowCount(), 1) << c.year << "/" << c.month;
    }
    form.SetTabIndex(ledgers::kOpeningTabs, 1);
    form.Click("本明单选框");
    EXPECT_EQ(form.Text("编辑框11"), "2026");
    form.Click("按钮15");
    form.SetText("编辑框12", "0");
    Pick(form, "总账列表框", 0);
  });
  EXPECT_EQ(messages,
            (Texts{"会计年度填写错误", "会计年度填写错误", "会计月份填写错误", "请填写会计年度", "会计月份填写错误"}));
}

// An account clicked while the period is refused keeps the former account's
// details in the lists: a save then stores nothing under the new account.
TEST_F(OpeningBalancesWindowTest, DetailsListedForAnotherAccountAreNotSavedUnderTheChosenOne) {
  Add("slkm.edb", {{"总账科目", platform::Value("短期借款")},
                   {"明细科目", platform::Value("工行贷款")},
                   {"方向", platform::Value("假")}});
  Run([&](Form& form) {
    form.SetTabIndex(ledgers::kOpeningTabs, 1);
    form.Click("上明单选框");
    form.Click("按钮15");
    ASSERT_EQ(Items(form, "总账列表框"), (Texts{"银行存款", "短期借款"}));
    Pick(form, "总账列表框", 0);
    EXPECT_EQ(Items(form, "明细列表框"), (Texts{"工商银行", "建设银行"}));
    form.SetText("编辑框11", "");
    Pick(form, "总账列表框", 1);  // refused: the lists still show 银行存款's details
    form.SetText("编辑框11", "2025");
    Pick(form, "明细列表框", 0);
    form.SetText("编辑框51", "1000");
    form.Click("按钮19");
    EXPECT_EQ(Items(form, "借方列表框"), (Texts{"0.00", "0.00"}));

    // Listed again for the chosen account, its own detail is saved.
    Pick(form, "总账列表框", 1);
    EXPECT_EQ(Items(form, "明细列表框"), Texts{"工行贷款"});
    Pick(form, "明细列表框", 0);
    form.SetText("编辑框52", "500");
    form.Click("按钮19");
  });
  EXPECT_EQ(messages, (Texts{"请填写会计期间", "所列明细科目不属于所选总账科目，请重新选择总账科目"}));
  const std::vector<ledgers::BalanceRow> rows = unit.Balances("mxbb.edb");
  ASSERT_EQ(rows.size(), 3u);  // the two zero rows listed for 银行存款, then 工行贷款
  EXPECT_EQ(rows[0], ledgerfixture::Row(2025, 12, "银行存款", "工商银行", 0, 0, "真", 0));
  EXPECT_EQ(rows[2], ledgerfixture::Row(2025, 12, "短期借款", "工行贷款", 0, 500, "假", 500));
}

TEST_F(OpeningBalancesWindowTest, ThePrintoutIsTitledByThePeriodChosen) {
  const printing::GridPrintRequest closing =
      ledgers::OpeningGridPrintRequest(context, ledgers::OpeningKind::LastYearClosing, "2025", "12");
  EXPECT_EQ(closing.title, "上年总账科目余额结转表--上年初始化");
  EXPECT_EQ(closing.leftHeader, "结转年度：2025年12月");
  EXPECT_EQ(closing.centreHeader, "");
  EXPECT_EQ(closing.rightHeader, "核算单位：演示单位");
  EXPECT_EQ(closing.orientation, 2);
  EXPECT_EQ(closing.section, "上年总账余额");
  EXPECT_EQ(closing.iniFile, unit.Path("dycc.ini"));
  const printing::GridPrintRequest toDate =
      ledgers::OpeningGridPrintRequest(context, ledgers::OpeningKind::YearToDate, "2026", "2");
  EXPECT_EQ(toDate.title, "本年上月总账科目实际发生额累计表");
  EXPECT_EQ(toDate.leftHeader, "结转月份：2026年2月");
  const printing::GridPrintRequest none = ledgers::OpeningGridPrintRequest(context, ledgers::OpeningKind::None, "", "");
  EXPECT_EQ(none.title, "");
  EXPECT_EQ(none.leftHeader, "");
}

}  // namespace
