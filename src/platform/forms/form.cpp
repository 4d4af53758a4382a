// A form: its window, building the controls from the table, and reaching the
// controls by name.
#include "platform/forms/form.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStatusBar>
#include <QTabWidget>
#include <QTextBlock>
#include <QThread>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <cstdint>
#include <optional>

#include "platform/colour/colour.h"
#include "platform/forms/date_box.h"
#include "platform/forms/drop_lists.h"
#include "platform/forms/form_impl.h"
#include "platform/forms/qt_text.h"
#include "platform/forms/runtime.h"
#include "platform/grid/grid_control.h"
#include "platform/report/report_viewer.h"
#include "platform/text/date_time.h"
#include "platform/text/gbk.h"
#include "platform/win/tab_chain.h"

namespace platform::forms {
namespace {

std::string S(const QString& s) { return s.toStdString(); }

// A setter called from a worker thread (a download reporting progress) runs
// later in the GUI thread, where widgets live; true when it was deferred.
bool DeferredToGuiThread(QObject* window, std::function<void()> call) {
  // The window lives in the GUI thread, so a call from that thread, or one without a window,
  // returns false and the setter goes on at once. A call from another thread is queued and returns
  // true, and the setter must then return without touching a widget.
  if (window == nullptr || QThread::currentThread() == window->thread()) return false;
  // The window is the context object of the queued call, so Qt drops calls still waiting when the
  // window is deleted. That matters because the setters' lambdas hold the bare `this` of the form,
  // whose destructor deletes the window. Names and texts are captured by copy, since the caller's
  // strings may be gone by then.
  QMetaObject::invokeMethod(window, std::move(call), Qt::QueuedConnection);
  return true;
}

// Data roles on column 0 of a tree item. The image roles hold numbers and not icons, so an item
// can be added before the pictures are set, and TreeSetImages can work out the icons again later.
constexpr int kValueRole = Qt::UserRole;
constexpr int kImageRole = Qt::UserRole + 1;
constexpr int kSelectedImageRole = Qt::UserRole + 2;

}  // namespace

// ---- tree item numbering --------------------------------------------------------------

QTreeWidgetItem* TreeItemAt(QTreeWidget* tree, int index) {
  // Items are numbered from 0 in the order they stand in the tree, children right after their
  // parent, collapsed ones included. With A, its child B, then C, the numbers are 0, 1 and 2; a
  // second child of A becomes 2 and moves C to 3. A number kept across an insertion or deletion
  // may therefore point to another item.
  if (tree == nullptr || index < 0) return nullptr;
  int i = 0;
  for (QTreeWidgetItemIterator it(tree); *it; ++it, ++i) {
    if (i == index) return *it;
  }
  return nullptr;
}

// The inverse of TreeItemAt, walking in the same order. A null item gives -1, which TreeParentItem
// relies on for a top-level item and TreeCurrentItem for a tree without a current one.
int TreeIndexOf(QTreeWidget* tree, QTreeWidgetItem* item) {
  if (tree == nullptr || item == nullptr) return -1;
  int i = 0;
  for (QTreeWidgetItemIterator it(tree); *it; ++it, ++i) {
    if (*it == item) return i;
  }
  return -1;
}

// ---- window -------------------------------------------------------------------------

FormWindow::FormWindow(Form* form, QWidget* parent, Qt::WindowFlags flags)
    : QWidget(parent, flags), form_(form), caption_(new FormCaption(this)) {
  platform::win::WalkTabAsOneChain(this);
}

bool FormWindow::focusNextPrevChild(bool next) {
  // A form window placed inside another widget leaves the Tab order to Qt; the single chain is
  // walked from the top-level window.
  if (!isWindow()) return QWidget::focusNextPrevChild(next);
  // Qt asks for the next stop also when the window holding the keyboard is disabled (a
  // message box over it): the keyboard stays where it was, to be given back there, and is not
  // moved on to the next button (which could be 删除).
  if (!isEnabled()) return true;
  return platform::win::MoveTabFocus(this, next);
}

void FormWindow::setVisible(bool visible) {
  // The caption is settled before the window shows, so that it appears at its final height.
  if (visible) UpdateCaption();
  QWidget::setVisible(visible);
}

void FormWindow::UpdateCaption() {
  const bool wanted = FormCaption::Wanted(this);
  // The height is changed by a difference, so it must be applied once per change. Without this
  // test each showing would make the window taller by another caption.
  if (wanted == captionShown_) return;
  captionShown_ = wanted;
  // The window grows or shrinks by the caption's height, so the area left for menu bar and client
  // stays as it was: a window 300 high becomes 300 + kHeight, and returns to 300 when the caption
  // goes.
  const int change = wanted ? FormCaption::kHeight : -FormCaption::kHeight;
  setContentsMargins(0, wanted ? FormCaption::kHeight : 0, 0, 0);  // the menu bar and client move below it
  caption_->setGeometry(0, 0, width(), FormCaption::kHeight);
  caption_->setVisible(wanted);
  caption_->raise();
  // Equal minimum and maximum mean a size fixed by setFixedSize, as the constructor of Form does
  // for windows that are not resizable. A plain resize would be held to the old size there, so the
  // fixed size itself is moved.
  if (minimumSize() == maximumSize())
    setFixedSize(width(), height() + change);
  else
    resize(width(), height() + change);
}

// Esc leaves a window as its close button would, unless a handler took the key.
void FormWindow::keyPressEvent(QKeyEvent* event) {
  // Esc with Shift, Ctrl or Alt is passed on as an ordinary key, and so is Esc in a form window
  // that sits inside another widget.
  if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier && isWindow() && form_ &&
      form_->impl()->escapeCloses) {
    // close() goes through closeEvent, so the form is asked whether it may close just as with the
    // close button.
    close();
    return;
  }
  QWidget::keyPressEvent(event);
}

// Which open window had the keyboard last decides where it goes when a window closes.
void FormWindow::changeEvent(QEvent* event) {
  // One counter shared by all form windows: the form with the larger number was active later. It
  // starts from 0, so the first activation stores 1.
  static std::uint64_t activations = 0;
  // ActivationChange comes on losing the activation as well as on gaining it; isActiveWindow keeps
  // the loss from being counted.
  if (event->type() == QEvent::ActivationChange && form_ && isActiveWindow()) form_->impl()->activated = ++activations;
  QWidget::changeEvent(event);
}

FormWindow::~FormWindow() {
  // A window can be deleted without a close event while its form still counts as open; the closing
  // work is then done here.
  if (form_ && form_->IsOpen()) FinishClose(form_);
}

