#pragma once
// What stands behind a Form: its window, its controls by name, its handlers.
// Internal to platform_forms.
#include <QButtonGroup>
#include <QEventLoop>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QTimer>
#include <QTreeWidget>
#include <QWidget>
#include <cstdint>
#include <map>

#include "platform/forms/form.h"
#include "platform/forms/form_caption.h"

namespace platform::forms {

struct ControlEntry {
  ControlDefinition definition;
  QPointer<QWidget> widget;
  QPointer<QTimer> timer;  // ControlKind::Timer
  int interval = 0;        // timer interval; 0 = stopped. Runs while the form is open and enabled
  bool timerEnabled = true;
  std::int64_t textColour = -1;  // set at run time (0x00BBGGRR), -1 unset
  std::int64_t backColour = -1;
  int pointer = 0;          // kPointer*
  std::int64_t colour = 0;  // colour picker value
  EditInput input = EditInput::Any;
  int wheelRemainder = 0;
  bool focusInside = false;   // the focus went on to a widget inside the control (its editor)
  std::vector<QIcon> images;  // tree view image list
};

// The top-level widget of a form: closing it asks the form first.
class FormWindow : public QWidget {
 public:
  FormWindow(Form* form, QWidget* parent, Qt::WindowFlags flags);
  // A window destroyed behind the runtime's back (DestroyWindow on its handle)
  // ends its form here, while it is still whole.
  ~FormWindow() override;
  Form* form() const { return form_; }
  void DetachForm() { form_ = nullptr; }  // the form itself is going
  void setVisible(bool visible) override;

 protected:
  void closeEvent(QCloseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void changeEvent(QEvent* event) override;
  // Tab walks the window's controls and the ones the kit draws on it as one chain.
  bool focusNextPrevChild(bool next) override;

 private:
  // Shows or hides the form's own title bar, the client area keeping its size.
  void UpdateCaption();

  Form* form_;
  FormCaption* caption_ = nullptr;
  bool captionShown_ = false;
};

struct Form::Impl {
  Form* self = nullptr;
  FormDefinition definition;
  QPointer<FormWindow> window;
  QWidget* client = nullptr;  // controls live here, below the menu bar
  QMenuBar* menuBar = nullptr;
  std::map<std::string, ControlEntry> controls;
  std::vector<std::string> order;  // control names in table order
  std::map<std::pair<std::string, EventKind>, EventHandler> handlers;
  std::map<std::string, QAction*> menuItems;
  std::map<std::string, QMenu*> menuGroups;
  std::map<std::string, QButtonGroup*> radioGroups;
  bool open = false;
  bool closing = false;
  bool modal = false;
  bool handleMade = false;
  bool forceClose = false;   // close without asking QueryClose
  bool escapeCloses = true;  // see KeepEscape (escape_closing.h)
  Form* owner = nullptr;
  QEventLoop* modalLoop = nullptr;
  QObject* controlEvents = nullptr;
  int wheelRemainder = 0;       // the form's own wheel notches
  int pointer = 0;              // the form's own mouse pointer (kPointer*)
  std::uint64_t activated = 0;  // when its window last took the keyboard, counted over all forms

  ControlEntry* Find(const std::string& name);
  const ControlEntry* Find(const std::string& name) const;
  QWidget* WidgetOf(const std::string& name, ControlKind kind) const;
};

// Tree items are numbered 0..n-1 from the top, parents before children.
QTreeWidgetItem* TreeItemAt(QTreeWidget* tree, int index);  // nullptr for no item
int TreeIndexOf(QTreeWidget* tree, QTreeWidgetItem* item);  // -1 for none

// Builds one control's widget (or timer) and connects its events (controls.cpp).
void BuildControl(Form* form, ControlEntry& entry, QWidget* parent);
// The keyboard filter of an edit box for an input mode (controls.cpp).
void ApplyEditInput(QWidget* edit, EditInput input);
// Shows a colour picker's value on its swatch (controls.cpp).
void PaintColourSwatch(QWidget* picker, std::int64_t colour);
// Restarts or stops a timer control after its interval, its switch or the form changed.
void UpdateTimer(Form* form, ControlEntry& entry);
// Reports keys, characters, wheel, clicks and focus that reach the form's own
// window as events of control "" (controls.cpp).
void WatchFormWindow(Form* form);
// Builds the menu bar and the popup groups (menus.cpp).
void BuildMenus(Form* form);
// Runtime side of closing (runtime.cpp): QueryClose, then FinishClose.
bool FormMayClose(Form* form);
void FinishClose(Form* form);
// Drops a form that is deleted while still open from the open list.
void ForgetForm(Form* form);
// Starts the timer controls with a non-zero interval (when the form opens).
void StartTimers(Form* form);
// Opens a form the way OpenForm does; `show` false leaves its window hidden (runtime.cpp).
bool OpenFormWindow(Form* form, Form* owner, bool modal, bool show);

}  // namespace platform::forms
