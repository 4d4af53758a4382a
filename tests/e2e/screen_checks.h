#pragma once
// What a window test reads off the X server while the program runs: where a window is in
// the stacking, which window has the keyboard, and a wait for either to come true.
#include <functional>
#include <string>

#include "program/x_session.h"
#include "program_fixture.h"

class QWidget;

namespace e2e {

// A whole-program test read and driven from outside on a real X server (skipped on any
// other platform): the sign-in it meets is answered with the first operator and counted.
class ScreenProgramTest : public ProgramTest {
 protected:
  void SetUp() override;
  QWidget* MainWidget() const;
  // From now on the sign-in is typed as a hand does in the login window: the first group,
  // name and unit chosen with the arrow key and Tab, the password typed, Return.
  void SignInByKeys();
  // Answers the kit's message box on the screen as a hand does, once it has the keyboard: a
  // click on its drawn button with that caption; true once the box is gone.
  bool AnswerTheBoxOnTheScreen(const std::string& button);

  XSession x;
  int logins = 0;
};

// Lets the window events run until `done`, or until `ms` milliseconds (three seconds) have gone by.
bool BecomesTrue(const std::function<bool()>& done, int ms = 3000);

// The window's place in the X server's stacking of mapped top-level windows, the bottom
// one 0; -1 when it is not mapped.
int StackPlace(const XSession& x, const QWidget* window);

bool MappedAbove(const XSession& x, const QWidget* upper, const QWidget* lower);

// The kit's message box on the screen now, of whichever kit group; null when none.
QWidget* OpenMessageBox();

// The X server and Qt both give the keyboard to that top-level window.
bool KeyboardIn(const XSession& x, const QWidget* window);

}  // namespace e2e