void FormWindow::closeEvent(QCloseEvent* event) {
  // The event arrives accepted, so returning early lets the window close. This holds for a window
  // without a form and for a second close that comes in while the first is still finishing.
  if (form_ == nullptr) return;
  Form::Impl* impl = form_->impl();
  if (impl->closing) return;  // already finishing
  // forceClose skips the question. Otherwise a refusal from FormMayClose ignores the event, and
  // the window stays open with nothing changed.
  if (!impl->forceClose && !FormMayClose(form_)) {
    event->ignore();
    return;
  }
  event->accept();
  FinishClose(form_);
}

void FormWindow::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // The caption is not part of the layout, so its width has to follow the window by hand.
  caption_->setGeometry(0, 0, width(), FormCaption::kHeight);
  if (form_ == nullptr) return;
  // A status bar without its own size keeps to the bottom edge.
  for (auto& [name, entry] : form_->impl()->controls) {
    if (entry.definition.kind == ControlKind::StatusBar && entry.definition.width == 0 && entry.widget) {
      QWidget* client = form_->impl()->client;
      entry.widget->setGeometry(0, client->height() - 22, client->width(), 22);
    }
  }
  // No control name is set: the event belongs to the form itself, and Fire looks for the handler
  // under the form's own key.
  Event e;
  e.kind = EventKind::Resized;
  form_->Fire(e);
}

// ---- construction ----------------------------------------------------------------------

ControlEntry* Form::Impl::Find(const std::string& name) {
  // Unknown names give null instead of adding an entry, as operator[] would. The public methods
  // build on this: a misspelt name makes a setter do nothing and a getter return its empty value.
  auto it = controls.find(name);
  return it == controls.end() ? nullptr : &it->second;
}

const ControlEntry* Form::Impl::Find(const std::string& name) const {
  auto it = controls.find(name);
  return it == controls.end() ? nullptr : &it->second;
}

QWidget* Form::Impl::WidgetOf(const std::string& name, ControlKind kind) const {
  // An unknown name and a control of another kind both give null. The static_casts in Grid,
  // ReportViewer and SetDateValue depend on this test of the kind, as a static_cast checks nothing
  // by itself.
  const ControlEntry* entry = Find(name);
  return entry && entry->definition.kind == kind ? entry->widget.data() : nullptr;
}

Form::Form(FormDefinition definition) : impl_(std::make_unique<Impl>()) {
  // Font and style come before the first widget of the form, so that the controls are measured and
  // built with them.
  EnsureChineseFont();
  UseProgramStyle();
  impl_->self = this;
  impl_->definition = std::move(definition);
  const FormDefinition& s = impl_->definition;
  Qt::WindowFlags flags = Qt::Window;
  if (s.frameless) flags |= Qt::FramelessWindowHint;
  impl_->window = new FormWindow(this, nullptr, flags);
  QWidget* window = impl_->window;
  window->setObjectName(Q(s.name));
  window->setWindowTitle(Q(s.caption));
  // Closing hides the window and leaves its controls alive, so callers can still read them
  // afterwards. The destructor of Form deletes the window.
  window->setAttribute(Qt::WA_DeleteOnClose, false);
  auto* layout = new QVBoxLayout(window);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  // The menus are built before the client, and the layout gives the menu bar its own strip above
  // the rows. The client added below takes what remains.
  BuildMenus(this);
  if (impl_->menuBar) layout->setMenuBar(impl_->menuBar);
  impl_->client = new QWidget(window);
  impl_->client->setObjectName("client");
  // Moves over the empty client area go on to the window (and a procedure
  // attached to it), as they would reach a window without child controls.
  impl_->client->setMouseTracking(true);
  layout->addWidget(impl_->client);
  // The defined size includes the menu bar. The drawn caption, where one is wanted, is not
  // included; UpdateCaption adds its height when the window is shown.
  window->resize(s.width, s.height);
  if (!s.resizable) window->setFixedSize(s.width, s.height);

  for (const ControlDefinition& c : s.controls) {
    // Of two controls with the same name the first is kept and the later one is not built at all.
    if (c.name.empty() || impl_->controls.count(c.name)) continue;  // names are unique
    ControlEntry& entry = impl_->controls[c.name];
    entry.definition = c;
    impl_->order.push_back(c.name);
    QWidget* parent = impl_->client;
    // A control lies on the client unless its "parent" property names a control built before it.
    // Holders must therefore stand earlier in the table; a name not yet built leaves the control
    // on the client.
    if (auto it = c.properties.find("parent"); it != c.properties.end()) {
      if (ControlEntry* holder = impl_->Find(it->second); holder && holder->widget) {
        parent = holder->widget;
        if (auto* tabs = qobject_cast<QTabWidget*>(parent)) {
          // On a tab box the control goes to the page given by "page", counted from 0. A missing
          // or unreadable number means page 0, and with a number beyond the last page the tab box
          // itself stays the parent.
          auto page = c.properties.find("page");
          int index = page == c.properties.end() ? 0 : QString::fromStdString(page->second).toInt();
          if (QWidget* pageWidget = tabs->widget(index)) parent = pageWidget;
        }
      }
    }
    BuildControl(this, entry, parent);
  }
  WatchFormWindow(this);
}

Form::~Form() {
  impl_->handlers.clear();  // widgets going away may still signal
  // The order matters from here on: the form is forgotten and a modal loop still running is told
  // to end while impl_ is intact, and the window goes last.
  ForgetForm(this);
  if (impl_->modalLoop) impl_->modalLoop->quit();
  if (impl_->window) {
    // The window's destructor and event handlers reach back through form_, so the link is cut
    // before the delete. Otherwise ~FormWindow could run FinishClose on a form already being
    // destroyed.
    impl_->window->DetachForm();
    delete impl_->window.data();
  }
}

const std::string& Form::Name() const { return impl_->definition.name; }
QWidget* Form::Window() const { return impl_->window; }

platform::win::HWND Form::Handle() const {
  if (!impl_->window) return nullptr;
  // Notes that the native handle was handed out; asking for it after the window is gone returns
  // null and leaves the note unset.
  impl_->handleMade = true;
  return platform::win::WindowFromWidget(impl_->window);
}

bool Form::IsOpen() const { return impl_->open; }
bool Form::IsModal() const { return impl_->modal; }

