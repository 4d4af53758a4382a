// The statement designer reached from the main window's menu as the default
// operator on the demo unit: a statement named in the new-statement window (a
// taken name first), two rows laid out with the drawn grid buttons, its two
// formulas composed in the formula window opened by 计算公式 and by a double
// click, saved; the statement window then shows it computed over the month's
// vouchers. The data folder is named by TAVRIN_HOME and set up by the first run
// alone: the layouts folder the save writes into came with the template.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>

#include "app/main_window.h"
#include "core/installation_settings.h"
#include "core/kit_image_buttons.h"
#include "core/sign_in_state.h"
#include "e2e_program.h"
#include "form_driver.h"
#include "platform/forms/form.h"
#include "platform/forms/runtime.h"
#include "platform/fs/file_io.h"
#include "platform/fs/folders.h"
#include "platform/grid/grid_control.h"
#include "platform/grid/grid_operations.h"
#include "platform/table/table.h"
#include "program_fixture.h"
#include "statements/designer_window.h"
#include "statements/item_properties_window.h"
#include "statements/new_statement_window.h"
#include "statements/statement_window.h"
#include "support/key_typing.h"
#include "support/test_support.h"
#include "uikit/dui_button.h"

namespace {

using platform::forms::Form;

constexpr const char* kName = "现金日报";

int ListRow(Form& form, const std::string& list, const std::string& name) {
  for (int i = 0; i < form.ListCount(list); ++i)
    if (form.ListItemText(list, i) == name) return i;
  return -1;
}

// This month's voucher: cash in from the bank.
void EnterVoucher(const core::UnitBooks& books, int year, int month) {
  core::ScopedTable lines = books.Open(books.VoucherLines());
  ASSERT_TRUE(lines);
  for (const auto& [account, debit, credit] :
       {std::tuple{"库存现金", 1234.5, 0.0}, std::tuple{"银行存款", 0.0, 1234.5}}) {
    platform::TableAppendBlank(*lines);
    platform::TableSetFields(*lines, {{"年", platform::Value(year)},
                                      {"月", platform::Value(month)},
                                      {"日", platform::Value(1)},
                                      {"号", platform::Value(1)},
                                      {"总账科目", platform::Value(account)},
                                      {"核算科目", platform::Value(account)},
                                      {"借方金额", platform::Value(debit)},
                                      {"贷方金额", platform::Value(credit)},
                                      {"方向", platform::Value("真")}});
  }
}

// A choice made in a cell of one of the formula window's lists: the cell's
// editor opened, the text chosen or typed, the edit ended.
void ChooseInCell(platform::grid::GridControl& grid, int row, int column, const std::string& text) {
  platform::GridSetCurrentCell(grid, row, column);
  ASSERT_TRUE(grid.beginEdit());
  auto* combo = qobject_cast<QComboBox*>(grid.editor());
  if (combo && combo->isEditable())
    combo->setEditText(QString::fromStdString(text));
  else if (combo)
    combo->setCurrentIndex(combo->findText(QString::fromStdString(text)));
  else if (auto* line = qobject_cast<QLineEdit*>(grid.editor()))
    line->setText(QString::fromStdString(text));
  grid.commitEdit();
}

// A left click near the top edge of a drawn button: on a narrow screen the
// small grid buttons lie over the lower part of the large ones.
void ClickDesignerDrawn(Form& form, const uikit::DuiControl& drawn) {
  const uikit::KitRect r = drawn.GetRect();
  e2e::ClickWindowAt(form, int(r.x + r.width / 2), int(r.y) + 3);
}

// A double click on a cell of the grid, as the mouse gives it.
void DoubleClickCell(platform::grid::GridControl& grid, int row, int column) {
  const QPoint at = grid.cellRect(row, column).center();
  const QPoint global = grid.viewport()->mapToGlobal(at);
  for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease, QEvent::MouseButtonDblClick,
                            QEvent::MouseButtonRelease}) {
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, QPointF(at), QPointF(global), Qt::LeftButton, held, Qt::NoModifier);
    QApplication::sendEvent(grid.viewport(), &event);
  }
  platform::forms::ProcessEvents();
}

// The designer with the formula window laid over it where it stands on the screen.
void ShootWithFormulaWindow(Form& designer, Form& formula, const std::string& path) {
  platform::forms::ProcessEvents();
  QWidget* back = designer.Window();
  QWidget* front = formula.Window();
  QPixmap picture = back->grab();
  QPainter painter(&picture);
  painter.drawPixmap(front->mapToGlobal(QPoint(0, 0)) - back->mapToGlobal(QPoint(0, 0)), front->grab());
  painter.end();
  ASSERT_TRUE(picture.save(QString::fromStdString(path), "PNG")) << path;
}

using StatementDesignerFromTheMainWindow = e2e::ProgramTest;

