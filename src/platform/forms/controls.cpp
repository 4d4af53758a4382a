// The widgets behind each control kind, and their events.
#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPoint>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QScrollBar>
#include <QStatusBar>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QWheelEvent>
#include <memory>

#include "platform/colour/colour.h"
#include "platform/forms/date_box.h"
#include "platform/forms/dialogs.h"
#include "platform/forms/form_impl.h"
#include "platform/forms/qt_text.h"
#include "platform/grid/grid_control.h"
#include "platform/report/report_viewer.h"

namespace platform::forms {
namespace {

constexpr const char* kControlProperty = "tavrinControl";
// What a watched widget reports. A control that scrolls takes the mouse on a
// surface of its own (the viewport, the viewer's sheets): that surface reports
// the mouse and the wheel, the control itself the keys and the focus, so no
// event is reported twice as it travels from the surface to the control.
constexpr const char* kRoleProperty = "tavrinEvents";
// Stored in kRoleProperty as an int and cast back in eventFilter. MouseOnly and AllButMouse divide
// the events along IsMouseEvent, so a surface and its control never report the same kind.
enum class Watched { Everything, MouseOnly, AllButMouse };

bool IsMouseEvent(QEvent::Type type) {
  return type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease ||
         type == QEvent::MouseButtonDblClick || type == QEvent::Wheel;
}

// A property that is present but neither "1" nor "true" is false, even where the fallback is true:
// "enabled" set to "yes" disables a control.
bool Flag(const ControlDefinition& definition, const char* key, bool fallback = false) {
  auto it = definition.properties.find(key);
  if (it == definition.properties.end()) return fallback;
  return it->second == "1" || it->second == "true";
}

std::string Prop(const ControlDefinition& definition, const char* key, const std::string& fallback = "") {
  auto it = definition.properties.find(key);
  return it == definition.properties.end() ? fallback : it->second;
}

// A number property; the fallback when it is missing or not a number.
int Int(const ControlDefinition& definition, const char* key, int fallback) {
  bool ok = false;
  int value = Q(Prop(definition, key)).trimmed().toInt(&ok);
  return ok ? value : fallback;
}

QStringList Items(const ControlDefinition& definition) {
  std::string items = Prop(definition, "items");
  // Splitting an empty text would give one empty string, and so a list with one blank row. Blank
  // lines inside a longer text are kept as items.
  if (items.empty()) return {};
  return Q(items).split('\n');
}

// A combo box that reports when its list is about to open.
class DropDownCombo : public QComboBox {
 public:
  DropDownCombo(Form* form, std::string name, QWidget* parent)
      : QComboBox(parent), form_(form), name_(std::move(name)) {}
  // The event is fired before the base class opens the list, so a handler that fills the combo box
  // now has its items shown in this very opening.
  void showPopup() override {
    Event e;
    e.kind = EventKind::DropDown;
    e.control = name_;
    form_->Fire(e);
    QComboBox::showPopup();
  }

 private:
  Form* form_;
  std::string name_;
};

// Keys, characters, wheel notches, clicks and focus of every control widget.
class ControlEvents : public QObject {
 public:
  explicit ControlEvents(Form* form) : QObject(form->Window()), form_(form) {}

