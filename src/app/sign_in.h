#pragma once
// Taking a login over into the program's sign-in state: the operators module's
// result, the unit's folders and the accounts module's chart.
#include <string>

#include "core/sign_in_state.h"
#include "operators/login.h"

namespace app {

// The operator table and the module folders below the program folder.
void SetProgramFolders(core::SignInState& state, const std::string& programFolder);

// Takes over a successful login: operator, group, unit (also as the registered
// unit name), rights, the unit folder, the unit's books and the module folders. False, changing
// nothing, when the unit code is not a plain number (it names a folder).
bool ApplyLogin(core::SignInState& state, const operators::LoginResult& login, const std::string& programFolder);

// After a login at start-up or after an operator switch: ApplyLogin, then the
// unit's chart into the account list. False when the login was not taken over.
bool FinishSignIn(core::SignInState& state, const operators::LoginResult& login, const std::string& programFolder);

// Loads the unit's chart ("zzkm.edb" of the unit folder) into the account list.
bool ReloadAccountList(core::SignInState& state);

}  // namespace app