void Form::On(const std::string& control, EventKind kind, EventHandler handler) {
  // There is one handler for each pair of control and event. Setting another replaces the first,
  // and an empty handler switches the event off, since Fire skips it.
  impl_->handlers[{control, kind}] = std::move(handler);
}

void Form::Fire(Event& event) {
  auto it = impl_->handlers.find({event.control, event.kind});
  if (it == impl_->handlers.end() || !it->second) return;
  // The copy keeps the function and what it captured alive while it runs, even if it calls On for
  // its own event. The event is passed by reference, so what the handler writes into it is seen by
  // the code that fired it.
  EventHandler handler = it->second;  // the handler may replace itself
  handler(event);
}

// ---- any control ------------------------------------------------------------------------

QWidget* Form::Control(const std::string& name) const {
  const ControlEntry* entry = impl_->Find(name);
  return entry ? entry->widget.data() : nullptr;
}

bool Form::Has(const std::string& name) const { return impl_->Find(name) != nullptr; }

platform::grid::GridControl* Form::Grid(const std::string& name) const {
  return static_cast<platform::grid::GridControl*>(impl_->WidgetOf(name, ControlKind::Grid));
}

platform::report::ReportViewer* Form::ReportViewer(const std::string& name) const {
  return static_cast<platform::report::ReportViewer*>(impl_->WidgetOf(name, ControlKind::ReportViewer));
}

std::string Form::Text(const std::string& name) const {
  QWidget* w = Control(name);
  if (w == nullptr) return {};
  // The casts go by widget type and not by the kind in the table, so push buttons, check boxes and
  // radio buttons share one branch. A control without text, such as a grid, gives an empty string.
  if (auto* x = qobject_cast<QLabel*>(w)) return S(x->text());
  if (auto* x = qobject_cast<QAbstractButton*>(w)) return S(x->text());
  if (auto* x = qobject_cast<QGroupBox*>(w)) return S(x->title());
  if (auto* x = qobject_cast<QLineEdit*>(w)) return S(x->text());
  if (auto* x = qobject_cast<QPlainTextEdit*>(w)) return S(x->toPlainText());
  if (auto* x = qobject_cast<QComboBox*>(w)) return S(x->currentText());
  if (qobject_cast<QStatusBar*>(w)) return StatusBarPart(name, 0);
  return {};
}

void Form::SetText(const std::string& name, const std::string& text) {
  // A call from a worker thread ends here and the text changes later. Reading it back with Text
  // right after may still give the old one.
  if (DeferredToGuiThread(impl_->window, [this, name, text] { SetText(name, text); })) return;
  QWidget* w = Control(name);
  if (w == nullptr) return;
  QString t = Q(text);
  if (auto* x = qobject_cast<QLabel*>(w))
    x->setText(t);
  else if (auto* x = qobject_cast<QAbstractButton*>(w))
    x->setText(t);
  else if (auto* x = qobject_cast<QGroupBox*>(w))
    x->setTitle(t);
  else if (auto* x = qobject_cast<QLineEdit*>(w))
    x->setText(t);
  else if (auto* x = qobject_cast<QPlainTextEdit*>(w))
    x->setPlainText(t);
  else if (auto* x = qobject_cast<QComboBox*>(w)) {
    // A box that takes typing accepts any text. A pure list can show only its own items, so the
    // text is looked up, case counting, and a text not in the list gives -1, which leaves nothing
    // chosen.
    if (x->isEditable())
      x->setEditText(t);
    else
      x->setCurrentIndex(x->findText(t));
  } else if (qobject_cast<QStatusBar*>(w)) {
    StatusBarSetPart(name, 0, text);
  }
}

std::string Form::Caption() const { return impl_->window ? S(impl_->window->windowTitle()) : std::string(); }
void Form::SetCaption(const std::string& text) {
  if (DeferredToGuiThread(impl_->window, [this, text] { SetCaption(text); })) return;
  if (impl_->window) impl_->window->setWindowTitle(Q(text));
}

bool Form::Visible(const std::string& name) const {
  QWidget* w = Control(name);
  // isHidden asks about the control itself. isVisible would also be false while the form is not
  // yet open or the control lies on a tab page at the back.
  return w && !w->isHidden();
}

void Form::SetVisible(const std::string& name, bool visible) {
  if (DeferredToGuiThread(impl_->window, [this, name, visible] { SetVisible(name, visible); })) return;
  if (QWidget* w = Control(name)) w->setVisible(visible);
}

bool Form::Enabled(const std::string& name) const {
  const ControlEntry* entry = impl_->Find(name);
  // A timer has no enabled state in a widget, so it keeps a flag of its own. The flag can be true
  // while the timer stands still, because the form is not open or the interval is 0.
  if (entry && entry->timer) return entry->timerEnabled;
  // isEnabled takes the holders into account: a control enabled by SetEnabled still reads as
  // disabled while the group or window around it is disabled.
  return entry && entry->widget && entry->widget->isEnabled();
}

void Form::SetEnabled(const std::string& name, bool enabled) {
  if (DeferredToGuiThread(impl_->window, [this, name, enabled] { SetEnabled(name, enabled); })) return;
  ControlEntry* entry = impl_->Find(name);
  if (entry && entry->timer) {
    entry->timerEnabled = enabled;
    UpdateTimer(this, *entry);
  } else if (QWidget* w = Control(name)) {
    w->setEnabled(enabled);
  }
}

void Form::SetColours(const std::string& name, std::int64_t text, std::int64_t back) {
  ControlEntry* entry = impl_->Find(name);
  if (entry == nullptr || !entry->widget) return;
  QWidget* w = entry->widget;
  // A negative number means no colour of its own and is stored as -1; otherwise the low 24 bits
  // are kept, so 0x1FFFFFF is stored as 0xFFFFFF.
  entry->textColour = text < 0 ? -1 : (text & 0xFFFFFF);
  entry->backColour = back < 0 ? -1 : (back & 0xFFFFFF);
  // Start from the palette the widget would have by itself, then colour the
  // roles that carry text and ground for every kind of control.
  QPalette palette = w->parentWidget() ? w->parentWidget()->palette() : QApplication::palette(w);
  if (QColor c = platform::BgrToQColor(entry->textColour); c.isValid()) {
    for (QPalette::ColorRole role : {QPalette::Text, QPalette::WindowText, QPalette::ButtonText})
      palette.setColor(role, c);
  }
  QColor ground = platform::BgrToQColor(entry->backColour);
  if (ground.isValid()) {
    for (QPalette::ColorRole role : {QPalette::Base, QPalette::Window, QPalette::Button})
      palette.setColor(role, ground);
  }
  w->setPalette(palette);
  // Controls such as labels do not paint their ground by themselves, so a ground colour shows only
  // with the fill on. Without a colour it is turned off, and the parent shows through again.
  w->setAutoFillBackground(ground.isValid());
}

