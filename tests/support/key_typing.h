#pragma once
// Typing as a user does, for window tests: key events sent to a widget, and a
// grid cell filled through its in-place editor.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <string>

#include "platform/forms/runtime.h"
#include "platform/grid/grid_control.h"

namespace testsupport {

// One key pressed and released on the widget (`text` is what it types).
inline void SendKey(QWidget* widget, int key, const QString& text = {}) {
  ASSERT_NE(widget, nullptr);
  QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
  QCoreApplication::sendEvent(widget, &press);
  QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
  QCoreApplication::sendEvent(widget, &release);
  platform::forms::ProcessEvents();
}

// Makes the cell current, types the text (which opens the cell's editor: a line,
// or a list that takes typed text) and ends the edit with Enter.
inline void TypeIntoGridCell(platform::grid::GridControl* grid, int row, int column, const std::string& text) {
  ASSERT_NE(grid, nullptr);
  grid->cancelEdit();  // a refused text handed back to its editor is given up, as Esc does
  grid->model().setCurrent(row, column);
  SendKey(grid, 0, QString::fromStdString(text));
  QWidget* opened = grid->editor();
  if (auto* list = qobject_cast<QComboBox*>(opened)) opened = list->lineEdit();
  auto* editor = qobject_cast<QLineEdit*>(opened);  // not an editor closed before, still awaiting deletion
  ASSERT_NE(editor, nullptr) << "no editor on " << row << "," << column;
  SendKey(editor, Qt::Key_Return);
}

// Each letter of a lower-case ASCII word typed into the widget.
inline void TypeLetters(QWidget* widget, const std::string& letters) {
  for (char c : letters) SendKey(widget, Qt::Key_A + (c - 'a'), QString(QChar(c)));
}

// The box's text replaced as a hand does it: Ctrl+A, Backspace, then each
// character of `text` as its own key.
inline void TypeOver(QWidget* box, const std::string& text) {
  ASSERT_NE(box, nullptr);
  QKeyEvent selectAll(QEvent::KeyPress, Qt::Key_A, Qt::ControlModifier);
  QCoreApplication::sendEvent(box, &selectAll);
  SendKey(box, Qt::Key_Backspace);
  for (const QChar c : QString::fromStdString(text)) SendKey(box, c.isDigit() ? Qt::Key_0 + c.digitValue() : 0, c);
}

}  // namespace testsupport
