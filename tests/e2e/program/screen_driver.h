#pragma once
// Drives the running program as a person at the screen would: waits for its
// windows by title (polling, with a time limit), clicks points of them, types,
// photographs every step into build/test-output/, and fails at once when a
// message box turns up that the step did not expect.
#include <chrono>
#include <functional>
#include <optional>
#include <string>

#include "program_run.h"
#include "support/event_waits.h"
#include "x_session.h"

namespace e2e {

// A point of a window, in the window's own coordinates, as its layout places a control.
struct Spot {
  int x = 0, y = 0;
};

class ScreenDriver {
 public:
  ScreenDriver(XSession& x, ProgramRun& program, std::string outputFolder);

  // The window with this title once it is shown; nothing (and a test failure)
  // after the timeout, when the program ended, or when a message box showed.
  std::optional<TopWindow> Await(const std::string& title, std::chrono::milliseconds timeout = testsupport::kWaitGuard);
  // A message box the step expects; its window.
  std::optional<TopWindow> AwaitMessageBox(std::chrono::milliseconds timeout = testsupport::kWaitGuard);
  // True once no window has this title any more.
  bool AwaitGone(const std::string& title, std::chrono::milliseconds timeout = testsupport::kWaitGuard);
  // Lets the program draw what the last input changed (the screen stays unchanged for a moment).
  void Settle();
  // Waits until the program is idle in its event loop (at most the shared guard).
  void AwaitIdle();

  // A click on a point of the window where it is now; the spot may depend on
  // the window's present size.
  void Click(const TopWindow& window, Spot spot);
  void Click(const TopWindow& window, const std::function<Spot(const TopWindow&)>& spotOf);
  void Key(unsigned long keysym, bool shift = false, bool control = false) { x_.Key(keysym, shift, control); }
  void Type(const std::string& utf8) { x_.Type(utf8); }
  // Clicks a button of a message box: 0 is the rightmost.
  void ClickMessageBoxButton(const TopWindow& box, int fromRight);

  // A screenshot named after the step: "<NN>_<name>.png".
  void Shot(const std::string& name);

  static bool IsMessageBoxTitle(const std::string& title);

 private:
  bool Fail(const std::string& what);

  XSession& x_;
  ProgramRun& program_;
  std::string folder_;
  int step_ = 0;
};

}  // namespace e2e