std::int64_t Form::TextColour(const std::string& name) const {
  const ControlEntry* entry = impl_->Find(name);
  return entry ? entry->textColour : -1;
}

std::int64_t Form::BackColour(const std::string& name) const {
  const ControlEntry* entry = impl_->Find(name);
  return entry ? entry->backColour : -1;
}

namespace {

// The shape of a pointer number; nullopt for the control's own pointer.
std::optional<Qt::CursorShape> PointerShape(int pointer) {
  // The gaps, such as 0, 4, 6, 8 and 10, and numbers outside the range fall to the default; 5 and
  // 15 share a shape.
  switch (pointer) {
    case 1: return Qt::ArrowCursor;
    case 2: return Qt::CrossCursor;
    case 3: return Qt::IBeamCursor;
    case 5:
    case 15: return Qt::SizeAllCursor;
    case 7: return Qt::SizeVerCursor;
    case 9: return Qt::SizeHorCursor;
    case 11: return Qt::WaitCursor;
    case 12: return Qt::ForbiddenCursor;
    case 13: return Qt::BusyCursor;
    case 14: return Qt::WhatsThisCursor;
    case 16: return Qt::PointingHandCursor;
    default: return std::nullopt;
  }
}

}  // namespace

void Form::SetMousePointer(const std::string& name, int pointer) {
  QWidget* w = name.empty() ? impl_->window.data() : Control(name);
  if (w == nullptr) return;
  std::optional<Qt::CursorShape> shape = PointerShape(pointer);
  // A number without a shape is stored as 0, so after setting 4 MousePointer returns 0. Find
  // cannot give null in the other branch, since Control has just found the same name.
  if (name.empty())
    impl_->pointer = shape ? pointer : 0;
  else
    impl_->Find(name)->pointer = shape ? pointer : 0;
  // The grid has a cursor of its own for its cells, so it is set through the grid. It needs a
  // definite cursor, and the arrow stands for the default there.
  if (auto* grid = qobject_cast<platform::grid::GridControl*>(w)) {
    grid->setCellCursor(shape ? QCursor(*shape) : QCursor(Qt::ArrowCursor));
  } else if (shape) {
    w->setCursor(*shape);
  } else {
    w->unsetCursor();
  }
}

int Form::MousePointer(const std::string& name) const {
  if (name.empty()) return impl_->pointer;
  const ControlEntry* entry = impl_->Find(name);
  return entry ? entry->pointer : 0;
}

void Form::SetToolTip(const std::string& name, const std::string& text) {
  if (QWidget* w = Control(name)) w->setToolTip(Q(text));
}

std::string Form::ToolTip(const std::string& name) const {
  QWidget* w = Control(name);
  return w ? S(w->toolTip()) : std::string();
}

QRect Form::Geometry(const std::string& name) const {
  QWidget* w = Control(name);
  return w ? w->geometry() : QRect();
}

void Form::Move(const std::string& name, int x, int y, int width, int height) {
  // The position counts from the control's parent, which may be a holder or a tab page and not the
  // client. Negative sizes, as a layout sum in a small window can give, become 0.
  if (QWidget* w = Control(name)) w->setGeometry(x, y, std::max(0, width), std::max(0, height));
}

void Form::Focus(const std::string& name) {
  if (QWidget* w = Control(name)) w->setFocus(Qt::OtherFocusReason);
}

void Form::Click(const std::string& name) {
  QWidget* w = Control(name);
  // A disabled control ignores the call, as it would ignore the mouse.
  if (w == nullptr || !w->isEnabled()) return;
  if (auto* button = qobject_cast<QAbstractButton*>(w)) {
    // click() does what a user's click does, such as ticking a check box, and sends the signals
    // with it. Other controls have no such call, so their Click event is fired directly below.
    button->click();
    return;
  }
  Event e;
  e.kind = EventKind::Click;
  e.control = name;
  Fire(e);
}

bool Form::Checked(const std::string& name) const {
  auto* b = qobject_cast<QAbstractButton*>(Control(name));
  return b && b->isChecked();
}

void Form::SetChecked(const std::string& name, bool checked) {
  // A button that is not checkable ignores this and goes on reading as unchecked.
  if (auto* b = qobject_cast<QAbstractButton*>(Control(name))) b->setChecked(checked);
}

int Form::Value(const std::string& name) const {
  auto* bar = qobject_cast<QProgressBar*>(Control(name));
  return bar ? bar->value() : 0;
}

void Form::SetValue(const std::string& name, int value) {
  if (DeferredToGuiThread(impl_->window, [this, name, value] { SetValue(name, value); })) return;
  if (auto* bar = qobject_cast<QProgressBar*>(Control(name))) bar->setValue(value);
}

void Form::SetFont(const std::string& name, const std::string& face, int pixelSize, bool bold) {
  QWidget* w = Control(name);
  if (w == nullptr) return;
  QFont font = w->font();
  // An empty face and a size of 0 or less keep what the control has. Bold has no such value: it is
  // set or cleared on every call.
  if (!face.empty()) font.setFamily(Q(face));
  if (pixelSize > 0) font.setPixelSize(pixelSize);
  font.setBold(bold);
  w->setFont(font);
}

void Form::BringToFront(const std::string& name) {
  // The order changes only among controls with the same parent.
  if (QWidget* w = Control(name)) w->raise();
}

void Form::SendToBack(const std::string& name) {
  if (QWidget* w = Control(name)) w->lower();
}

// ---- edit box -------------------------------------------------------------------------

bool Form::ReadOnly(const std::string& name) const {
  QWidget* w = impl_->WidgetOf(name, ControlKind::Edit);
  if (auto* line = qobject_cast<QLineEdit*>(w)) return line->isReadOnly();
  if (auto* text = qobject_cast<QPlainTextEdit*>(w)) return text->isReadOnly();
  return false;
}

void Form::SetReadOnly(const std::string& name, bool readOnly) {
  QWidget* w = impl_->WidgetOf(name, ControlKind::Edit);
  // Edit covers the one-line and the many-line widget, which have no common base class with
  // setReadOnly, so both are tried. For another kind the widget is null, both casts fail and
  // nothing happens.
  if (auto* line = qobject_cast<QLineEdit*>(w))
    line->setReadOnly(readOnly);
  else if (auto* text = qobject_cast<QPlainTextEdit*>(w))
    text->setReadOnly(readOnly);
}

