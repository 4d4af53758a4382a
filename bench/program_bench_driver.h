#pragma once
// What the program benchmark drives the windows with: the modal handler (the
// login answered, every question answered yes or confirmed, each awaited
// window's opening timed and handed to its driver), the timing table, and
// typing as a user types (key events, grid cells through their editors).
#include <chrono>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/forms/modal.h"

class QWidget;
namespace platform::forms {
class Form;
}
namespace platform::grid {
class GridControl;
}

namespace programbench {

using Clock = std::chrono::steady_clock;
double SecondsSince(Clock::time_point start);

class ProgramDriver {
 public:
  using Work = std::function<void(platform::forms::Form&)>;

  explicit ProgramDriver(std::string password) : password_(std::move(password)) {}

  // The handler to install for the whole run.
  platform::forms::ModalAnswer Answer(const platform::forms::ModalRequest& request);

  // The unit the login window signs in to, by its name; empty: the first listed.
  void SignInTo(std::string unitName) { loginUnit_ = std::move(unitName); }
  // A modal window that `work` drives whenever it opens, untimed (a step
  // inside a timed command); an empty `work` removes it.
  void Drive(const std::string& formName, Work work);

  // A modal window opened by `trigger`: its opening (until it is shown and
  // painted) is recorded under `window`; `work` runs its commands, after which
  // it is closed. False when it never opened.
  bool Modal(const std::string& window, const std::string& formName, const std::function<void()>& trigger, Work work);
  // A modeless window opened by `trigger`; null when it did not open.
  platform::forms::Form* Modeless(const std::string& window, const std::string& formName,
                                  const std::function<void()>& trigger);
  // Times `run` as the window's command; the last message it showed is noted.
  void Command(const std::string& window, const std::string& command, const std::function<void()>& run);
  // A row of the table timed elsewhere.
  void Record(const std::string& window, const std::string& command, double seconds, std::string note = {});

  const std::vector<std::string>& Messages() const { return messages_; }
  // The table in the order the steps ran, rows over `limit` seconds marked.
  void PrintTable(double limit) const;
  int SlowRows(double limit) const;
  int FailedRows() const;  // windows that did not open

 private:
  struct Row {
    std::string window, command;
    double seconds;
    std::string note;
  };
  struct Awaited {
    std::string window, formName;
    Clock::time_point since;
    bool arrived = false;
    Work work;
  };

  std::string password_;
  std::string loginUnit_;
  std::map<std::string, Work> driven_;
  std::vector<std::string> messages_;
  std::vector<Awaited> awaited_;  // nested: a window's command may open another
  std::vector<Row> rows_;
};

// One key pressed and released on the widget, then the events it posted run.
void SendKey(QWidget* widget, int key, const std::string& text = {});
// Lower-case ASCII letters typed one by one.
void TypeLetters(QWidget* widget, const std::string& letters);
// The cell made current, the text typed into the editor it opens, Enter.
bool TypeIntoGridCell(platform::grid::GridControl* grid, int row, int column, const std::string& text);

}  // namespace programbench
