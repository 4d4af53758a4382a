#pragma once
// Who is signed in to which unit: the state the main window keeps and hands to
// the module entries, and the steps that change it (login, operator switch).
#include <string>
#include <string_view>

#include "accounts/account_chart.h"
#include "core/password_store.h"
#include "operators/login.h"
#include "operators/rights.h"

namespace core {

struct SignInState {
  std::string operatorName;
  std::string operatorGroup;
  std::string unitName;
  std::string unitCode;
  std::string unitFolder;          // native path of "hsk\<unit code>"
  std::string registeredUnitName;  // the organisation printed in ledger headers
  operators::RightsList rights;    // RightNames / RightFlags
  accounts::AccountList accountList{accounts::AccountRow{}};
  PasswordStore passwords;
  std::string operatorTablePath;
  std::string customerFolder;
  std::string personnelFolder;
  std::string payrollFolder;
  std::string commissionFolder;
};

// The program's one sign-in state.
SignInState& SignIn();

// HasRight over the program's sign-in state.
int HasRight(std::string_view right);

// The operator table and the module folders below the program folder.
void SetProgramFolders(SignInState& state, const std::string& programFolder);

// Takes over a successful login: operator, group, unit (also as the registered
// unit name), rights, the unit folder and the module folders. False, changing nothing, when the unit code is not a plain number
// (it names a folder).
bool ApplyLogin(SignInState& state, const operators::LoginResult& login, const std::string& programFolder);

// After a login at start-up or after an operator switch: ApplyLogin, then the
// unit's chart into the account list. False when the login was not taken over.
bool FinishSignIn(SignInState& state, const operators::LoginResult& login, const std::string& programFolder);

// The operator switch before the new login: every table closed, no rights, no chart.
void BeginOperatorSwitch(SignInState& state);

// Loads the unit's chart ("zzkm.edb" of the unit folder) into the account list.
bool ReloadAccountList(SignInState& state);

// The texts of the main window's operator and unit labels.
std::string OperatorLabelText(const SignInState& state);
std::string UnitLabelText(const SignInState& state);

}  // namespace core