EditInput Form::InputMode(const std::string& name) const {
  const ControlEntry* entry = impl_->Find(name);
  return entry && entry->definition.kind == ControlKind::Edit ? entry->input : EditInput::Any;
}

void Form::SetInputMode(const std::string& name, EditInput input) {
  ControlEntry* entry = impl_->Find(name);
  // Input modes are for the one-line box. On a many-line one the call does nothing, and InputMode
  // keeps returning what the entry had.
  if (entry == nullptr || !qobject_cast<QLineEdit*>(impl_->WidgetOf(name, ControlKind::Edit))) return;
  entry->input = input;
  ApplyEditInput(entry->widget, input);
}

namespace {

// Callers count edit positions in GBK bytes, where an ASCII letter takes 1 and a Chinese character
// 2, while Qt counts characters. "a中b" is 3 characters and 4 bytes.
int GbkBytes(const QString& text) { return static_cast<int>(platform::GbkLength(text.toStdString())); }

// The character position that a GBK byte position falls on (rounded down).
int CharsForBytes(const QString& text, int bytes) {
  int used = 0;
  for (int i = 0; i < text.size(); ++i) {
    int next = used + GbkBytes(text.mid(i, 1));
    // A position inside a character falls back to its start. In "a中b" byte 3 gives character 2,
    // but byte 2 lies within 中, because 1 + 2 > 2, and gives character 1. A position past the end
    // gives the text's length.
    if (next > bytes) return i;
    used = next;
  }
  return static_cast<int>(text.size());
}

}  // namespace

void Form::EditSelection(const std::string& name, int* start, int* length) const {
  int s = 0;
  int n = 0;
  QWidget* w = Control(name);
  if (auto* line = qobject_cast<QLineEdit*>(w)) {
    // Without a selection selectionStart() is -1, and left(-1) would return the whole text; the
    // caret's position is used instead, with a length of 0.
    int from = line->hasSelectedText() ? line->selectionStart() : line->cursorPosition();
    s = GbkBytes(line->text().left(from));
    n = GbkBytes(line->selectedText());
  } else if (auto* text = qobject_cast<QPlainTextEdit*>(w)) {
    QTextCursor cursor = text->textCursor();
    QString all = text->toPlainText();
    // The cursor's start is the smaller end whichever way the user dragged, so the length cannot
    // become negative.
    s = GbkBytes(all.left(cursor.selectionStart()));
    n = GbkBytes(all.mid(cursor.selectionStart(), cursor.selectionEnd() - cursor.selectionStart()));
  }
  // Either pointer may be null when the caller wants just one value. Controls that are no edit box
  // give 0 and 0.
  if (start) *start = s;
  if (length) *length = n;
}

void Form::SetEditSelection(const std::string& name, int start, int length) {
  QWidget* w = Control(name);
  if (auto* line = qobject_cast<QLineEdit*>(w)) {
    int from = CharsForBytes(line->text(), std::max(0, start));
    // The end is worked out from start plus length in bytes, not from the rounded start. In "a中b"
    // start 1 and length 2 end at byte 3, giving characters 1 to 2, which selects 中. A length of 0
    // just places the caret.
    int to = CharsForBytes(line->text(), std::max(0, start) + std::max(0, length));
    line->setSelection(from, to - from);
  } else if (auto* text = qobject_cast<QPlainTextEdit*>(w)) {
    QString all = text->toPlainText();
    int from = CharsForBytes(all, std::max(0, start));
    int to = CharsForBytes(all, std::max(0, start) + std::max(0, length));
    QTextCursor cursor = text->textCursor();
    cursor.setPosition(from);
    // Keeping the anchor at `from` is what makes the second move a selection; the caret ends up
    // behind the selected text.
    cursor.setPosition(to, QTextCursor::KeepAnchor);
    text->setTextCursor(cursor);
  }
}

void Form::MoveCaretToEnd(const std::string& name) {
  QWidget* w = Control(name);
  if (auto* line = qobject_cast<QLineEdit*>(w))
    line->end(false);
  else if (auto* text = qobject_cast<QPlainTextEdit*>(w))
    text->moveCursor(QTextCursor::End);
}

// ---- tab box ----------------------------------------------------------------------------

int Form::TabIndex(const std::string& name) const {
  auto* tabs = qobject_cast<QTabWidget*>(Control(name));
  return tabs ? tabs->currentIndex() : -1;
}

void Form::SetTabIndex(const std::string& name, int index) {
  auto* tabs = qobject_cast<QTabWidget*>(Control(name));
  // An index outside the pages leaves the current page as it is.
  if (tabs && index >= 0 && index < tabs->count()) tabs->setCurrentIndex(index);
}

void Form::SetTabEnabled(const std::string& name, int index, bool enabled) {
  if (auto* tabs = qobject_cast<QTabWidget*>(Control(name))) tabs->setTabEnabled(index, enabled);
}

bool Form::TabEnabled(const std::string& name, int index) const {
  auto* tabs = qobject_cast<QTabWidget*>(Control(name));
  return tabs && index >= 0 && index < tabs->count() && tabs->isTabEnabled(index);
}

// ---- lists --------------------------------------------------------------------------------

void Form::ListClear(const std::string& name) {
  QWidget* w = Control(name);
  if (auto* list = qobject_cast<QListWidget*>(w))
    list->clear();
  else if (auto* combo = qobject_cast<QComboBox*>(w))
    combo->clear();
}

int Form::ListAddItem(const std::string& name, const std::string& text) {
  // The item goes to the end, so its index is the new count less one. For a control that is no
  // list the count is 0, the insertion fails and the result is -1.
  return ListInsertItem(name, ListCount(name), text) ? ListCount(name) - 1 : -1;
}

bool Form::ListInsertItem(const std::string& name, int index, const std::string& text) {
  QWidget* w = Control(name);
  int count = ListCount(name);
  // An index equal to the count is allowed and appends.
  if (index < 0 || index > count) return false;
  if (auto* list = qobject_cast<QListWidget*>(w)) {
    // The item is made without a parent, since giving it the list would append it at once.
    // insertItem puts it at the index, and the list owns it from then on.
    auto* item = new QListWidgetItem(Q(text));
    if (impl_->Find(name)->definition.kind == ControlKind::CheckListBox) {
      item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
      // Setting a state, even unchecked, is what makes the box appear; the flag alone only allows
      // the user to tick it.
      item->setCheckState(Qt::Unchecked);
    }
    list->insertItem(index, item);
    return true;
  }
  if (auto* combo = qobject_cast<QComboBox*>(w)) {
    // Qt makes the first item put into an empty combo box the current one and writes it into the
    // edit field, so the typed text is kept and put back.
    QString keep = combo->currentText();
    bool editable = combo->isEditable();
    combo->insertItem(index, Q(text));
    if (editable) combo->setEditText(keep);  // adding an item leaves the typed text alone
    return true;
  }
  return false;
}

