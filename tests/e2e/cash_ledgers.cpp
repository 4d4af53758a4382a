/*
 * Drives the program's own windows to read a cash posting back, and computes the balance sheet's
 * cash line straight from the books. ReadCashLedgers installs a handler on the form driver before
 * each menu trigger; the handler works the opened window and leaves what it read in a shared
 * result. The summary has to be saved before the general ledger is opened. Amounts stay as shown
 * text until ShownAmount turns them into money.
 */
#include "cash_ledgers.h"

#include <gtest/gtest.h>

#include "app/main_window.h"
#include "e2e_program.h"
#include "form_driver.h"
#include "ledgers/general_ledger_window.h"
#include "ledgers/ledger_window_frame.h"
#include "ledgers/three_column_ledger_window.h"
#include "platform/forms/form.h"
#include "platform/forms/runtime.h"
#include "platform/grid/grid_model.h"
#include "platform/report/report_viewer.h"
#include "statements/statement_loading.h"
#include "support/test_support.h"
#include "vouchers/summary_window.h"

namespace e2e {

void DriveSummaryOfMonth(platform::forms::Form& form, int lastNumber) {
  ASSERT_EQ(form.Name(), vouchers::kSummaryWindowName);
  form.SetText(vouchers::kSummaryBoxes[2], "1");
  form.SetText(vouchers::kSummaryBoxes[3], std::to_string(lastNumber));
  form.SetText(vouchers::kSummaryBoxes[4], "1");
  form.Click("汇总");
  form.Click("保存");
}

LedgerLineShown DriveLedgerOfAccount(platform::forms::Form& form, const std::string& shortcut,
                                     const std::string& narration, const std::string& screenshot) {
  form.SetText(ledgers::kSearchBox, shortcut);
  form.SetListIndex(ledgers::kAccountListBox, 0);
  form.Click(ledgers::kAccountListBox);
  // Pending events run first, so the screenshot and the report read below reflect the click.
  platform::forms::ProcessEvents();
  platform::forms::GrabWindow(form.Window(), testsupport::OutputFolder("e2e") + "/" + screenshot);
  LedgerLineShown shown;
  const platform::report::ReportViewer* viewer = form.ReportViewer(ledgers::kLedgerViewer);
  if (!viewer) return shown;
  const platform::report::LaidReport& laid = viewer->Laid();
  const std::vector<std::string> summaries = LaidTexts(laid, "摘要"), debits = LaidTexts(laid, "借方金额"),
                                 credits = LaidTexts(laid, "贷方金额"), balances = LaidTexts(laid, "余额");
  for (std::size_t i = 0; i < summaries.size(); ++i) {
    // rfind with position 0 matches only at the start of the text. The size checks skip a row that
    // any amount column is too short to cover.
    if (summaries[i].rfind(narration, 0) != 0 || i >= debits.size() || i >= credits.size() || i >= balances.size())
      continue;
    // The loop doesn't stop at a match, so the last one wins: with matches in rows 2 and 5, row 5
    // is returned and balanceAbove is balances[4].
    shown = {true, debits[i], credits[i], balances[i], i > 0 ? balances[i - 1] : ""};
  }
  return shown;
}

CashLedgerLines ReadCashLedgers(app::MainWindow& main, FormDriver& driver, const std::string& narration,
                                const std::string& shots) {
  CashLedgerLines lines;
  driver.messages.clear();
  driver.drive = [](platform::forms::Form& form) { DriveSummaryOfMonth(form, 1); };
  main.Form()->TriggerMenu("凭证汇总");
  EXPECT_EQ(driver.messages, std::vector<std::string>{"保存成功"});
  // Drops the save message, so the check at the end sees only what the ledgers raised.
  driver.messages.clear();

  driver.drive = [&](platform::forms::Form& form) {
    ASSERT_EQ(form.Name(), ledgers::kGeneralLedgerWindowName);
    lines.general = DriveLedgerOfAccount(form, "kcxj", "从1-1号凭证", shots + "_cash_general_ledger.png");
  };
  main.Form()->TriggerMenu("一级科目分类账");
  driver.drive = [&](platform::forms::Form& form) {
    ASSERT_EQ(form.Name(), ledgers::kThreeColumnLedgerWindowName);
    lines.threeColumn = DriveLedgerOfAccount(form, "kcxj", narration, shots + "_cash_three_column_ledger.png");
  };
  main.Form()->TriggerMenu("三栏科目分类账");
  // The handlers hold references to this function's locals and must not outlive it.
  driver.drive = nullptr;
  EXPECT_EQ(driver.messages, std::vector<std::string>{});
  return lines;
}

core::Money ShownAmount(const std::string& text) {
  std::string digits;
  for (char c : text)
    if (c != ',') digits += c;
  // Text that doesn't parse becomes Invalid, which keeps it distinct from the zero of an empty
  // cell.
  return digits.empty() ? core::Money{} : core::Money::Parse(digits).value_or(core::Money::Invalid());
}

core::Money BalanceSheetCash(const core::UnitBooks& books, int year, int month) {
  platform::grid::GridModel grid;
  std::string error;
  const statements::StatementRequest request{
      "资产负债表", {double(year), double(month)}, statements::StatementSource::Vouchers};
  EXPECT_TRUE(statements::LoadStatement(grid, books, request, &error)) << error;
  for (int r = 0; r < grid.rowCount(); ++r)
    if (grid.text(r, 1) == "货币资金") return ShownAmount(grid.text(r, 3));
  // A missing line fails the test and returns Invalid instead of passing for a zero balance.
  ADD_FAILURE() << "the balance sheet has no line 货币资金";
  return core::Money::Invalid();
}

}  // namespace e2e
