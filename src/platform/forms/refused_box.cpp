#include "platform/forms/refused_box.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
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

}  // namespace

void KeyboardToBoxSelected(QWidget* box) {
  if (box == nullptr || !box->isVisible() || !box->isEnabled()) return;
  platform::win::KeyboardTo(box);
  SelectAllIn(box);
}

void RefuseIn(QWidget* box, const std::function<void()>& tell) {
  const QPointer<QWidget> named(box);
  if (tell) tell();
  KeyboardToBoxSelected(named.data());
}

void RefuseIn(Form& form, const std::string& box, const std::function<void()>& tell) {
  RefuseIn(form.Control(box), tell);
}

}  // namespace platform::forms