bool Form::ListDeleteItem(const std::string& name, int index) {
  QWidget* w = Control(name);
  // ListCount gives 0 for a control that is no list, so this test turns such a control away too,
  // and the code below can take the item for granted.
  if (index < 0 || index >= ListCount(name)) return false;
  if (auto* list = qobject_cast<QListWidget*>(w))
    delete list->takeItem(index);
  else if (auto* combo = qobject_cast<QComboBox*>(w))
    combo->removeItem(index);
  return true;
}

bool Form::ListSetItemText(const std::string& name, int index, const std::string& text) {
  QWidget* w = Control(name);
  if (index < 0 || index >= ListCount(name)) return false;
  if (auto* list = qobject_cast<QListWidget*>(w))
    list->item(index)->setText(Q(text));
  else if (auto* combo = qobject_cast<QComboBox*>(w))
    combo->setItemText(index, Q(text));
  return true;
}

std::string Form::ListItemText(const std::string& name, int index) const {
  QWidget* w = Control(name);
  if (index < 0 || index >= ListCount(name)) return {};
  if (auto* list = qobject_cast<QListWidget*>(w)) return S(list->item(index)->text());
  if (auto* combo = qobject_cast<QComboBox*>(w)) return S(combo->itemText(index));
  return {};
}

int Form::ListCount(const std::string& name) const {
  QWidget* w = Control(name);
  if (auto* list = qobject_cast<QListWidget*>(w)) return list->count();
  if (auto* combo = qobject_cast<QComboBox*>(w)) return combo->count();
  return 0;
}

int Form::ListIndex(const std::string& name) const {
  QWidget* w = Control(name);
  if (auto* list = qobject_cast<QListWidget*>(w)) {
    // A list box gets a current row when it takes the focus, without the user
    // choosing it; only a selected row counts as chosen.
    const QListWidgetItem* item = list->currentItem();
    return item != nullptr && item->isSelected() ? list->currentRow() : -1;
  }
  if (auto* combo = qobject_cast<QComboBox*>(w)) return combo->currentIndex();
  return -1;
}

void Form::SetListIndex(const std::string& name, int index) {
  QWidget* w = Control(name);
  // -1 is allowed and clears the choice. An index past the end leaves the present choice
  // untouched.
  if (index < -1 || index >= ListCount(name)) return;
  if (auto* list = qobject_cast<QListWidget*>(w))
    list->setCurrentRow(index);
  else if (auto* combo = qobject_cast<QComboBox*>(w))
    combo->setCurrentIndex(index);
}

bool Form::ListItemChecked(const std::string& name, int index) const {
  auto* list = qobject_cast<QListWidget*>(Control(name));
  if (list == nullptr || index < 0 || index >= list->count()) return false;
  return list->item(index)->checkState() == Qt::Checked;
}

void Form::SetListItemChecked(const std::string& name, int index, bool checked) {
  auto* list = qobject_cast<QListWidget*>(Control(name));
  if (list == nullptr || index < 0 || index >= list->count()) return;
  list->item(index)->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
}

// ---- tree --------------------------------------------------------------------------------

namespace {
QTreeWidget* TreeOf(const Form* form, const std::string& name) {
  return qobject_cast<QTreeWidget*>(form->Control(name));
}

void SetItemImage(const ControlEntry* entry, QTreeWidgetItem* item) {
  // The icon follows from the number stored in the item, so kImageRole must be set before this
  // call. A number outside the pictures, such as -1, clears the icon.
  int image = item->data(0, kImageRole).toInt();
  if (entry && image >= 0 && image < static_cast<int>(entry->images.size()))
    item->setIcon(0, entry->images[static_cast<std::size_t>(image)]);
  else
    item->setIcon(0, QIcon());
}
}  // namespace

int Form::TreeAddItem(const std::string& name, int parent, const std::string& text, int image, int selectedImage) {
  QTreeWidget* tree = TreeOf(this, name);
  if (tree == nullptr) return -1;
  QTreeWidgetItem* item = nullptr;
  if (parent < 0) {
    item = new QTreeWidgetItem(tree);
  } else {
    QTreeWidgetItem* p = TreeItemAt(tree, parent);
    // A parent number that fits no item adds nothing; a negative one asks for a top-level item.
    if (p == nullptr) return -1;
    item = new QTreeWidgetItem(p);
  }
  item->setText(0, Q(text));
  item->setData(0, kImageRole, image);
  item->setData(0, kSelectedImageRole, selectedImage);
  SetItemImage(impl_->Find(name), item);
  // The number is counted after the insertion. An item added under an earlier parent moves later
  // items up by one, so numbers the caller holds for them are out of date.
  return TreeIndexOf(tree, item);
}

bool Form::TreeDeleteItem(const std::string& name, int index) {
  QTreeWidgetItem* item = TreeItemAt(TreeOf(this, name), index);
  if (item == nullptr) return false;
  // Deleting the item takes it out of the tree together with everything below it. With two
  // descendants, the items that followed come down by 3.
  delete item;
  return true;
}

void Form::TreeClear(const std::string& name) {
  if (QTreeWidget* tree = TreeOf(this, name)) tree->clear();
}

int Form::TreeItemCount(const std::string& name) const {
  QTreeWidget* tree = TreeOf(this, name);
  if (tree == nullptr) return 0;
  int n = 0;
  for (QTreeWidgetItemIterator it(tree); *it; ++it) ++n;
  return n;
}

std::string Form::TreeItemText(const std::string& name, int index) const {
  QTreeWidgetItem* item = TreeItemAt(TreeOf(this, name), index);
  return item ? S(item->text(0)) : std::string();
}

bool Form::TreeSetItemText(const std::string& name, int index, const std::string& text) {
  QTreeWidgetItem* item = TreeItemAt(TreeOf(this, name), index);
  if (item == nullptr) return false;
  item->setText(0, Q(text));
  return true;
}