  // Turns one Qt event of a watched widget into the form's own events. Returning true keeps the
  // event from the widget, false lets the widget treat it as usual. Handlers can take keys,
  // characters and the wheel; mouse buttons and focus are reported and then passed on whatever the
  // handler says.
  bool eventFilter(QObject* watched, QEvent* event) override {
    QVariant tag = watched->property(kControlProperty);
    if (!tag.isValid()) return false;
    const auto role = static_cast<Watched>(watched->property(kRoleProperty).toInt());
    if (role == Watched::MouseOnly && !IsMouseEvent(event->type())) return false;
    if (role == Watched::AllButMouse && IsMouseEvent(event->type())) return false;
    std::string name = tag.toString().toStdString();
    ControlEntry* entry = form_->impl()->Find(name);
    Event e;
    e.control = name;
    switch (event->type()) {
      case QEvent::KeyPress: {
        auto* ke = static_cast<QKeyEvent*>(event);
        e.kind = EventKind::KeyDown;
        e.key = platform::win::VirtualKeyFromQtKey(ke->key());
        e.modifiers = static_cast<int>(ke->modifiers());
        if (e.key != 0) form_->Fire(e);
        if (e.handled) return true;
        QString text = ke->text();
        // Return, Tab and Backspace carry control characters as their text; these are not
        // printable and so give no Char, only the KeyDown above.
        if (!text.isEmpty() && text[0].isPrint()) {
          Event c;
          c.kind = EventKind::Char;
          c.control = name;
          c.text = text.toStdString();
          form_->Fire(c);
          if (c.handled) return true;
        }
        return false;
      }
      case QEvent::Wheel: {
        if (!form_->impl()->handlers.count({name, EventKind::Wheel})) return false;
        // Qt counts 120 for one notch of a usual wheel, and touchpads send less at a time, so the
        // rest is kept from event to event. With 90 kept, a turn of 60 makes 150: one Wheel event
        // with delta 1 is fired and 30 stay. A turn of -250 from zero fires two events with delta
        // -1 and leaves -10. Controls keep separate remainders, so parts of a notch do not mix.
        int& remainder = entry ? entry->wheelRemainder : form_->impl()->wheelRemainder;
        auto* we = static_cast<QWheelEvent*>(event);
        remainder += we->angleDelta().y();
        // Counts only for a scrolling surface; any other widget swallows the event even when no
        // full notch came together, so that it does not travel on to its parent.
        bool handled = false;
        while (std::abs(remainder) >= 120) {
          int step = remainder > 0 ? 1 : -1;
          remainder -= step * 120;
          Event w;
          w.kind = EventKind::Wheel;
          w.control = name;
          w.delta = step;
          form_->Fire(w);
          handled = handled || w.handled;
        }
        // A control that scrolls keeps its wheel unless the handler took it.
        return role == Watched::MouseOnly ? handled : true;
      }
      // Qt sends a double click as press, release, double click, release, with no second press. A
      // label therefore reports MouseDown, MouseUp, Click, DoubleClick, MouseUp, Click in that
      // order, and the second MouseUp has no MouseDown before it.
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonRelease:
      case QEvent::MouseButtonDblClick: {
        auto* me = static_cast<QMouseEvent*>(event);
        PlaceMouse(e, entry, watched, me->position().toPoint());
        e.button = me->button() == Qt::RightButton ? 2 : 1;
        if (event->type() == QEvent::MouseButtonPress) {
          e.kind = EventKind::MouseDown;
          form_->Fire(e);
        } else if (event->type() == QEvent::MouseButtonRelease) {
          e.kind = EventKind::MouseUp;
          form_->Fire(e);
          // Labels, pictures and the form have no click signal of their own.
          if ((!entry || entry->definition.kind == ControlKind::Label ||
               entry->definition.kind == ControlKind::PictureBox) &&
              me->button() == Qt::LeftButton) {
            Event click;
            click.kind = EventKind::Click;
            click.control = name;
            form_->Fire(click);
          }
        } else if (!ReportsItems(entry)) {
          e.kind = EventKind::DoubleClick;
          form_->Fire(e);
        }
        return false;
      }
      case QEvent::FocusIn:
        // Back from the control's own in-place editor: the control never lost the focus.
        if (entry && entry->focusInside) {
          entry->focusInside = false;
          return false;
        }
        e.kind = EventKind::FocusIn;
        form_->Fire(e);
        return false;
      // Qt has already made the new widget the focus widget when it sends FocusOut, which is how a
      // move into the control's own child is told from leaving. The flag set here silences the
      // FocusIn on the way back as well. No focus widget at all counts as leaving.
      case QEvent::FocusOut:
        if (auto* control = qobject_cast<QWidget*>(watched);
            entry && control && QApplication::focusWidget() && control->isAncestorOf(QApplication::focusWidget())) {
          entry->focusInside = true;  // into the control's own editor
          return false;
        }
        e.kind = EventKind::FocusOut;
        form_->Fire(e);
        return false;
      default: return false;
    }
  }

  // Name and role are stored on the widget itself, so that one filter object can serve the whole
  // form and an inner surface can report under its control's name.
  void Watch(QWidget* widget, const std::string& name, Watched role = Watched::Everything) {
    widget->setProperty(kControlProperty, Q(name));
    widget->setProperty(kRoleProperty, static_cast<int>(role));
    widget->installEventFilter(this);
  }

 private:
  // Lists, trees and viewers report double clicks on their items through their own signal.
  static bool ReportsItems(const ControlEntry* entry) {
    if (entry == nullptr) return false;
    switch (entry->definition.kind) {
      case ControlKind::ListBox:
      case ControlKind::CheckListBox:
      case ControlKind::TreeView:
      case ControlKind::ReportViewer: return true;
      default: return false;
    }
  }

