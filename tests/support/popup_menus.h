#pragma once
// Seeing the popup menus the program shows: a right click as the window
// system delivers it, the menu that a step opens, and whether a caption still
// reads in English.
#include <QFont>
#include <QImage>
#include <QStringList>
#include <functional>
#include <optional>

class QStyle;
class QWidget;

namespace testsupport {

// A popup menu as it showed: its style (the style objects outlive the menu),
// its font, its items' texts (separators left out) and its picture.
struct MenuSeen {
  const QStyle* style = nullptr;
  QFont font;
  QStringList texts;
  QImage image;
};

// Runs `show` (which may block in the menu's own loop or return at once),
// waits until a popup menu is really open, however long the machine takes,
// notes what it looks like and closes it. Nothing when no menu opened within
// a few seconds.
std::optional<MenuSeen> MenuShownBy(const std::function<void()>& show);

// The right button pressed and released over the middle of the widget, sent
// to its top-level window, where Qt turns it into a context menu event.
void RightClick(QWidget* target);

// A caption with a Latin word in it, leaving out its access key "(&X)" and
// a shortcut after a tab: what an untranslated Qt text looks like.
bool HasLatinWord(const QString& text);

}  // namespace testsupport
