/*
 * Owns the single sign-in state and answers rights questions from it. The session number ties a
 * window's leave to one sign-in, while the right itself is looked up anew at each question.
 */
#include "core/sign_in_state.h"

#include "platform/table/table.h"

namespace core {

SignInState& SignIn() {
  static SignInState state;
  return state;
}

int HasRight(std::string_view right) { return SignIn().rights.Flag(right); }

void BeginOperatorSwitch(SignInState& state) {
  ++state.session;
  platform::TableCloseAll();
  state.rights.Clear();
  state.accountList.clear();
}

std::string OperatorLabelText(const SignInState& state) {
  return "分 组：" + state.operatorGroup + "    姓 名：" + state.operatorName;
}

std::string UnitLabelText(const SignInState& state) { return "核算单位：" + state.unitName; }

ActingRight::ActingRight(std::string right) : right_(std::move(right)), session_(SignIn().session) {}

// Leave taken in session 4 fails once the count is 5, even if the same operator signs in again.
bool ActingRight::Holds() const { return SignIn().session == session_ && HasRight(right_) != 0; }

}  // namespace core
