#pragma once
// A message as a box on the screen can show it, whatever its length: wrapped
// to a width (a word or name too long for a line is broken inside), and cut
// after the lines that fit, the last shown line ending in an ellipsis.
#include <QString>

class QFont;
class QWidget;

namespace platform::forms {

// The text with its lines broken at `width` pixels of `font`, as many as fit
// into `height` pixels (always the first).
QString TextForBox(const QString& text, const QFont& font, int width, int height);

// The same for a box over `owner` (null: on the primary screen): the room its
// frame, icon and buttons leave for the text on the screen's work area.
QString TextForBoxOver(const QWidget* owner, const QString& text, const QFont& font);

}  // namespace platform::forms
