#include "platform/forms/refused_box.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QString>
#include <QTextEdit>
#include <QWidget>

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

}  // namespace

void KeyboardToBoxSelected(QWidget* box) {
  if (!TakesInput(box)) return;
  // Selected before the keyboard comes: keys typed ahead, which the keyboard's arrival hands
  // on, replace the text rather than follow it.
  SelectAllIn(box);
  platform::win::KeyboardTo(box);
}

void RefuseIn(QWidget* box, const std::function<void()>& tell) {
  const QPointer<QWidget> named(box);
  // Selected before the message too: when the box already has its window's keyboard, a key
  // typed as the message closes lands in it and replaces the refused text.
  if (TakesInput(named)) SelectAllIn(named);
  const QString refused = named ? TextIn(named) : QString();
  if (tell) tell();
  if (!TakesInput(named)) return;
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
