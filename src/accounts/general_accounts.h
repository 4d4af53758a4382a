#pragma once
// The general-ledger accounts of a unit ("zzkm.edb"): reading them for the
// chart grid, and the editor's add, modify (a rename reaches every table that
// holds the account's name) and delete.
#include <functional>
#include <string>
#include <vector>

#include "accounts/account_rows.h"
#include "accounts/chart_store.h"

namespace accounts {

// One account as the chart grid shows it.
struct GeneralAccount {
  std::string name;       // 总账科目
  std::string direction;  // 方向: "真", "假" or ""
  std::string shortcut;   // 快捷方式
  std::string number;     // 编号
  int kind = 1;           // 属性: 1 plain, 2 three-column details, 3 multi-column

  bool operator==(const GeneralAccount&) const = default;
};

// "资产类" for "真", "负债权益类" for "假", else empty.
std::string FundTypeText(const std::string& direction);

// The editor's boxes: 编号框, 快捷框, 名称框, the fund-type radios and the kind radios.
struct GeneralAccountForm {
  std::string number;
  std::string shortcut;
  std::string name;
  bool asset = false;      // 资产类
  bool liability = false;  // 负债权益类
  bool threeColumn = false;
  bool multiColumn = false;
};

// The first problem of the boxes in the order the user is told, "" when none.
std::string CheckGeneralAccountForm(const GeneralAccountForm& form);
// The account the boxes describe (direction "真" when 资产类 is on, else "假").
GeneralAccount AccountFromForm(const GeneralAccountForm& form);

// The accounts with a name, in record order; false when the table cannot be read.
bool ReadGeneralAccounts(const core::UnitBooks& tables, std::vector<GeneralAccount>& accounts);

// Adds the account: "名称重复" before "编号重复"; a refused append says the
// table's reason followed by ",添加失败！" (error icon).
ChartOutcome AddGeneralAccount(const core::UnitBooks& tables, const GeneralAccountForm& form);

// Rewrites the account `oldName` from the boxes. A new name that another
// account has is refused ("名称重复"). A rename reaches every table that names
// the account (account_rows.h) and the account's own multi-column tables, all
// or nothing ("修改失败").
ChartOutcome ModifyGeneralAccount(const core::UnitBooks& tables, const std::string& oldName,
                                  const GeneralAccountForm& form);

// A rename of an account with multi-column tables commits the chart first and
// then moves the tables; when the program ended in between, this finishes the
// move (or drops the note of a rename that never committed). Run it before the
// unit's multi-column tables are used. False when the note remains for later.
bool FinishPendingAccountRename(const core::UnitBooks& tables);

// Crash tests stop the program between the steps of such a rename: the hook
// runs after the note is written, after the commit and after each table moved.
void SetAccountRenameStepHook(std::function<void()> hook);

// Deletes the account with its detail accounts, columns, schemes and balance
// rows, refused while a voucher line or a summary posting with an amount uses
// it (kAccountInUseMessage) or a balance row of it or its details holds an
// amount (kBalanceLeftMessage); all or nothing ("删除失败").
ChartOutcome DeleteGeneralAccount(const core::UnitBooks& tables, const std::string& name);

}  // namespace accounts