int Form::TreeItemLevel(const std::string& name, int index) const {
  QTreeWidgetItem* item = TreeItemAt(TreeOf(this, name), index);
  if (item == nullptr) return 0;
  // Levels count from 1: a top-level item is 1 and its child 2. An index without an item gives 0,
  // so the two cannot be confused.
  int level = 1;
  for (QTreeWidgetItem* p = item->parent(); p; p = p->parent()) ++level;
  return level;
}

int Form::TreeParentItem(const std::string& name, int index) const {
  QTreeWidget* tree = TreeOf(this, name);
  QTreeWidgetItem* item = TreeItemAt(tree, index);
  return item ? TreeIndexOf(tree, item->parent()) : -1;
}

bool Form::TreeHasChildren(const std::string& name, int index) const {
  QTreeWidgetItem* item = TreeItemAt(TreeOf(this, name), index);
  return item && item->childCount() > 0;
}

int Form::TreeItemValue(const std::string& name, int index) const {
  QTreeWidgetItem* item = TreeItemAt(TreeOf(this, name), index);
  // An item whose value was not set reads as 0, the same as an index without an item.
  return item ? item->data(0, kValueRole).toInt() : 0;
}

bool Form::TreeSetItemValue(const std::string& name, int index, int value) {
  QTreeWidgetItem* item = TreeItemAt(TreeOf(this, name), index);
  if (item == nullptr) return false;
  item->setData(0, kValueRole, value);
  return true;
}

namespace {

void PutInt32(std::string& out, std::int32_t v) {
  auto u = static_cast<std::uint32_t>(v);
  // The lowest byte goes first, whatever the machine's own order: 300 is written as 2C 01 00 00
  // and -1 as four FF bytes.
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((u >> (8 * i)) & 0xFF));
}

std::int32_t GetInt32(const std::string& in, std::size_t at) {
  std::uint32_t u = 0;
  // The step through unsigned char is needed where char is signed: a byte FF would otherwise widen
  // to -1 and fill the higher bytes. The caller must make sure that four bytes are there from `at`
  // on.
  for (int i = 0; i < 4; ++i) u |= static_cast<std::uint32_t>(static_cast<unsigned char>(in[at + i])) << (8 * i);
  return static_cast<std::int32_t>(u);
}

}  // namespace

bool Form::TreeSetItemsImage(const std::string& name, const std::string& image) {
  QTreeWidget* tree = TreeOf(this, name);
  if (tree == nullptr) return false;
  // The old items go before anything is read, so an empty image leaves an empty tree.
  tree->clear();
  const ControlEntry* entry = impl_->Find(name);
  std::vector<QTreeWidgetItem*> lastAtLevel;  // the latest item of each depth
  std::size_t at = 0;
  while (at < image.size()) {
    std::size_t zero = image.find('\0', at);
    // An entry is the GBK text, a zero byte and five 4-byte numbers. For "ab" at the start, the
    // zero is at 2, the numbers fill 3 to 22, and the next entry starts at 23. Reading stops at an
    // entry cut short, and the items before it stay.
    if (zero == std::string::npos || zero + 1 + 20 > image.size()) break;  // incomplete entry
    std::string text = platform::FromGbk(std::string_view(image).substr(at, zero - at));
    std::size_t numbers = zero + 1;
    // The numbers are image, selected image, value, one that is not read here, and level. A level
    // below 1 counts as 1; otherwise level - 1 would turn into a huge unsigned depth.
    int level = std::max(1, GetInt32(image, numbers + 16));
    // An item hangs under the latest item one level up (or the deepest there is).
    std::size_t depth = std::min<std::size_t>(static_cast<std::size_t>(level - 1), lastAtLevel.size());
    // Levels 1, 2, 3, 2 for a, b, c, d put b under a, c under b, and d under a again. A jump from
    // 1 straight to 5 gives depth 1, since the list holds one item, so the item becomes a child of
    // the latest one.
    QTreeWidgetItem* item = depth == 0 ? new QTreeWidgetItem(tree) : new QTreeWidgetItem(lastAtLevel[depth - 1]);
    item->setText(0, Q(text));
    item->setData(0, kImageRole, GetInt32(image, numbers));
    item->setData(0, kSelectedImageRole, GetInt32(image, numbers + 4));
    item->setData(0, kValueRole, GetInt32(image, numbers + 8));
    SetItemImage(entry, item);
    // Deeper items belong to a branch that is now finished; cutting them off keeps later entries
    // from hanging under them.
    lastAtLevel.resize(depth);
    lastAtLevel.push_back(item);
    at = numbers + 20;
  }
  return true;
}

std::string Form::TreeItemsImage(const std::string& name) const {
  QTreeWidget* tree = TreeOf(this, name);
  std::string out;
  if (tree == nullptr) return out;
  int count = TreeItemCount(name);
  int i = 0;
  // Writes the entries that TreeSetItemsImage reads, in tree order, so each parent comes before
  // its children and the level is enough to rebuild the tree.
  for (QTreeWidgetItemIterator it(tree); *it; ++it, ++i) {
    QTreeWidgetItem* item = *it;
    out += platform::ToGbk(S(item->text(0)));
    out.push_back('\0');
    PutInt32(out, item->data(0, kImageRole).toInt());
    PutInt32(out, item->data(0, kSelectedImageRole).toInt());
    PutInt32(out, item->data(0, kValueRole).toInt());
    // The fourth number depends on the position alone: three items get 3, 2 and 0, and a single
    // item gets 3 because the first test wins.
    PutInt32(out, i == 0 ? 3 : i == count - 1 ? 0 : 2);
    // `i` runs in step with the iterator, so it is the item's number as TreeItemLevel counts it.
    PutInt32(out, TreeItemLevel(name, i));
  }
  return out;
}

bool Form::TreeEditItem(const std::string& name, int index) {
  QTreeWidget* tree = TreeOf(this, name);
  QTreeWidgetItem* item = TreeItemAt(tree, index);
  if (item == nullptr) return false;
  // Qt opens no editor on an item without this flag. The flag stays on the item afterwards.
  item->setFlags(item->flags() | Qt::ItemIsEditable);
  tree->setCurrentItem(item);
  tree->editItem(item, 0);
  return true;
}

int Form::TreeItemImage(const std::string& name, int index) const {
  QTreeWidgetItem* item = TreeItemAt(TreeOf(this, name), index);
  return item ? item->data(0, kImageRole).toInt() : -1;
}

