#pragma once
// Reading the unit's cash account back through the windows a user would open
// after a module posted to it: the month summarised in 凭证汇总, the general
// ledger and the three-column ledger of the cash account, and the balance
// sheet's cash line (货币资金). Each Drive* function is what a test's form
// driver does with the window the menu item opened.
#include <string>
#include <vector>

#include "core/money.h"
#include "core/unit_books.h"

namespace app {
class MainWindow;
}
namespace platform::forms {
class Form;
}

namespace e2e {

class FormDriver;

// 凭证汇总: the vouchers numbered 1 to `lastNumber` of the month shown
// summarised as summary 1 and saved (the general ledger reads the summaries).
void DriveSummaryOfMonth(platform::forms::Form& form, int lastNumber);

// One line of a ledger as shown: the line whose 摘要 begins with the text looked
// for, and the running balance of the line above it ("" for the first line).
struct LedgerLineShown {
  bool found = false;
  std::string debit, credit, balance, balanceAbove;
};

// 总分类账 or 三栏明细账: the account found by its shortcut and clicked, the
// ledger shown; the line looked for, and a screenshot into build/test-output/e2e.
LedgerLineShown DriveLedgerOfAccount(platform::forms::Form& form, const std::string& shortcut,
                                     const std::string& narration, const std::string& screenshot);

// The cash account read from the main window's menu after a posting of the
// month: 凭证汇总 summarises voucher 1 and saves the summary (its one message
// 保存成功), then 总分类账 and 三栏明细账 show the line of 库存现金 (the
// general ledger's summary line "从1-1号凭证", the three-column ledger's line
// whose 摘要 begins with `narration`), with no message. Screenshots
// <shots>_cash_general_ledger.png and <shots>_cash_three_column_ledger.png.
struct CashLedgerLines {
  LedgerLineShown general, threeColumn;
};
CashLedgerLines ReadCashLedgers(app::MainWindow& main, FormDriver& driver, const std::string& narration,
                                const std::string& shots);

// The ledger's amount text as money ("1,680.32" and "" read as 1680.32 and 0).
core::Money ShownAmount(const std::string& text);

// The balance sheet's 货币资金 at the end of the month (期末余额), computed over
// the voucher lines.
core::Money BalanceSheetCash(const core::UnitBooks& books, int year, int month);

}  // namespace e2e