TEST_F(StatementDesignerFromTheMainWindow, DesignsSavesAndTheStatementWindowComputesIt) {
  const e2e::Date today = e2e::Today();

  std::string computed, total;
  std::string formulas[2];
  // The designer as a user works it: 新建报表, the drawn grid buttons, the
  // formula window, 保存报表.
  auto DesignStatement = [&](Form& form) {
    statements::DesignerSurface s = statements::OpenDesignerSurface();
    ASSERT_TRUE(s.kit);
    s.statementButtons->Click(1);  // 新建报表
    // The new statement is chosen and shows the empty grid.
    ASSERT_EQ(form.ListIndex(statements::kTemplateList), ListRow(form, statements::kTemplateList, kName));
    platform::grid::GridControl* grid = form.Grid(statements::kDesignerGrid);
    EXPECT_EQ(platform::GridRowCount(*grid), 2);
    EXPECT_EQ(platform::GridColumnCount(*grid), 2);
    // Two rows and two data columns: 添加行 and 添加列.
    platform::GridSetCurrentCell(*grid, 1, 1);
    ClickDesignerDrawn(form, *s.gridButtons[5]);
    ClickDesignerDrawn(form, *s.gridButtons[6]);
    ASSERT_EQ(platform::GridRowCount(*grid), 3);
    ASSERT_EQ(platform::GridColumnCount(*grid), 3);
    testsupport::TypeIntoGridCell(grid, 1, 1, "现金收入");
    testsupport::TypeIntoGridCell(grid, 2, 1, "合计");

    // 计算公式 on the cash cell: an account term found by its shortcut.
    platform::GridSetCurrentCell(*grid, 1, 2);
    ClickDesignerDrawn(form, *s.gridButtons[3]);
    Form* formula = platform::forms::FindForm(statements::kItemPropertiesWindowName);
    ASSERT_NE(formula, nullptr);
    EXPECT_EQ(formula->ListItemText(statements::kFormulaKindBox, formula->ListIndex(statements::kFormulaKindBox)),
              "科目计算");
    platform::grid::GridControl& terms = *formula->Grid(statements::kAccountTermGrid);
    formula->Click(statements::kInsertRowButton);
    platform::GridSetCurrentCell(terms, 1, 0);
    formula->SetText(statements::kShortcutSearchBox, "kcxj");
    const int found = ListRow(*formula, statements::kShortcutResultList, "库存现金");
    ASSERT_GE(found, 0);
    formula->SetListIndex(statements::kShortcutResultList, found);
    formula->Click(statements::kShortcutResultList);
    ChooseInCell(terms, 1, 2, "+");
    ChooseInCell(terms, 1, 3, "本月合计");
    ChooseInCell(terms, 1, 4, "借方");
    ShootWithFormulaWindow(form, *formula, testsupport::OutputFolder("e2e") + "/statement_designer_formula.png");
    formula->Click(statements::kFormulaSaveButton);
    formulas[0] = platform::GridGetCell(*grid, 1, 2);

    // A double click on the total's cell: the open window turns to it; the
    // column's row 1 summed.
    DoubleClickCell(*grid, 2, 2);
    ASSERT_EQ(platform::forms::FindForm(statements::kItemPropertiesWindowName), formula);
    EXPECT_EQ(platform::GridCurrentRow(*grid), 2);
    formula->SetListIndex(statements::kFormulaKindBox, 3);  // 表内纵向计算
    platform::grid::GridControl& columnTerms = *formula->Grid(statements::kColumnTermGrid);
    formula->Click(statements::kInsertRowButton);
    ChooseInCell(columnTerms, 1, 0, "1");
    ChooseInCell(columnTerms, 1, 1, "+");
    ChooseInCell(columnTerms, 1, 2, "1");
    formula->Click(statements::kFormulaSaveButton);
    formulas[1] = platform::GridGetCell(*grid, 2, 2);
    ShootWithFormulaWindow(form, *formula, testsupport::OutputFolder("e2e") + "/statement_designer_total.png");

    s.statementButtons->Click(3);  // 保存报表
  };
  driver.DriveForm(statements::kNewStatementWindowName, [&](Form& form) {
    // A name the unit lists already is refused; the new one is taken.
    for (const char* name : {"资产负债表", kName}) {
      form.SetText(statements::kStatementNameBox, name);
      form.Click(statements::kCreateStatementButton);
    }
  });
  driver.DriveForm(statements::kDesignerWindowName, DesignStatement);
  driver.DriveForm(statements::kStatementWindowName, [&](Form& form) {
    form.SetListIndex(statements::kSourceBox, 1);  // the vouchers themselves
    form.SetListIndex(statements::kStatementList, ListRow(form, statements::kStatementList, kName));
    form.Click(statements::kStatementList);
    const platform::grid::GridModel& grid = form.Grid(statements::kStatementGrid)->model();
    computed = grid.text(1, 2);
    total = grid.text(2, 2);
    EXPECT_EQ(grid.text(1, 1), "现金收入");
    platform::forms::GrabWindow(form.Window(), testsupport::OutputFolder("e2e") + "/designed_statement.png");
  });

  // The test's own vouchers are the unit's only figures.
  ASSERT_NO_FATAL_FAILURE(Start({.demo = false}));
  const core::UnitBooks books = core::SignIn().books;
  EnterVoucher(books, today.year, today.month);
  main->Form()->TriggerMenu("报表设计");
  EXPECT_TRUE(platform::FileExists(folder / (std::string("grf/") + kName + ".egd")));
  main->Form()->TriggerMenu("综合报表");
  EXPECT_EQ(computed, "1,234.50");
  EXPECT_EQ(total, "1,234.50");
  EXPECT_EQ(formulas[0], "2|库存现金**+*本月合计*借方*1");
  EXPECT_EQ(formulas[1], "4|1*+*1* ");
  EXPECT_EQ(driver.messages, (std::vector<std::string>{statements::kDuplicateStatementMessage, "保存成功"}));
  platform::forms::CloseForm(main->Form());
  platform::forms::ProcessEvents();
}

}  // namespace