  // The point in the control's client area (inside its frame, where the
  // mouse surface is), and the grid cell under it.
  static void PlaceMouse(Event& e, const ControlEntry* entry, QObject* watched, QPoint point) {
    e.x = point.x();
    e.y = point.y();
    auto* grid = entry ? qobject_cast<platform::grid::GridControl*>(entry->widget.data()) : nullptr;
    // The point is relative to the watched widget, so it can name a cell only when that is the
    // grid's viewport; otherwise row and column keep their initial values.
    if (grid && watched == grid->viewport()) {
      const auto [row, column] = grid->cellAt(point);
      e.row = row;
      e.column = column;
    }
  }

  Form* form_;
};

ControlEvents* EventsOf(Form* form) {
  Form::Impl* impl = form->impl();
  if (impl->controlEvents == nullptr) impl->controlEvents = new ControlEvents(form);
  return static_cast<ControlEvents*>(impl->controlEvents);
}

void FireSimple(Form* form, const std::string& name, EventKind kind, int index = -1, const std::string& text = "") {
  Event e;
  e.kind = kind;
  e.control = name;
  e.index = index;
  e.text = text;
  form->Fire(e);
}

// A drawn rectangle or rule; the mouse passes through it to what lies below.
class ShapeWidget : public QWidget {
 public:
  ShapeWidget(bool line, std::int64_t colour, std::int64_t fill, QWidget* parent)
      : QWidget(parent), line_(line), colour_(colour), fill_(fill) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    QColor pen = platform::BgrToQColor(colour_);
    p.setPen(pen.isValid() ? pen : palette().color(QPalette::Mid));
    if (line_) {
      // The longer side sets the direction: 100 x 20 is drawn across at y = 10 from x = 0 to 99,
      // and a square counts as horizontal.
      if (width() >= height())
        p.drawLine(0, height() / 2, width() - 1, height() / 2);
      else
        p.drawLine(width() / 2, 0, width() / 2, height() - 1);
      return;
    }
    if (QColor fill = platform::BgrToQColor(fill_); fill.isValid()) p.fillRect(rect(), fill);
    // A one-pixel outline reaches one pixel beyond the rectangle given to drawRect on the right
    // and below, so the rectangle is shrunk to keep those edges inside the widget.
    p.drawRect(rect().adjusted(0, 0, -1, -1));
  }

 private:
  bool line_;
  std::int64_t colour_;
  std::int64_t fill_;
};

// Up and down arrows at the right end of an edit box, stepping its number by
// one within a range. Typed text is not held to the range.
class SpinArrows : public QObject {
 public:
  // The edit box is the parent and owns this object, so the caller keeps no pointer. The limits
  // may come in either order: 99 and 1 become 1 to 99. Step needs that, because std::clamp is
  // undefined when the lower limit is above the upper one.
  SpinArrows(QLineEdit* edit, int minimum, int maximum)
      : QObject(edit), edit_(edit), minimum_(std::min(minimum, maximum)), maximum_(std::max(minimum, maximum)) {
    up_ = MakeArrow(Qt::UpArrow, +1);
    down_ = MakeArrow(Qt::DownArrow, -1);
    edit->setTextMargins(0, 0, kWidth, 0);
    edit->installEventFilter(this);
    Place();
  }

  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Resize) Place();
    return false;
  }

 private:
  static constexpr int kWidth = 16;

  QToolButton* MakeArrow(Qt::ArrowType arrow, int step) {
    auto* button = new QToolButton(edit_);
    button->setObjectName(step > 0 ? "spinUp" : "spinDown");
    button->setArrowType(arrow);
    button->setAutoRepeat(true);
    // A click on an arrow leaves the focus where it is, so the edit box reports no FocusOut.
    button->setFocusPolicy(Qt::NoFocus);
    button->setCursor(Qt::ArrowCursor);
    QObject::connect(button, &QToolButton::clicked, this, [this, step] { Step(step); });
    return button;
  }

  // Rounds the number down and adds the step: from 2.7, up gives 3 and down gives 1. The result is
  // held to the range, so with 0 to 100 a typed 250 goes to 100 with either arrow. Empty or
  // unreadable text becomes the minimum. The new text fires textChanged, and so a Change event,
  // like typing.
  void Step(int step) {
    if (edit_->isReadOnly() || !edit_->isEnabled()) return;
    bool ok = false;
    const double value = edit_->text().trimmed().toDouble(&ok);
    long long next = ok ? static_cast<long long>(std::floor(value)) + step : minimum_;
    next = std::clamp<long long>(next, minimum_, maximum_);
    edit_->setText(QString::number(next));
  }

  // In a box of 80 x 23, h is 11: both arrows start at x = 63, the upper fills y 1 to 10 and the
  // lower y 11 to 21, leaving a one-pixel border at the outer edges. The lower one takes the odd
  // pixel.
  void Place() {
    const int h = edit_->height() / 2;
    up_->setGeometry(edit_->width() - kWidth - 1, 1, kWidth, h - 1);
    down_->setGeometry(edit_->width() - kWidth - 1, h, kWidth, edit_->height() - h - 1);
  }

  QLineEdit* edit_;
  int minimum_;
  int maximum_;
  QToolButton* up_ = nullptr;
  QToolButton* down_ = nullptr;
};

