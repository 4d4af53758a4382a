#pragma once
// The key that begins the edit of a card cell goes into the pop-up editor the
// cell opens, as typing into a grid cell does: nothing typed is lost.
#include <QString>

class QWidget;

namespace personnel::editing {

// Types `typed` into the editor as a key press: it takes the place of the whole
// text of a line or multi-line box (a date box and an editable list's line
// too). Other widgets are left alone.
void TypeCellKey(QWidget* editor, const QString& typed);

}  // namespace personnel::editing
