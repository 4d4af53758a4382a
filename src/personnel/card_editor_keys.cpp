#include "personnel/card_editor_keys.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace personnel::editing {

namespace {

// The key code of a single ASCII letter or digit; 0 for anything else, which
// editors take by its text.
int KeyOf(const QString& typed) {
  if (typed.size() != 1 || typed.at(0).unicode() >= 128) return 0;
  return typed.at(0).toUpper().unicode();
}

}  // namespace

void TypeCellKey(QWidget* editor, const QString& typed) {
  if (!editor || typed.isEmpty()) return;
  QWidget* target = editor;
  if (auto* list = qobject_cast<QComboBox*>(editor)) {
    if (!list->lineEdit()) return;
    target = list->lineEdit();
    list->lineEdit()->selectAll();
  } else if (auto* line = qobject_cast<QLineEdit*>(editor)) {
    line->selectAll();
  } else if (auto* memo = qobject_cast<QPlainTextEdit*>(editor)) {
    memo->selectAll();
  } else {
    return;
  }
  QKeyEvent press(QEvent::KeyPress, KeyOf(typed), Qt::NoModifier, typed);
  QCoreApplication::sendEvent(target, &press);
  QKeyEvent release(QEvent::KeyRelease, KeyOf(typed), Qt::NoModifier, typed);
  QCoreApplication::sendEvent(target, &release);
}

}  // namespace personnel::editing
