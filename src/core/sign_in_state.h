#pragma once
// Who is signed in to which unit: the state the main window keeps and hands to
// the module entries. Taking over a login lives in app (it knows the operators
// and accounts modules); this is the record every module may read.
#include <cstdint>
#include <string>
#include <string_view>

#include "core/account_list.h"
#include "core/password_store.h"
#include "core/rights_list.h"
#include "core/unit_books.h"

namespace core {

struct SignInState {
  std::string operatorName;
  std::string operatorGroup;
  std::string unitName;
  std::string unitCode;
  std::string unitFolder;          // native path of "hsk\<unit code>"
  std::string registeredUnitName;  // the organisation printed in ledger headers
  RightsList rights;               // RightNames / RightFlags
  AccountList accountList{AccountRow{}};
  PasswordStore passwords;
  UnitBooks books;  // the signed-in unit's books, handed to every module entry
  std::string operatorTablePath;
  std::string customerFolder;
  std::string personnelFolder;
  std::string payrollFolder;
  std::string commissionFolder;
  // Counts the sign-ins and their ends: a window opened under one sign-in never acts for the next.
  std::uint64_t session = 0;
};

// The program's one sign-in state.
SignInState& SignIn();

// HasRight over the program's sign-in state.
int HasRight(std::string_view right);

// The operator switch before the new login: the sign-in ended, every table
// closed, no rights, no chart.
void BeginOperatorSwitch(SignInState& state);

// The texts of the main window's operator and unit labels.
std::string OperatorLabelText(const SignInState& state);
std::string UnitLabelText(const SignInState& state);

// A module window's leave to act, taken when the window opens: it holds while
// the sign-in the window was opened under lasts and its operator holds
// `right` (rights change under an open window through 单位权限).
class ActingRight {
 public:
  explicit ActingRight(std::string right);
  bool Holds() const;
  const std::string& Right() const { return right_; }

 private:
  std::string right_;
  std::uint64_t session_;
};

}  // namespace core
