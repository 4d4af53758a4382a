/*
 * Builds a popup menu of window commands, disables those that do not fit the window's present
 * state and shows it without waiting. A chosen item posts its command, so the window handles it
 * from its message queue and not inside the menu's signal.
 */
#include "uikit/system_menu.h"

#include <QMenu>
#include <QWidget>

using namespace platform::win;

namespace uikit {

QMenu* ShowSystemMenu(HWND hwnd, int screenX, int screenY) {
  QWidget* widget = WidgetFromWindow(hwnd);
  if (!widget) return nullptr;
  auto* menu = new QMenu(widget);
  // The menu deletes itself on closing, so the caller must neither delete the returned pointer nor
  // keep it.
  menu->setAttribute(Qt::WA_DeleteOnClose);
  const bool zoomed = IsZoomed(hwnd) != FALSE;
  const bool iconic = IsIconic(hwnd) != FALSE;
  const bool sizeable = (GetWindowLongPtr(hwnd, GWL_STYLE) & WS_THICKFRAME) != 0;
  struct Item {
    const char* text;
    WPARAM command;
    bool enabled;
  };
  const Item items[] = {
      {"还原(&R)", SC_RESTORE, zoomed || iconic}, {"移动(&M)", SC_MOVE, !zoomed},
      {"大小(&S)", SC_SIZE, sizeable && !zoomed}, {"最小化(&N)", SC_MINIMIZE, !iconic},
      {"最大化(&X)", SC_MAXIMIZE, !zoomed},       {"关闭(&C)", SC_CLOSE, true},
  };
  for (const Item& item : items) {
    if (item.command == SC_CLOSE) menu->addSeparator();
    QAction* action = menu->addAction(QString::fromUtf8(item.text));
    action->setEnabled(item.enabled);
    const WPARAM command = item.command;
    QObject::connect(action, &QAction::triggered, menu, [hwnd, command] {
      // The window may have gone while the menu was open.
      if (IsWindow(hwnd)) PostMessage(hwnd, WM_SYSCOMMAND, command, 0);
    });
  }
  MarkSystemMenu(menu, hwnd);
  menu->popup(QPoint(screenX, screenY));
  return menu;
}

}  // namespace uikit
