// A window's leave to act lasts as long as the sign-in it was opened under and
// the operator's right: a window left over from an earlier sign-in never acts
// for the next one, even when the new operator holds the same right.
#include <gtest/gtest.h>

#include "core/sign_in_state.h"

namespace {

void GiveRight(core::SignInState& state, const char* right, int flag) {
  state.rights.names = {right};
  state.rights.flags = {flag};
}

TEST(ActingRightOfAWindow, HoldsWhileItsSignInLastsAndItsRightIsHeld) {
  core::SignInState& state = core::SignIn();
  GiveRight(state, "数据清理", 1);
  const core::ActingRight leave("数据清理");
  EXPECT_TRUE(leave.Holds());

  GiveRight(state, "数据清理", 0);  // taken away while the window is open
  EXPECT_FALSE(leave.Holds());
  GiveRight(state, "数据清理", 1);
  EXPECT_TRUE(leave.Holds());

  core::BeginOperatorSwitch(state);  // 锁定
  GiveRight(state, "数据清理", 1);   // the next operator holds the right too
  EXPECT_FALSE(leave.Holds());
  EXPECT_TRUE(core::ActingRight("数据清理").Holds()) << "a window of the new sign-in acts";
  state.rights.Clear();
}

}  // namespace
