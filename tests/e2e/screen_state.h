#pragma once
// What the X server shows of the program's windows, seen from outside by the
// test's own X connection, and waiting for it while the program's events run.
#include <functional>

class QWidget;

namespace e2e {

class XSession;

// Lets the window events run until `done`, or until three seconds have gone by.
bool BecomesTrue(const std::function<bool()>& done);
// The window's place in the X server's stacking of mapped top-level windows, the bottom
// one 0; -1 when it is not mapped.
int StackPlace(const XSession& x, QWidget* window);
bool MappedAbove(const XSession& x, QWidget* upper, QWidget* lower);
// The X server and Qt both give the keyboard to that top-level window.
bool KeyboardIn(const XSession& x, QWidget* window);

}  // namespace e2e