// Base 0 reads the number in C notation: "255" and "0xFF" are the same, and a leading zero means
// octal, so "010" is 8. A number outside 0 to 0xFFFFFF counts as not given, which leaves -1 free
// as a fallback that no property can produce.
std::int64_t ColourProperty(const ControlDefinition& definition, const char* key, std::int64_t fallback) {
  bool ok = false;
  const qlonglong value = Q(Prop(definition, key)).trimmed().toLongLong(&ok, 0);
  return ok && value >= 0 && value <= 0xFFFFFF ? value : fallback;
}

void FireCell(Form* form, const std::string& name, EventKind kind, int index, int row, int column) {
  Event e;
  e.kind = kind;
  e.control = name;
  e.index = index;
  e.row = row;
  e.column = column;
  form->Fire(e);
}

void ApplyCommon(QWidget* w, const ControlDefinition& definition) {
  std::string face = Prop(definition, "font");
  std::string size = Prop(definition, "fontsize");
  // With none of the three given the widget keeps the font it has. Once one is given, the weight
  // is set either way, so a face without "bold" turns out plain.
  if (!face.empty() || !size.empty() || Flag(definition, "bold")) {
    QFont font = w->font();
    if (!face.empty()) font.setFamily(Q(face));
    // The size is in pixels, and Qt accepts only sizes above zero: "0" becomes 1, a text that is
    // no number 12.
    if (!size.empty()) font.setPixelSize(std::max(1, Int(definition, "fontsize", 12)));
    font.setBold(Flag(definition, "bold"));
    w->setFont(font);
  }
  if (!Prop(definition, "tooltip").empty()) w->setToolTip(Q(Prop(definition, "tooltip")));
  w->setEnabled(Flag(definition, "enabled", true));
  w->setGeometry(definition.x, definition.y, definition.width, definition.height);
  // Needed for visible controls too: a child added to a parent that is already on the screen stays
  // hidden until it is shown.
  w->setVisible(Flag(definition, "visible", true));
}

}  // namespace

// Setting a validator does not delete the one before, so the old one is fetched first and deleted
// after the edit box has let go of it. New ones have the edit box as parent and go with it. A
// widget that is no QLineEdit, such as a multi-line box, is left as it is.
void ApplyEditInput(QWidget* widget, EditInput input) {
  auto* edit = qobject_cast<QLineEdit*>(widget);
  if (edit == nullptr) return;
  const QValidator* old = edit->validator();
  switch (input) {
    case EditInput::Any: edit->setValidator(nullptr); break;
    case EditInput::Digits:
      edit->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]*"), edit));
      break;
    case EditInput::DigitsAndPoint:
      edit->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]*\\.?[0-9]*"), edit));
      break;
  }
  delete old;
}

// The swatch is sized from the button, so the button must have its geometry before this is called:
// 30 x 24 gives a swatch of 20 x 14, and no side goes below 8.
void PaintColourSwatch(QWidget* picker, std::int64_t colour) {
  auto* button = qobject_cast<QToolButton*>(picker);
  if (button == nullptr) return;
  QPixmap swatch(std::max(8, button->width() - 10), std::max(8, button->height() - 10));
  swatch.fill(platform::BgrToQColor(colour));
  QPainter p(&swatch);
  p.setPen(Qt::darkGray);
  p.drawRect(swatch.rect().adjusted(0, 0, -1, -1));
  // The painter has to be finished before the pixmap is copied into the icon.
  p.end();
  button->setIconSize(swatch.size());
  button->setIcon(QIcon(swatch));
}

void WatchFormWindow(Form* form) {
  // Mouse events on the empty client area go on to the window (a plain widget
  // ignores them), so the window alone reports them, once.
  EventsOf(form)->Watch(form->Window(), "");
}

