#include "sign_in_state.h"

#include <algorithm>

#include "accounts/account_tables.h"
#include "operators/operator_tables.h"
#include "platform/table/table.h"

namespace core {

namespace {

bool IsPlainNumber(const std::string& text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

SignInState& SignIn() {
  static SignInState state;
  return state;
}

int HasRight(std::string_view right) { return operators::HasRight(SignIn().rights, right); }

void SetProgramFolders(SignInState& state, const std::string& programFolder) {
  state.operatorTablePath = operators::OperatorTablePath(programFolder);
  state.customerFolder = programFolder + "/khk";
  state.personnelFolder = programFolder + "/rsk";
  state.payrollFolder = programFolder + "/gzk";
  state.commissionFolder = programFolder + "/tck";
}

bool ApplyLogin(SignInState& state, const operators::LoginResult& login, const std::string& programFolder) {
  if (!login.ok || !IsPlainNumber(login.unitCode)) return false;
  state.operatorName = login.operatorName;
  state.operatorGroup = login.group;
  state.unitName = login.unitName;
  state.unitCode = login.unitCode;
  state.unitFolder = accounts::UnitFolderOf(programFolder, login.unitCode);
  // The ledger headers print the organisation: the unit signed in to.
  state.registeredUnitName = login.unitName;
  state.rights = login.rights;
  SetProgramFolders(state, programFolder);
  return true;
}

bool FinishSignIn(SignInState& state, const operators::LoginResult& login, const std::string& programFolder) {
  if (!ApplyLogin(state, login, programFolder)) return false;
  ReloadAccountList(state);  // a unit without a readable chart shows the empty chart's row
  return true;
}

void BeginOperatorSwitch(SignInState& state) {
  platform::TableCloseAll();
  state.rights.Clear();
  state.accountList.clear();
}

bool ReloadAccountList(SignInState& state) {
  return accounts::LoadAccountChart(state.unitFolder + "/" + accounts::AccountTableDef().file,
                                    RevealPassword(state.passwords, kTablePasswordIndex), state.accountList);
}

std::string OperatorLabelText(const SignInState& state) {
  return "分 组：" + state.operatorGroup + "    姓 名：" + state.operatorName;
}

std::string UnitLabelText(const SignInState& state) { return "核算单位：" + state.unitName; }

}  // namespace core
