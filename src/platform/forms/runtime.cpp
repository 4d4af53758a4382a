// Opening and closing forms, the message loop and the end of the program.
#include "platform/forms/runtime.h"

#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QCursor>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QFontDatabase>
#include <QMessageBox>
#include <QPointer>
#include <QProcess>
#include <QScreen>
#include <QTimer>
#include <algorithm>
#include <vector>

#include "platform/forms/box_text.h"
#include "platform/forms/dialogs.h"
#include "platform/forms/form_impl.h"
#include "platform/forms/modal.h"
#include "platform/forms/owned_windows.h"
#include "platform/forms/unasked_close.h"
#include "platform/win/keyboard_place.h"
#include "platform/win/modal_front.h"
#include "platform/win/stacking_order.h"

namespace platform::forms {
namespace {

std::vector<Form*>& Open() {
  static std::vector<Form*> forms;
  return forms;
}

std::function<void()>& EndRoutine() {
  static std::function<void()> routine;
  return routine;
}

bool g_endRoutineRan = false;

void RunEndRoutineOnce() {
  if (g_endRoutineRan) return;
  g_endRoutineRan = true;
  if (EndRoutine()) EndRoutine()();
}

// Forms closed and not yet deleted. The loop may end before it runs their deletion (the
// last window closing ends it), so the application's end deletes whatever is left.
std::vector<Form*>& AwaitingDeletion() {
  static std::vector<Form*> forms;
  return forms;
}

void DeleteAwaiting(Form* form) {
  std::vector<Form*>& awaiting = AwaitingDeletion();
  const auto it = std::find(awaiting.begin(), awaiting.end(), form);
  if (it == awaiting.end()) return;
  awaiting.erase(it);
  delete form;
}

void DeleteAllAwaiting() {
  while (!AwaitingDeletion().empty()) DeleteAwaiting(AwaitingDeletion().back());
}

void DeleteLater(Form* form) {
  static const bool atTheEnd = (qAddPostRoutine(DeleteAllAwaiting), true);
  (void)atTheEnd;
  AwaitingDeletion().push_back(form);
  QTimer::singleShot(0, qApp, [form] { DeleteAwaiting(form); });
}

bool Shown(const Form* form) {
  const QWidget* window = form->Window();
  return window && form->IsOpen() && !form->impl()->closing && window->isVisible() && !window->isMinimized();
}

// The window below one that closes with the keyboard: its owner, else the open window the
// user sees on top (of windows stacked alike, the one that had the keyboard last). Without a
// window manager nobody else would give it on.
void GiveKeyboardBelow(const Form* closing) {
  const Form* owner = closing->impl()->owner;
  if (owner && Shown(owner)) return platform::win::TakeKeyboard(owner->Window());
  std::vector<const Form*> shown;
  for (const Form* form : Open())
    if (form != closing && Shown(form)) shown.push_back(form);
  if (shown.empty()) return;
  std::stable_sort(shown.begin(), shown.end(),
                   [](const Form* a, const Form* b) { return a->impl()->activated < b->impl()->activated; });
  std::vector<QWidget*> windows;
  for (const Form* form : shown) windows.push_back(form->Window());
  platform::win::SortByStacking(windows);
  platform::win::TakeKeyboard(windows.back());
}

// The window opened is where the user works next; one that showed a window of its own as it
// loaded (a chart of accounts its editor) begins the work in the newest of those.
QWidget* NewestShownOwned(Form* form) {
  QWidget* newest = form->Window();
  for (Form* other : Open())
    if (other->impl()->owner == form && other->Window() && other->Window()->isVisible()) newest = other->Window();
  return newest;
}

}  // namespace

// ---- forms -----------------------------------------------------------------------

bool OpenForm(Form* form, Form* owner, bool modal) { return OpenFormWindow(form, owner, modal, true); }

bool LoadFormHidden(Form* form, Form* owner) { return OpenFormWindow(form, owner, false, false); }

bool ShowForm(Form* form) {
  if (form == nullptr || !form->IsOpen() || !form->Window()) return false;
  QWidget* window = form->Window();
  // A form loaded hidden shows for the first time as its definition places it.
  if (!window->isVisible() && form->impl()->definition.maximized)
    window->setWindowState(window->windowState() | Qt::WindowMaximized);
  platform::win::BringBack(window);
  return true;
}

void BringShownFormsToFront() {
  // A copy: bringing a window back runs events, which may close forms.
  const std::vector<QPointer<QWidget>> windows = [] {
    std::vector<QPointer<QWidget>> shown;
    for (Form* form : Open())
      if (form->Window() && platform::win::IsWindowVisible(form->Handle())) shown.emplace_back(form->Window());
    return shown;
  }();
  for (const QPointer<QWidget>& window : windows)
    if (window) platform::win::BringBack(window);
  if (QWidget* waiting = platform::win::WaitingWindow()) platform::win::TakeKeyboard(waiting);
}

bool HideForm(Form* form) {
  if (form == nullptr || !form->IsOpen() || !form->Window()) return false;
  form->Window()->hide();
  return true;
}

bool OpenFormWindow(Form* form, Form* owner, bool modal, bool show) {
  if (form == nullptr || form->IsOpen() || !form->Window()) return false;
  if (FormIsLoaded(form->Name()) && !form->Name().empty()) return false;
  Form::Impl* impl = form->impl();
  impl->owner = owner && owner->IsOpen() ? owner : nullptr;
  impl->modal = modal;
  impl->open = true;
  Open().push_back(form);
  QWidget* window = form->Window();
  // Owned: above its owner, minimised with it and closed with it.
  if (impl->owner) MakeOwnedWindow(window, impl->owner->Window());

  const FormDefinition& definition = impl->definition;
  QRect area = window->screen() ? window->screen()->availableGeometry() : QRect(0, 0, 1024, 768);
  int x = definition.x >= 0 ? definition.x : area.x() + (area.width() - definition.width) / 2;
  int y = definition.y >= 0 ? definition.y : area.y() + (area.height() - definition.height) / 2;
  window->move(x, y);
  // Opened from its owner, or without one from the window the user worked in: clear of that
  // one's caption buttons. Placed before it loads: loading may give it a native window (one
  // it opens beside itself needs it), and a native window moved just before it is shown may
  // be reported where the window manager's frame stood a moment, never where it stands.
  const QWidget* openedFrom = impl->owner ? impl->owner->Window() : QApplication::activeWindow();
  const auto clearOfOpener = [&] {
    // One that makes itself maximised stays on the whole work area.
    const bool maximised = definition.maximized || window->isMaximized() || window->frameGeometry().contains(area);
    if (openedFrom && openedFrom != window && openedFrom->isVisible() && !openedFrom->isMinimized() && !maximised) {
      const QPoint clear = ClearOfOwnersCaptionButtons(window->frameGeometry(), openedFrom->frameGeometry(), area);
      if (clear != window->frameGeometry().topLeft()) window->move(clear);
    }
  };
  clearOfOpener();
  const QRect placed = window->frameGeometry();

  Event created;
  created.kind = EventKind::Created;
  form->Fire(created);
  if (!impl->open) return true;  // it closed itself while loading
  // Loading changed its size or place: clear of the opener again.
  if (window->frameGeometry() != placed) clearOfOpener();
  StartTimers(form);
  if (!show) return true;
  if (definition.maximized)
    window->showMaximized();
  else
    window->show();
  platform::win::TakeKeyboard(NewestShownOwned(form));

  if (!modal) return true;
  ModalRequest request;
  request.kind = ModalKind::Form;
  request.form = form;
  request.title = form->Caption();
  request.owner = owner ? owner->Window() : nullptr;
  const QPointer<QWidget> alive = window;  // the form goes with its window
  // The rest of the program waits with it, also while it is minimised.
  const platform::win::ModalInFront front(window);
  if (AskModalHandler(request)) {
    // The answer may have closed the form and run the events that delete it.
    if (alive && impl->open) {
      impl->forceClose = true;
      window->close();
    }
    return true;
  }
  QEventLoop loop;
  impl->modalLoop = &loop;
  if (impl->open) loop.exec();
  return true;
}

bool CloseForm(Form* form) {
  if (form == nullptr || !form->IsOpen() || !form->Window()) return false;
  form->Window()->close();
  return !form->IsOpen();
}

void CloseFormUnasked(Form* form) {
  if (form == nullptr || !form->IsOpen() || !form->Window()) return;
  form->impl()->forceClose = true;
  form->Window()->close();
}

bool FormMayClose(Form* form) {
  Event query;
  query.kind = EventKind::QueryClose;
  form->Fire(query);
  return !query.cancel;
}

void FinishClose(Form* form) {
  Form::Impl* impl = form->impl();
  if (!impl->open || impl->closing) return;
  impl->closing = true;
  // Owned forms go first, without being asked (as owned windows are destroyed).
  std::vector<Form*> owned;
  for (Form* other : Open()) {
    if (other->impl()->owner == form) owned.push_back(other);
  }
  for (Form* other : owned) {
    other->impl()->forceClose = true;
    if (other->Window()) other->Window()->close();
  }
  for (auto& [name, entry] : impl->controls) {
    if (entry.timer) entry.timer->stop();
  }
  impl->open = false;
  ForgetForm(form);
  const bool hadKeyboard = impl->window && platform::win::HoldsKeyboard(impl->window);
  // Off the screen before its handlers run: one that lets go of the window's drawing (the UI
  // kit detaching) changes its frame, which makes the native window anew and would map it again.
  if (impl->window) impl->window->hide();
  Event destroyed;
  destroyed.kind = EventKind::Destroyed;
  form->Fire(destroyed);
  if (hadKeyboard) GiveKeyboardBelow(form);
  if (impl->handleMade && impl->window) {
    // The window's procedure (the UI kit, when attached) hears WM_DESTROY.
    platform::win::DestroyWindow(platform::win::WindowFromWidget(impl->window));
  }
  if (impl->modalLoop) impl->modalLoop->quit();
  impl->modalLoop = nullptr;
  DeleteLater(form);
}

void ForgetForm(Form* form) { Open().erase(std::remove(Open().begin(), Open().end(), form), Open().end()); }

Form* FindForm(const std::string& name) {
  for (Form* form : Open()) {
    if (form->Name() == name) return form;
  }
  return nullptr;
}

bool FormIsLoaded(const std::string& name) { return FindForm(name) != nullptr; }
std::vector<Form*> OpenForms() { return Open(); }

// ---- program -------------------------------------------------------------------------

// An EndProgram before the loop runs still ends it, as a posted quit would.
bool g_endRequested = false;
int g_endCode = 0;

int RunMessageLoop() {
  int code = g_endRequested ? g_endCode : QApplication::exec();
  g_endRequested = false;
  RunEndRoutineOnce();
  return code;
}

void EndProgram(int exitCode) {
  std::vector<Form*> forms = Open();
  for (auto it = forms.rbegin(); it != forms.rend(); ++it) {
    if ((*it)->IsOpen()) CloseFormUnasked(*it);
  }
  RunEndRoutineOnce();
  g_endRequested = true;
  g_endCode = exitCode;
  QCoreApplication::exit(exitCode);
}

void RegisterEndRoutine(std::function<void()> routine) {
  EndRoutine() = std::move(routine);
  g_endRoutineRan = false;
}

// ---- services --------------------------------------------------------------------------

void ProcessEvents() { QCoreApplication::processEvents(QEventLoop::AllEvents); }

void Delay(int ms) {
  if (ms <= 0) {
    ProcessEvents();
    return;
  }
  QEventLoop loop;
  QTimer::singleShot(ms, &loop, &QEventLoop::quit);
  loop.exec();
}

void BeginUpdate() {}
void EndUpdate() {}
void EnableVisualStyles(bool) {}

void SetBusyPointer(bool busy) {
  if (busy)
    QApplication::setOverrideCursor(Qt::WaitCursor);
  else if (QApplication::overrideCursor())
    QApplication::restoreOverrideCursor();
}

bool RunProgram(const std::string& absolutePath, const std::vector<std::string>& arguments) {
  QString program = QString::fromStdString(absolutePath);
  // Only an absolute path to an existing program: nothing is looked up in
  // PATH and no shell sees the arguments.
  if (program.isEmpty() || !QDir::isAbsolutePath(program)) return false;
  QFileInfo info(program);
  if (!info.exists() || !info.isFile() || !info.isExecutable()) return false;
  QStringList args;
  for (const std::string& a : arguments) args << QString::fromStdString(a);
  return QProcess::startDetached(program, args);
}

std::string ClipboardText() {
  QClipboard* clipboard = QGuiApplication::clipboard();
  return clipboard ? clipboard->text().toStdString() : std::string();
}

void SetClipboardText(const std::string& text) {
  if (QClipboard* clipboard = QGuiApplication::clipboard()) clipboard->setText(QString::fromStdString(text));
}

void Beep() { QApplication::beep(); }

std::string PopupMenu(Form* form, const std::string& group) {
  if (form == nullptr) return {};
  auto it = form->impl()->menuGroups.find(group);
  if (it == form->impl()->menuGroups.end()) return {};
  QMenu* menu = it->second;
  ModalRequest request;
  request.kind = ModalKind::PopupMenu;
  request.title = group;
  request.owner = form->Window();
  for (QAction* action : menu->findChildren<QAction*>()) {
    if (!action->objectName().isEmpty() && !action->isSeparator())
      request.choices.push_back(action->objectName().toStdString());
  }
  if (auto answer = AskModalHandler(request)) {
    if (!answer->text.empty()) form->TriggerMenu(answer->text);
    return answer->text;
  }
  QAction* chosen = menu->exec(QCursor::pos());  // the action's own signal fires the Menu event
  return chosen ? chosen->objectName().toStdString() : std::string();
}

void ShowAboutBox(const std::string& title, const std::string& text, QWidget* owner) {
  const std::string shownTitle = title.empty() ? DefaultMessageBoxTitle() : title;
  ModalRequest request;
  request.kind = ModalKind::About;
  request.title = shownTitle;
  request.text = text;
  request.owner = owner;
  if (AskModalHandler(request)) return;
  QMessageBox box(QMessageBox::NoIcon, QString::fromStdString(shownTitle), {}, QMessageBox::NoButton, owner);
  box.setTextFormat(Qt::PlainText);
  box.setText(TextForBoxOver(owner, QString::fromStdString(text), box.font()));
  box.addButton(QString::fromUtf8(kAboutButtonCaption), QMessageBox::AcceptRole);
  platform::win::RunDialog(box);
}

bool GrabWindow(QWidget* widget, const std::string& pngPath) {
  if (widget == nullptr) return false;
  QFileInfo info(QString::fromStdString(pngPath));
  QDir().mkpath(info.absolutePath());
  return widget->grab().save(info.absoluteFilePath(), "PNG");
}

bool GrabWindow(platform::win::HWND hwnd, const std::string& pngPath) {
  return GrabWindow(platform::win::WidgetFromWindow(hwnd), pngPath);
}

void EnsureChineseFont() {
  static bool done = false;
  if (done || qApp == nullptr) return;
  done = true;
  // A face with Chinese glyphs of its own, so that texts do not depend on the
  // machine's fallback configuration.
  QFont font = QApplication::font();
  if (font.family().contains("CJK")) return;
  const QStringList preferred = {"Noto Sans CJK SC", "Noto Sans SC", "WenQuanYi Micro Hei", "Noto Serif CJK SC"};
  const QStringList families = QFontDatabase::families();
  for (const QString& family : preferred) {
    if (families.contains(family)) {
      font.setFamily(family);
      QApplication::setFont(font);
      return;
    }
  }
}

}  // namespace platform::forms