// Makes the widget for one entry, puts in its starting values and only then connects its signals,
// so that filling a control does not report a change of its own. What the widgets share comes
// after the switch. The lambdas hold the form pointer and a copy of the name, not the entry, and
// the connections have no context object, so the form has to outlive its widgets.
void BuildControl(Form* form, ControlEntry& entry, QWidget* parent) {
  const ControlDefinition& definition = entry.definition;
  const std::string name = definition.name;
  QWidget* widget = nullptr;
  bool mouseElsewhere = false;  // the mouse is reported by a surface inside the control
  bool watchSelf = true;
  switch (definition.kind) {
    case ControlKind::Label: {
      auto* label = new QLabel(Q(Prop(definition, "text")), parent);
      std::string align = Prop(definition, "align", "left");
      Qt::Alignment h = align == "center" ? Qt::AlignHCenter : align == "right" ? Qt::AlignRight : Qt::AlignLeft;
      label->setAlignment(h | Qt::AlignVCenter);
      label->setWordWrap(Flag(definition, "wrap"));
      widget = label;
      break;
    }
    case ControlKind::Button: {
      auto* button = new QPushButton(Q(Prop(definition, "text")), parent);
      // A button with the keyboard takes Return as it takes Space (a form is no dialog: no
      // other button becomes the default by this).
      button->setAutoDefault(true);
      button->setDefault(Flag(definition, "default"));
      QObject::connect(button, &QPushButton::clicked, [form, name] { FireSimple(form, name, EventKind::Click); });
      widget = button;
      break;
    }
    case ControlKind::CheckBox: {
      auto* box = new QCheckBox(Q(Prop(definition, "text")), parent);
      box->setChecked(Flag(definition, "checked"));
      // A click by the user gives Change first and then Click; setChecked from the program gives
      // Change alone, since toggled follows the state and clicked follows the use.
      QObject::connect(box, &QCheckBox::clicked, [form, name] { FireSimple(form, name, EventKind::Click); });
      QObject::connect(box, &QCheckBox::toggled,
                       [form, name](bool on) { FireSimple(form, name, EventKind::Change, on ? 1 : 0); });
      widget = box;
      break;
    }
    case ControlKind::RadioButton: {
      auto* radio = new QRadioButton(Q(Prop(definition, "text")), parent);
      radio->setChecked(Flag(definition, "checked"));
      std::string group = Prop(definition, "group");
      // Buttons that name a group exclude each other across the form, even under different
      // parents; without one, Qt does this among the buttons of one parent. The first button of a
      // group creates it. A pick gives a Change with 0 for the button that goes off and with 1 for
      // the chosen one.
      if (!group.empty()) {
        QButtonGroup*& g = form->impl()->radioGroups[group];
        if (g == nullptr) g = new QButtonGroup(form->Window());
        g->addButton(radio);
      }
      QObject::connect(radio, &QRadioButton::clicked, [form, name] { FireSimple(form, name, EventKind::Click); });
      QObject::connect(radio, &QRadioButton::toggled,
                       [form, name](bool on) { FireSimple(form, name, EventKind::Change, on ? 1 : 0); });
      widget = radio;
      break;
    }
    case ControlKind::GroupBox: widget = new QGroupBox(Q(Prop(definition, "text")), parent); break;
    case ControlKind::Edit: {
      if (Flag(definition, "multiline")) {
        auto* edit = new QPlainTextEdit(parent);
        edit->setPlainText(Q(Prop(definition, "text")));
        edit->setReadOnly(Flag(definition, "readonly"));
        edit->setTabChangesFocus(true);  // Tab goes on to the next control, as in a one-line box
        QObject::connect(edit, &QPlainTextEdit::textChanged,
                         [form, name] { FireSimple(form, name, EventKind::Change); });
        // The viewport takes the mouse, so it is watched under the control's name here, and
        // mouseElsewhere makes the code after the switch watch the edit itself for keys and focus
        // only. Lists, trees and grids do the same.
        EventsOf(form)->Watch(edit->viewport(), name, Watched::MouseOnly);
        mouseElsewhere = true;
        widget = edit;
      } else {
        auto* edit = new QLineEdit(Q(Prop(definition, "text")), parent);
        if (Flag(definition, "password")) edit->setEchoMode(QLineEdit::Password);
        edit->setReadOnly(Flag(definition, "readonly"));
        if (Int(definition, "maxlength", 0) > 0) edit->setMaxLength(Int(definition, "maxlength", 0));
        std::string input = Prop(definition, "input", "text");
        entry.input = input == "integer"   ? EditInput::Digits
                      : input == "decimal" ? EditInput::DigitsAndPoint
                                           : EditInput::Any;
        ApplyEditInput(edit, entry.input);
        if (QStringList range = Q(Prop(definition, "spin")).split(','); range.size() == 2) {
          bool okMin = false, okMax = false;
          int minimum = range[0].trimmed().toInt(&okMin), maximum = range[1].trimmed().toInt(&okMax);
          if (okMin && okMax) new SpinArrows(edit, minimum, maximum);
        }
        QObject::connect(edit, &QLineEdit::textChanged, [form, name] { FireSimple(form, name, EventKind::Change); });
        widget = edit;
      }
      break;
    }
    case ControlKind::ListBox:
    case ControlKind::CheckListBox: {
      auto* list = new QListWidget(parent);
      bool checks = definition.kind == ControlKind::CheckListBox;
      for (const QString& text : Items(definition)) {
        auto* item = new QListWidgetItem(text, list);
        if (checks) {
          // The box is drawn only once the item has a check state. It is set before itemChanged is
          // connected, so that filling the list fires no ItemCheck.
          item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
          item->setCheckState(Qt::Unchecked);
        }
      }
      // A row counts as chosen once it is current and selected (Form::ListIndex). The keys
      // and the program make a row both at once; a press of the mouse makes it current
      // first and selects it after the signal, so that the change is told then.
      auto awaitingSelection = std::make_shared<bool>(false);
      // Both lambdas share the flag. A mouse press on row 3 arrives here with the item not yet
      // selected, so the flag goes up and nothing is fired; the selection change that follows
      // takes it down and fires Change with 3. If the item is selected already, Change is fired
      // here, and the lowered flag keeps the other lambda from firing a second one. With no
      // current row, Change carries -1.
      QObject::connect(list, &QListWidget::currentRowChanged, [form, name, list, awaitingSelection](int row) {
        const QListWidgetItem* item = list->item(row);
        *awaitingSelection = item != nullptr && !item->isSelected();
        if (!*awaitingSelection) FireSimple(form, name, EventKind::Change, row);
      });
      QObject::connect(list->selectionModel(), &QItemSelectionModel::selectionChanged,
                       [form, name, list, awaitingSelection] {
                         const QListWidgetItem* item = list->currentItem();
                         if (!*awaitingSelection || item == nullptr || !item->isSelected()) return;
                         *awaitingSelection = false;
                         FireSimple(form, name, EventKind::Change, list->currentRow());
                       });
      QObject::connect(list, &QListWidget::itemClicked, [form, name, list](QListWidgetItem* item) {
        FireSimple(form, name, EventKind::Click, list->row(item));
      });
      QObject::connect(list, &QListWidget::itemDoubleClicked, [form, name, list](QListWidgetItem* item) {
        FireSimple(form, name, EventKind::DoubleClick, list->row(item));
      });
      if (checks) {
        QObject::connect(list, &QListWidget::itemChanged, [form, name, list](QListWidgetItem* item) {
          FireSimple(form, name, EventKind::ItemCheck, list->row(item));
        });
      }
      EventsOf(form)->Watch(list->viewport(), name, Watched::MouseOnly);
      mouseElsewhere = true;
      widget = list;
      break;
    }
    case ControlKind::ComboBox: {
      auto* combo = new DropDownCombo(form, name, parent);
      // The order matters: the text is set once the combo box knows whether it is editable and has
      // its items. An editable one takes any text, another only selects an item that reads the
      // same. Adding items makes the first one current, so without a text the index goes back to
      // -1 to start blank.
      combo->setEditable(Flag(definition, "editable"));
      combo->addItems(Items(definition));
      if (!Prop(definition, "text").empty())
        combo->setCurrentText(Q(Prop(definition, "text")));
      else
        combo->setCurrentIndex(-1);
      QObject::connect(combo, &QComboBox::currentIndexChanged,
                       [form, name](int index) { FireSimple(form, name, EventKind::Change, index); });
      // A pick from the list, the shown item too (after the Change when the pick changed it).
      QObject::connect(combo, &QComboBox::activated,
                       [form, name](int index) { FireSimple(form, name, EventKind::Click, index); });
      if (combo->isEditable()) {
        QObject::connect(combo, &QComboBox::editTextChanged, [form, name](const QString& text) {
          FireSimple(form, name, EventKind::EditChange, -1, text.toStdString());
        });
        EventsOf(form)->Watch(combo->lineEdit(), name);
      }
      widget = combo;
      break;
    }
    case ControlKind::TreeView: {
      auto* tree = new QTreeWidget(parent);
      tree->setHeaderHidden(true);
      tree->setColumnCount(1);
      QObject::connect(tree, &QTreeWidget::currentItemChanged, [form, name, tree](QTreeWidgetItem* current) {
        FireSimple(form, name, EventKind::Change, TreeIndexOf(tree, current));
      });
      QObject::connect(tree, &QTreeWidget::itemClicked, [form, name, tree](QTreeWidgetItem* item) {
        FireSimple(form, name, EventKind::Click, TreeIndexOf(tree, item));
      });
      QObject::connect(tree, &QTreeWidget::itemDoubleClicked, [form, name, tree](QTreeWidgetItem* item) {
        FireSimple(form, name, EventKind::DoubleClick, TreeIndexOf(tree, item));
      });
      EventsOf(form)->Watch(tree->viewport(), name, Watched::MouseOnly);
      mouseElsewhere = true;
      widget = tree;
      break;
    }
    case ControlKind::StatusBar: {
      auto* bar = new QStatusBar(parent);
      bar->setSizeGripEnabled(false);
      // "120,80,0" makes three parts: two of fixed width, and a last one that takes the remaining
      // room whatever its number. Other parts with a width of 0 or no number size to their text.
      // At least one part is made, so that part0 is there for "text".
      QStringList widths = Q(Prop(definition, "parts")).split(',', Qt::SkipEmptyParts);
      if (widths.isEmpty()) widths << "0";
      for (int i = 0; i < widths.size(); ++i) {
        auto* part = new QLabel(bar);
        part->setObjectName(QStringLiteral("part%1").arg(i));
        int w = widths[i].trimmed().toInt();
        bool last = i == widths.size() - 1;
        if (!last && w > 0) part->setFixedWidth(w);
        bar->addWidget(part, last ? 1 : 0);
      }
      if (!Prop(definition, "text").empty()) bar->findChild<QLabel*>("part0")->setText(Q(Prop(definition, "text")));
      widget = bar;
      break;
    }
    case ControlKind::DateBox: {
      auto* date = new DateBox(parent);
      const QDate initial = QDate::fromString(Q(Prop(definition, "date")), "yyyy-MM-dd");
      date->setDate(initial.isValid() ? initial : QDate::currentDate());
      // Every text typed is told, readable or not: the window reads the date when it uses it.
      QObject::connect(date, &QLineEdit::textChanged, [form, name](const QString& text) {
        FireSimple(form, name, EventKind::Change, -1, text.toStdString());
      });
      widget = date;
      break;
    }
    case ControlKind::Timer: {
      // A timer has no widget: it belongs to the window, skips the shared code after the switch
      // and is not started here. Interval and enabled state are only noted in the entry.
      auto* timer = new QTimer(form->Window());
      QObject::connect(timer, &QTimer::timeout, [form, name] { FireSimple(form, name, EventKind::Timer); });
      entry.timer = timer;
      entry.interval = std::max(0, Int(definition, "interval", 0));
      entry.timerEnabled = Flag(definition, "enabled", true);
      return;
    }
    case ControlKind::PictureBox: {
      auto* picture = new QLabel(parent);
      picture->setAlignment(Qt::AlignLeft | Qt::AlignTop);
      picture->setScaledContents(Flag(definition, "stretch"));
      if (!Prop(definition, "picture").empty()) picture->setPixmap(QPixmap(Q(Prop(definition, "picture"))));
      widget = picture;
      break;
    }
    case ControlKind::ProgressBar: {
      auto* bar = new QProgressBar(parent);
      // The range comes first because setValue ignores a value outside the range in force: 500 of
      // 0 to 1000 would be lost against Qt's default.
      bar->setRange(Int(definition, "min", 0), Int(definition, "max", 100));
      bar->setValue(Int(definition, "value", 0));
      widget = bar;
      break;
    }
    case ControlKind::TabBox: {
      auto* tabs = new QTabWidget(parent);
      int page = 0;
      // Empty titles are skipped and use up no number, so pages are named page0, page1 and so on
      // without gaps.
      for (const QString& title : Q(Prop(definition, "tabs")).split('\n', Qt::SkipEmptyParts)) {
        auto* pageWidget = new QWidget(tabs);
        pageWidget->setObjectName(QStringLiteral("page%1").arg(page++));
        tabs->addTab(pageWidget, title);
      }
      QObject::connect(tabs, &QTabWidget::currentChanged,
                       [form, name](int index) { FireSimple(form, name, EventKind::Change, index); });
      widget = tabs;
      break;
    }
    case ControlKind::ToolBar: {
      auto* bar = new QToolBar(parent);
      int index = 0;
      // Separators are not counted: with Open, a "-" and Save, Save fires Click with 1. The lambda
      // captures its own copy of the number, as index goes on counting.
      for (const QString& item : Items(definition)) {
        if (item == "-") {
          bar->addSeparator();
          continue;
        }
        QAction* action = bar->addAction(item);
        int i = index++;
        QObject::connect(action, &QAction::triggered, [form, name, i] { FireSimple(form, name, EventKind::Click, i); });
      }
      widget = bar;
      break;
    }
    case ControlKind::Grid: {
      auto* grid = new platform::grid::GridControl(parent);
      // The grid's event codes are translated to the numbers of the scheme that "events" names; a
      // negative number drops the event, so nothing is fired for it.
      const auto scheme = platform::grid::GridEventSchemeNamed(Prop(definition, "events"));
      QObject::connect(grid, &platform::grid::GridControl::gridEvent,
                       [form, name, scheme](int code, int row, int column) {
                         const int number = platform::grid::GridEventNumber(scheme, code);
                         if (number >= 0) FireCell(form, name, EventKind::GridEvent, number, row, column);
                       });
      QObject::connect(grid, &platform::grid::GridControl::contentChanged,
                       [form, name](int row, int column) { FireCell(form, name, EventKind::Change, -1, row, column); });
      EventsOf(form)->Watch(grid->viewport(), name, Watched::MouseOnly);
      mouseElsewhere = true;
      widget = grid;
      break;
    }
    case ControlKind::ReportViewer: {
      auto* viewer = new platform::report::ReportViewer(parent);
      QObject::connect(viewer, &platform::report::ReportViewer::currentRowChanged,
                       [form, name](int row) { FireSimple(form, name, EventKind::Change, row); });
      QObject::connect(viewer, &platform::report::ReportViewer::rowDoubleClicked,
                       [form, name](int row) { FireSimple(form, name, EventKind::DoubleClick, row); });
      // The viewer itself is not watched: what reaches it came through these two.
      EventsOf(form)->Watch(viewer->MouseSurface(), name, Watched::MouseOnly);
      EventsOf(form)->Watch(viewer->FocusSurface(), name, Watched::AllButMouse);
      watchSelf = false;
      widget = viewer;
      break;
    }
    case ControlKind::ColourPicker: {
      auto* picker = new QToolButton(parent);
      entry.colour = ColourProperty(definition, "colour", 0);
      // The entry is looked up by name at each click, so the lambda depends on no address from the
      // time of building. Cancelling changes nothing. The colour is stored and painted before
      // Change is fired, so that a handler finds the new one.
      QObject::connect(picker, &QToolButton::clicked, [form, name, picker] {
        ControlEntry* e = form->impl()->Find(name);
        if (e == nullptr) return;
        unsigned chosen = static_cast<unsigned>(e->colour);
        if (!ColourDialog(&chosen, form->Window())) return;
        e->colour = chosen;
        PaintColourSwatch(picker, e->colour);
        FireSimple(form, name, EventKind::Change);
      });
      widget = picker;
      break;
    }
    case ControlKind::Shape:
      widget = new ShapeWidget(Prop(definition, "shape") == "line", ColourProperty(definition, "colour", -1),
                               ColourProperty(definition, "fill", -1), parent);
      break;
    case ControlKind::Custom:
      // The create function must return a widget, as it is used at once. If that has another
      // parent it is moved under this one; setParent hides it, and setVisible in ApplyCommon shows
      // it again.
      widget = definition.create ? definition.create(parent) : new QWidget(parent);
      if (widget->parentWidget() != parent) widget->setParent(parent);
      break;
  }
  widget->setObjectName(Q(name));
  if (watchSelf) EventsOf(form)->Watch(widget, name, mouseElsewhere ? Watched::AllButMouse : Watched::Everything);
  ApplyCommon(widget, definition);
  // Has to follow ApplyCommon, which gives the button the size the swatch is made from.
  if (definition.kind == ControlKind::ColourPicker) PaintColourSwatch(widget, entry.colour);
  entry.widget = widget;
}

}  // namespace platform::forms
