/*
 * Runs the program's windows without a user and keeps a timing row for each opening and command.
 * Modal puts an entry on the awaited list and calls its trigger; the window that opens reaches
 * Answer, which marks the entry, records the time and runs the work before Modal takes the entry
 * off again. Answer must therefore be installed as the modal handler before anything is triggered.
 * Messages shown on the way are collected, and the timed steps use the newest one as their note.
 */
#include "program_bench_driver.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <algorithm>
#include <cstdio>

#include "operators/login_window.h"
#include "platform/forms/dialogs.h"
#include "platform/forms/form.h"
#include "platform/forms/runtime.h"
#include "platform/grid/grid_control.h"
#include "uikit/dui_edit.h"

namespace programbench {

using platform::forms::Form;
using platform::forms::ModalAnswer;
using platform::forms::ModalKind;
using platform::forms::ModalRequest;

double SecondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

ModalAnswer ProgramDriver::Answer(const ModalRequest& request) {
  ModalAnswer answer;
  if (request.kind == ModalKind::MessageBox || request.kind == ModalKind::KitMessageBox) {
    messages_.push_back(request.text);
    // A box that offers 是 is a question and gets yes; the others get OK.
    const bool question = std::find(request.choices.begin(), request.choices.end(), "是") != request.choices.end();
    answer.button = question ? platform::forms::kResultYes : platform::forms::kResultOk;
    return answer;
  }
  if (request.kind == ModalKind::InputBox) {
    // Accepted with the text the box proposed, as if the user only confirmed it.
    answer.accepted = true;
    answer.text = request.initialText;
    return answer;
  }
  // File and folder dialogs are cancelled, menus choose nothing.
  if (request.kind != ModalKind::Form || request.form == nullptr) return answer;
  Form& form = *request.form;
  if (form.Name() == operators::kLoginWindowName) {
    operators::LoginWindow* login = operators::LoginWindow::Active();
    if (login == nullptr) return answer;
    Form& fields = login->Form();
    // The first entry of each list is the default; when no listed unit has the wanted name, the
    // loop below leaves that choice standing.
    for (const char* list : {"用户组框", "姓名框", "单位组合框"}) fields.SetListIndex(list, 0);
    for (int i = 0; !loginUnit_.empty() && i < fields.ListCount("单位组合框"); ++i)
      if (fields.ListItemText("单位组合框", i) == loginUnit_) fields.SetListIndex("单位组合框", i);
    login->PasswordBox().Text(password_);
    login->ClickButton(1);
    return answer;
  }
  // Checked before the awaited windows, so a form with driven work is not recorded as an opening.
  // The work is copied before the call because it may call Drive for its own form, which would
  // replace or erase the stored function while it runs.
  if (const auto driven = driven_.find(form.Name()); driven != driven_.end()) {
    const Work work = driven->second;
    work(form);
    return answer;
  }
  // Newest first, so a nested window is matched before the ones around it. The test lowers the
  // unsigned index before use: two entries give 1, then 0, and an empty list gives none.
  for (std::size_t i = awaited_.size(); i-- > 0;) {
    if (awaited_[i].arrived || awaited_[i].formName != form.Name()) continue;
    platform::forms::ProcessEvents();  // shown and painted
    // Set before the work runs, so a second window of the same name opened by that work does not
    // match this entry again.
    awaited_[i].arrived = true;
    Record(awaited_[i].window, "打开", SecondsSince(awaited_[i].since));
    // The work may await a window of its own, which grows the list.
    const Work work = awaited_[i].work;
    // An empty work is allowed and only times the opening; calling an empty std::function would
    // throw.
    if (work) work(form);
    break;
  }
  return answer;
}

void ProgramDriver::Drive(const std::string& formName, Work work) {
  if (work)
    driven_[formName] = std::move(work);
  else
    driven_.erase(formName);
}

bool ProgramDriver::Modal(const std::string& window, const std::string& formName, const std::function<void()>& trigger,
                          Work work) {
  // The count before the trigger tells whether a message is new, so an old one is not given as the
  // reason.
  const std::size_t before = messages_.size();
  awaited_.push_back({window, formName, Clock::now(), false, std::move(work)});
  trigger();
  platform::forms::ProcessEvents();
  // The last entry is ours again here, because a Modal call nested in the work removes its own
  // entry before it returns. It must be read before the pop.
  const bool arrived = awaited_.back().arrived;
  awaited_.pop_back();
  // Negative seconds mark a failed row; FailedRows and PrintTable go by the sign.
  if (!arrived) Record(window, "打开", -1, messages_.size() > before ? messages_.back() : "没有打开");
  return arrived;
}

Form* ProgramDriver::Modeless(const std::string& window, const std::string& formName,
                              const std::function<void()>& trigger) {
  const std::size_t before = messages_.size();
  const Clock::time_point start = Clock::now();
  trigger();
  platform::forms::ProcessEvents();
  Form* form = platform::forms::FindForm(formName);
  // The note stays empty on success; otherwise it is the newest message shown since the trigger,
  // or 没有打开 when there was none.
  Record(window, "打开", form ? SecondsSince(start) : -1,
         form                        ? ""
         : messages_.size() > before ? messages_.back()
                                     : "没有打开");
  return form;
}

void ProgramDriver::Command(const std::string& window, const std::string& command, const std::function<void()>& run) {
  const std::size_t before = messages_.size();
  const Clock::time_point start = Clock::now();
  run();
  platform::forms::ProcessEvents();
  // Taken after the pending events have run, so work the command left in the queue counts towards
  // its time.
  const double seconds = SecondsSince(start);
  std::string said = messages_.size() > before ? messages_.back() : "";
  // A command that says it failed (a restore refused, say) measured nothing: its row fails.
  const bool failed = said.find("失败") != std::string::npos;
  Record(window, command, failed ? -1 : seconds, std::move(said));
}

void ProgramDriver::Record(const std::string& window, const std::string& command, double seconds, std::string note) {
  rows_.push_back({window, command, seconds, std::move(note)});
}

// Strictly over the limit: with a limit of 1, a row of 1.0 is not slow and one of 1.001 is. Failed
// rows, at -1, stay out for any limit from 0 up.
int ProgramDriver::SlowRows(double limit) const {
  return static_cast<int>(
      std::count_if(rows_.begin(), rows_.end(), [limit](const Row& r) { return r.seconds > limit; }));
}

int ProgramDriver::FailedRows() const {
  return static_cast<int>(std::count_if(rows_.begin(), rows_.end(), [](const Row& r) { return r.seconds < 0; }));
}

void ProgramDriver::PrintTable(double limit) const {
  std::printf("%9s  %-4s  %s\n", "seconds", "", "window / command   (last message shown)");
  for (const Row& row : rows_) {
    const bool failed = row.seconds < 0;
    const bool slow = !failed && row.seconds > limit;
    // The dash is padded to nine characters, the width of %9.3f, so failed rows keep the columns
    // in line.
    char seconds[32] = "        -";
    if (!failed) std::snprintf(seconds, sizeof seconds, "%9.3f", row.seconds);
    std::printf("%s  %-4s  %s / %s%s%s\n", seconds,
                failed ? "FAIL"
                : slow ? "SLOW"
                       : "",
                row.window.c_str(), row.command.c_str(), row.note.empty() ? "" : "   (",
                row.note.empty() ? "" : (row.note + ")").c_str());
  }
}

void SendKey(QWidget* widget, int key, const std::string& text) {
  if (widget == nullptr) return;
  const QString typed = QString::fromStdString(text);
  // sendEvent delivers at once and does not take ownership, so the events can live on the stack.
  QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, typed);
  QCoreApplication::sendEvent(widget, &press);
  QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, typed);
  QCoreApplication::sendEvent(widget, &release);
  platform::forms::ProcessEvents();
}

void TypeLetters(QWidget* widget, const std::string& letters) {
  // The key code is counted from Key_A, so 'c' gives Key_A + 2; characters outside a to z would
  // give wrong keys.
  for (const char c : letters) SendKey(widget, Qt::Key_A + (c - 'a'), std::string(1, c));
}

bool TypeIntoGridCell(platform::grid::GridControl* grid, int row, int column, const std::string& text) {
  if (grid == nullptr) return false;
  grid->model().setCurrent(row, column);
  // The whole text goes in one key event with key code 0, and the grid is expected to open its
  // editor on it.
  SendKey(grid, 0, text);
  QWidget* opened = grid->editor();
  // A combo box is typed into through its line edit. One that is not editable has none, so the
  // cast below gives null and the function returns false without sending Enter.
  if (auto* list = qobject_cast<QComboBox*>(opened)) opened = list->lineEdit();
  auto* editor = qobject_cast<QLineEdit*>(opened);
  if (editor == nullptr) return false;
  SendKey(editor, Qt::Key_Return);
  return true;
}

}  // namespace programbench
