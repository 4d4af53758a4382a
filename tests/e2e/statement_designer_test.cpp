// The statement designer reached from the main window's menu as the default
// operator on the demo unit: a two-row statement laid out with the grid
// buttons, a title typed over its column, a formula typed into a cell, saved;
// the statement window then shows it computed over the month's vouchers.
#include <gtest/gtest.h>

#include <ctime>

#include "app/main_window.h"
#include "core/installation_settings.h"
#include "core/kit_image_buttons.h"
#include "core/sign_in_state.h"
#include "e2e_program.h"
#include "operators/login_window.h"
#include "platform/forms/form.h"
#include "platform/forms/modal.h"
#include "platform/forms/runtime.h"
#include "platform/fs/file_io.h"
#include "platform/fs/folders.h"
#include "platform/grid/grid_control.h"
#include "platform/grid/grid_operations.h"
#include "platform/table/table.h"
#include "statements/designer_window.h"
#include "statements/statement_table.h"
#include "statements/statement_window.h"
#include "support/key_typing.h"
#include "support/test_support.h"
#include "uikit/dui_button.h"
#include "uikit/kit_input.h"

namespace {

using platform::forms::Form;
using platform::forms::ModalAnswer;
using platform::forms::ModalKind;
using platform::forms::ModalRequest;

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

// The statement's name in the unit's list (the new-statement window's part).
void ListStatement(const core::UnitBooks& books) {
  std::string error;
  ASSERT_TRUE(statements::EnsureStatementTable(books, &error)) << error;
  core::ScopedTable list = books.Open(books.Path("bbzt.edb"));
  ASSERT_TRUE(list);
  platform::TableAppendRecord(*list, {platform::Value(kName)});
}

TEST(StatementDesignerFromTheMainWindow, DesignsSavesAndTheStatementWindowComputesIt) {
  e2e::StartKitsOnce();
  testsupport::ScopedProgramFolder folder;
  ASSERT_TRUE(e2e::CopyShippedFiles(folder)) << platform::FsLastError();
  ASSERT_TRUE(platform::CopyFolderTree(TAVRIN_BIN_DIR "/grf", folder / "grf"));
  const core::InstallationSettings settings = e2e::CheapSettings();
  const std::time_t now = std::time(nullptr);
  std::tm today{};
  localtime_r(&now, &today);

  std::vector<std::string> messages;
  std::string computed, total;
  platform::forms::ScopedModalHandler handler([&](const ModalRequest& r) {
    if (r.kind == ModalKind::KitMessageBox || r.kind == ModalKind::MessageBox) messages.push_back(r.text);
    if (r.kind != ModalKind::Form || !r.form) return ModalAnswer{};
    Form& form = *r.form;
    platform::forms::ProcessEvents();
    if (form.Name() == operators::kLoginWindowName) {
      e2e::SignInFirstOperator(settings.defaultOperatorPassword);
    } else if (form.Name() == statements::kDesignerWindowName) {
      statements::DesignerSurface s = statements::OpenDesignerSurface();
      EXPECT_TRUE(s.kit);
      const int row = ListRow(form, statements::kTemplateList, kName);
      EXPECT_GE(row, 0);
      form.SetListIndex(statements::kTemplateList, row);
      form.Click(statements::kTemplateList);
      platform::grid::GridControl* grid = form.Grid(statements::kDesignerGrid);
      // Two rows and two data columns: 添加行 and 添加列 on the drawn buttons.
      platform::GridSetCurrentCell(*grid, 1, 1);
      uikit::SimulateClick(*s.gridButtons[5]);
      uikit::SimulateClick(*s.gridButtons[6]);
      EXPECT_EQ(platform::GridRowCount(*grid), 3);
      EXPECT_EQ(platform::GridColumnCount(*grid), 3);
      testsupport::TypeIntoGridCell(grid, 1, 1, "现金收入");
      testsupport::TypeIntoGridCell(grid, 1, 2, "2|库存现金**+*本月合计*借方*1");
      testsupport::TypeIntoGridCell(grid, 2, 1, "合计");
      testsupport::TypeIntoGridCell(grid, 2, 2, "4|1*+*1* ");
      platform::forms::GrabWindow(form.Window(), testsupport::OutputFolder("e2e") + "/statement_designer.png");
      s.statementButtons->Click(3);  // 保存报表
      platform::forms::CloseForm(&form);
    } else if (form.Name() == statements::kStatementWindowName) {
      form.SetListIndex(statements::kSourceBox, 1);  // the vouchers themselves
      form.SetListIndex(statements::kStatementList, ListRow(form, statements::kStatementList, kName));
      form.Click(statements::kStatementList);
      const platform::grid::GridModel& grid = form.Grid(statements::kStatementGrid)->model();
      computed = grid.text(1, 2);
      total = grid.text(2, 2);
      EXPECT_EQ(grid.text(1, 1), "现金收入");
      platform::forms::GrabWindow(form.Window(), testsupport::OutputFolder("e2e") + "/designed_statement.png");
      platform::forms::CloseForm(&form);
    } else {
      platform::forms::CloseForm(&form);
    }
    return ModalAnswer{};
  });

  std::unique_ptr<app::MainWindow> main = e2e::LoadMainWindow(folder, settings);
  ASSERT_TRUE(main);
  const core::UnitBooks books = core::SignIn().books;
  EnterVoucher(books, today.tm_year + 1900, today.tm_mon + 1);
  ListStatement(books);
  main->Form()->TriggerMenu("报表设计");
  EXPECT_TRUE(platform::FileExists(folder / (std::string("grf/") + kName + ".egd")));
  main->Form()->TriggerMenu("综合报表");
  EXPECT_EQ(computed, "1,234.50");
  EXPECT_EQ(total, "1,234.50");
  EXPECT_EQ(messages, std::vector<std::string>{"保存成功"});
  platform::forms::CloseForm(main->Form());
  platform::forms::ProcessEvents();
}

}  // namespace
