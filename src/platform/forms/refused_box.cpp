#include "platform/forms/refused_box.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QObject>
#include <QPlainTextEdit>
#include <QPointer>
#include <QString>
#include <QTextEdit>
#include <QWidget>
#include <utility>

#include "platform/forms/form.h"
#include "platform/win/keyboard_place.h"

namespace platform::forms {

namespace {

// Selects the whole text of a box that holds one; other widgets are left as they are.
void SelectAllIn(QWidget* box) {
  if (auto* line = qobject_cast<QLineEdit*>(box)) return line->selectAll();
  if (auto* combo = qobject_cast<QComboBox*>(box)) {
    if (combo->lineEdit()) combo->lineEdit()->selectAll();
    return;
  }
  if (auto* spin = qobject_cast<QAbstractSpinBox*>(box)) return spin->selectAll();
  if (auto* text = qobject_cast<QTextEdit*>(box)) return text->selectAll();
  if (auto* plain = qobject_cast<QPlainTextEdit*>(box)) return plain->selectAll();
}

// The text a box shows, for the boxes SelectAllIn knows; empty for the others.
QString TextIn(const QWidget* box) {
  if (const auto* line = qobject_cast<const QLineEdit*>(box)) return line->text();
  if (const auto* combo = qobject_cast<const QComboBox*>(box)) return combo->currentText();
  if (const auto* spin = qobject_cast<const QAbstractSpinBox*>(box)) return spin->text();
  if (const auto* text = qobject_cast<const QTextEdit*>(box)) return text->toPlainText();
  if (const auto* plain = qobject_cast<const QPlainTextEdit*>(box)) return plain->toPlainText();
  return {};
}

bool TakesInput(const QWidget* box) { return box != nullptr && box->isVisible() && box->isEnabled(); }

// Whether the box holds a text SelectAllIn selects (a grid or a window with drawn boxes does not).
bool HoldsText(const QWidget* box) {
  return qobject_cast<const QLineEdit*>(box) || qobject_cast<const QComboBox*>(box) ||
         qobject_cast<const QAbstractSpinBox*>(box) || qobject_cast<const QTextEdit*>(box) ||
         qobject_cast<const QPlainTextEdit*>(box);
}

// The first key that reaches the box while it still holds the refused text replaces that text,
// whatever took its selection away meanwhile (the message's coming and going); a press in the
// box, or the keyboard moved on by Tab or a click, ends that.
class ReplaceOnFirstKey : public QObject {
 public:
  ReplaceOnFirstKey(QWidget* box, QString refused) : QObject(box), refused_(std::move(refused)) {
    box->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    auto* box = static_cast<QWidget*>(watched);
    switch (event->type()) {
      case QEvent::KeyPress:
        if (static_cast<QKeyEvent*>(event)->text().isEmpty()) return false;
        if (TextIn(box) == refused_) SelectAllIn(box);
        break;
      case QEvent::FocusOut: {
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::TabFocusReason && reason != Qt::BacktabFocusReason && reason != Qt::MouseFocusReason)
          return false;
        break;
      }
      case QEvent::MouseButtonPress: break;
      default: return false;
    }
    box->removeEventFilter(this);
    deleteLater();
    return false;
  }

 private:
  QString refused_;
};

// The keyboard in `box`, its text selected.
void KeyboardToBoxSelected(QWidget* box) {
  if (!TakesInput(box)) return;
  // Selected before the keyboard comes: keys typed ahead, which the keyboard's arrival hands
  // on, replace the text rather than follow it.
  SelectAllIn(box);
  platform::win::KeyboardTo(box);
}

}  // namespace

void RefuseIn(QWidget* box, const std::function<void()>& tell) {
  const QPointer<QWidget> named(box);
  // The box is its window's focus before the message shows, its text selected: the message
  // gives the keyboard back to it as it closes, so a key typed then lands in it and replaces
  // the refused text, never in the box or button that had the keyboard before.
  if (TakesInput(named)) {
    platform::win::KeyboardTo(named);
    SelectAllIn(named);
  }
  const QString refused = named ? TextIn(named) : QString();
  // Only a box of text: a window refusing in a filter of its own that passes the key on would
  // meet the key again in the filter put before it.
  if (TakesInput(named) && HoldsText(named)) new ReplaceOnFirstKey(named, refused);
  if (tell) tell();
  if (!TakesInput(named)) return;
  // Keys typed as the message closed may have taken the keyboard on in the window (the first
  // opened a cell's editor): it stays where they took it.
  if (const QWidget* focus = named->window()->focusWidget(); focus != nullptr && focus != named) return;
  // What was typed into the box meanwhile stays as typed, not selected for the next key.
  if (TextIn(named) == refused)
    KeyboardToBoxSelected(named);
  else
    platform::win::KeyboardTo(named);
}

void RefuseIn(Form& form, const std::string& box, const std::function<void()>& tell) {
  RefuseIn(form.Control(box), tell);
}

}  // namespace platform::forms