int Form::TreeItemSelectedImage(const std::string& name, int index) const {
  QTreeWidgetItem* item = TreeItemAt(TreeOf(this, name), index);
  return item ? item->data(0, kSelectedImageRole).toInt() : -1;
}

bool Form::TreeExpandItem(const std::string& name, int index, bool expand) {
  QTreeWidgetItem* item = TreeItemAt(TreeOf(this, name), index);
  if (item == nullptr) return false;
  item->setExpanded(expand);
  return true;
}

bool Form::TreeItemExpanded(const std::string& name, int index) const {
  QTreeWidgetItem* item = TreeItemAt(TreeOf(this, name), index);
  return item && item->isExpanded();
}

bool Form::TreeEnsureVisible(const std::string& name, int index) {
  QTreeWidget* tree = TreeOf(this, name);
  QTreeWidgetItem* item = TreeItemAt(tree, index);
  if (item == nullptr) return false;
  // An item inside a collapsed branch has no place to scroll to, so all its ancestors are opened
  // first.
  for (QTreeWidgetItem* p = item->parent(); p; p = p->parent()) p->setExpanded(true);
  tree->scrollToItem(item);
  return true;
}

int Form::TreeCurrentItem(const std::string& name) const {
  QTreeWidget* tree = TreeOf(this, name);
  return tree ? TreeIndexOf(tree, tree->currentItem()) : -1;
}

void Form::TreeSetCurrentItem(const std::string& name, int index) {
  QTreeWidget* tree = TreeOf(this, name);
  if (tree == nullptr) return;
  // A negative index clears the current item, and so does one past the end, because TreeItemAt
  // then returns null.
  tree->setCurrentItem(index < 0 ? nullptr : TreeItemAt(tree, index));
}

void Form::TreeSetImages(const std::string& name, const std::vector<QImage>& images) {
  ControlEntry* entry = impl_->Find(name);
  QTreeWidget* tree = TreeOf(this, name);
  if (entry == nullptr || tree == nullptr) return;
  entry->images.clear();
  for (const QImage& image : images) entry->images.push_back(QIcon(QPixmap::fromImage(image)));
  // Items keep their image numbers, so each icon is worked out again from the new list. Numbers
  // that no longer fit lose their icon.
  for (QTreeWidgetItemIterator it(tree); *it; ++it) SetItemImage(entry, *it);
}

// ---- status bar, date box, timer, picture ----------------------------------------------------

void Form::StatusBarSetPart(const std::string& name, int part, const std::string& text) {
  if (DeferredToGuiThread(impl_->window, [this, name, part, text] { StatusBarSetPart(name, part, text); })) return;
  QWidget* bar = impl_->WidgetOf(name, ControlKind::StatusBar);
  if (bar == nullptr) return;
  // The parts are labels found by object name, "part0" for the first, and must be built under
  // those names. A part that does not exist is passed over.
  if (auto* label = bar->findChild<QLabel*>(QStringLiteral("part%1").arg(part))) label->setText(Q(text));
}

std::string Form::StatusBarPart(const std::string& name, int part) const {
  QWidget* bar = impl_->WidgetOf(name, ControlKind::StatusBar);
  if (bar == nullptr) return {};
  auto* label = bar->findChild<QLabel*>(QStringLiteral("part%1").arg(part));
  return label ? S(label->text()) : std::string();
}

platform::DateTime Form::DateValue(const std::string& name) const {
  if (impl_->WidgetOf(name, ControlKind::DateBox) == nullptr) return {};
  // The date is read from the text in the box, so what the user has typed counts. A control of
  // another kind gives a default DateTime.
  return platform::ReadTypedDate(Text(name));
}

void Form::SetDateValue(const std::string& name, const platform::DateTime& value) {
  auto* date = static_cast<DateBox*>(impl_->WidgetOf(name, ControlKind::DateBox));
  const QDate d(value.year, value.month, value.day);
  // QDate also turns down days that a month does not have, such as 31 February. An invalid value
  // leaves the box with the date it shows.
  if (date && value.IsValid() && d.isValid()) date->setDate(d);
}

int Form::TimerInterval(const std::string& name) const {
  const ControlEntry* entry = impl_->Find(name);
  return entry && entry->timer ? entry->interval : 0;
}

void Form::SetTimerInterval(const std::string& name, int ms) {
  ControlEntry* entry = impl_->Find(name);
  if (entry == nullptr || !entry->timer) return;
  // A negative interval becomes 0, which stops the timer in UpdateTimer.
  entry->interval = std::max(0, ms);
  UpdateTimer(this, *entry);
}

void UpdateTimer(Form* form, ControlEntry& entry) {
  // The one place where timers start and stop, called after each change of interval or enabled
  // state. Starting a timer that already runs begins its interval afresh, so enabling it again
  // puts off the next tick.
  if (!entry.timer) return;
  // 0 stops the timer (a running QTimer with interval 0 would fire continuously).
  if (entry.interval > 0 && entry.timerEnabled && form->impl()->open)
    entry.timer->start(entry.interval);
  else
    entry.timer->stop();
}

void StartTimers(Form* form) {
  // UpdateTimer starts nothing while the form is not open, so `open` must be set before this call.
  // Entries without a timer are passed over there.
  for (auto& [name, entry] : form->impl()->controls) UpdateTimer(form, entry);
}

std::int64_t Form::ColourValue(const std::string& name) const {
  const ControlEntry* entry = impl_->Find(name);
  // -1 cannot be a picked colour, since SetColourValue accepts just 0 to 0xFFFFFF.
  return entry && entry->definition.kind == ControlKind::ColourPicker ? entry->colour : -1;
}

void Form::SetColourValue(const std::string& name, std::int64_t colour) {
  ControlEntry* entry = impl_->Find(name);
  if (entry == nullptr || entry->definition.kind != ControlKind::ColourPicker || colour < 0 || colour > 0xFFFFFF)
    return;
  // The number is kept in the entry, where ColourValue reads it; the swatch is only its picture,
  // so both are updated together.
  entry->colour = colour;
  PaintColourSwatch(entry->widget, colour);
}

bool Form::SetPicture(const std::string& name, const QImage& image) {
  // The kind is checked as well as the type, because plain labels are QLabel widgets too and would
  // otherwise have their text replaced by the picture.
  auto* picture = qobject_cast<QLabel*>(impl_->WidgetOf(name, ControlKind::PictureBox));
  if (picture == nullptr) return false;
  picture->setPixmap(QPixmap::fromImage(image));
  return true;
}

}  // namespace platform::forms
