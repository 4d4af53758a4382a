#pragma once
// The ways a hand leaves a window that holds typed work, and what each must
// do: Esc or the caption's close button, the question answered 是, 否 or 取消.
// 是 saves and closes, 否 closes without saving, 取消 keeps the window with
// its work. A test runs its window through every case.
#include <string>
#include <vector>

#include "support/window_closing.h"
#include "uikit/message_box.h"

class QWidget;

namespace testsupport {

struct LeavingCase {
  std::string name;
  bool byEscape = true;  // else the caption's close button
  int answer = uikit::MbCancel;
  bool closes = false;
  bool saves = false;
};

inline std::vector<LeavingCase> LeavingCases() {
  struct Answer {
    const char* name;
    int button;
    bool closes, saves;
  };
  const Answer answers[] = {
      {"是", uikit::MbYes, true, true}, {"否", uikit::MbNo, true, false}, {"取消", uikit::MbCancel, false, false}};
  std::vector<LeavingCase> cases;
  for (const bool byEscape : {true, false})
    for (const Answer& a : answers)
      cases.push_back(
          {std::string(byEscape ? "Esc" : "close button") + ", " + a.name, byEscape, a.button, a.closes, a.saves});
  return cases;
}

// Esc into the window, or a click on its close button, as the case says; false when the
// window shows no close button to click.
[[nodiscard]] inline bool Leave(QWidget* window, const LeavingCase& c) {
  if (!c.byEscape) return ClickCloseButton(window);
  PressEscape(window);
  return true;
}

}  // namespace testsupport
