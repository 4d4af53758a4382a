#include "app/sign_in.h"

#include <algorithm>

#include "accounts/account_chart.h"
#include "accounts/account_tables.h"
#include "accounts/general_accounts.h"
#include "core/data_folders.h"
#include "operators/operator_tables.h"

namespace app {

namespace {

bool IsPlainNumber(const std::string& text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

void SetProgramFolders(core::SignInState& state, const std::string& programFolder) {
  state.operatorTablePath = operators::OperatorTablePath(programFolder);
  state.customerFolder = core::DataSubfolder(programFolder, core::kCustomersFolder);
  state.personnelFolder = core::DataSubfolder(programFolder, core::kPersonnelFolder);
  state.payrollFolder = core::DataSubfolder(programFolder, core::kPayrollFolder);
  state.commissionFolder = core::DataSubfolder(programFolder, core::kCommissionFolder);
}

bool ApplyLogin(core::SignInState& state, const operators::LoginResult& login, const std::string& programFolder) {
  if (!login.ok || !IsPlainNumber(login.unitCode)) return false;
  ++state.session;  // windows of an earlier sign-in no longer act
  state.operatorName = login.operatorName;
  state.operatorGroup = login.group;
  state.unitName = login.unitName;
  state.unitCode = login.unitCode;
  state.unitFolder = accounts::UnitFolderOf(programFolder, login.unitCode);
  // The ledger headers print the organisation: the unit signed in to.
  state.registeredUnitName = login.unitName;
  state.rights = login.rights;
  state.books = core::UnitBooks(state.unitFolder, state.registeredUnitName, state.unitCode,
                                core::CopyTablePassword(state.passwords), programFolder);
  SetProgramFolders(state, programFolder);
  return true;
}

bool FinishSignIn(core::SignInState& state, const operators::LoginResult& login, const std::string& programFolder) {
  if (!ApplyLogin(state, login, programFolder)) return false;
  // A rename cut short by the program's end still owes its multi-column tables their new name.
  accounts::FinishPendingAccountRename(state.books);
  ReloadAccountList(state);  // a unit without a readable chart shows the empty chart's row
  return true;
}

bool ReloadAccountList(core::SignInState& state) { return accounts::LoadAccountChart(state.books, state.accountList); }

}  // namespace app
