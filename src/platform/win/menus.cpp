// Popup menus (the system menu among them) shown as a QMenu.
#include <QAction>
#include <QMenu>

#include "platform/win/window_object.h"

namespace platform::win {
namespace {

// Keeps popup menus as item lists and shows them on request. A menu handle is the address of its
// entry in one shared list, which owns it until DestroyMenu. TrackPopupMenu resolves the handle,
// takes the stored items or builds the system menu's afresh, and offers them to the installed hook
// or, without one, in a QMenu. The choice goes back as the return value or as a posted WM_COMMAND.
struct MenuItem {
  UINT flags = 0;
  UINT_PTR id = 0;
  std::string text;
};

struct MenuObject {
  std::vector<MenuItem> items;
  HWND systemOf = nullptr;  // set for a window's system menu
};

// Held by pointer so that growing the vector does not move the objects: their addresses are the
// handles callers keep.
std::vector<std::unique_ptr<MenuObject>>& Menus() {
  static std::vector<std::unique_ptr<MenuObject>> menus;
  return menus;
}

// Only compares addresses and never dereferences the handle, so null or an unknown handle gives
// nullptr.
MenuObject* Find(HMENU menu) {
  for (auto& m : Menus()) {
    if (m.get() == menu) return m.get();
  }
  return nullptr;
}

PopupMenuHook& Hook() {
  static PopupMenuHook hook;
  return hook;
}

// The property a system menu carries its window in.
constexpr char kSystemMenuOf[] = "systemMenuOf";

// The system menu's items with the states Windows gives them.
std::vector<MenuItem> SystemItems(HWND hwnd) {
  LONG style = GetWindowLong(hwnd, GWL_STYLE);
  bool zoomed = IsZoomed(hwnd) != FALSE;
  bool iconic = IsIconic(hwnd) != FALSE;
  auto state = [](bool enabled) { return enabled ? MF_STRING : MF_GRAYED; };
  // For a maximised window Restore is enabled while Move, Size and Maximise are grey, whatever its
  // style bits.
  return {{state(zoomed || iconic), SC_RESTORE, "还原(&R)"},
          {state(!zoomed), SC_MOVE, "移动(&M)"},
          {state(!zoomed && (style & WS_THICKFRAME)), SC_SIZE, "大小(&S)"},
          {state((style & WS_MINIMIZEBOX) && !iconic), SC_MINIMIZE, "最小化(&N)"},
          {state((style & WS_MAXIMIZEBOX) && !zoomed), SC_MAXIMIZE, "最大化(&X)"},
          {MF_SEPARATOR, 0, ""},
          {MF_STRING, SC_CLOSE, "关闭(&C)\tAlt+F4"}};
}

}  // namespace

HMENU CreatePopupMenu() {
  Menus().push_back(std::make_unique<MenuObject>());
  return Menus().back().get();
}

BOOL AppendMenu(HMENU menu, UINT flags, UINT_PTR id, const char* text) {
  MenuObject* m = Find(menu);
  // A system menu's items are rebuilt each time it opens, so an item stored here would not appear.
  if (m == nullptr || m->systemOf) return FALSE;
  m->items.push_back(MenuItem{flags, id, text ? text : ""});
  return TRUE;
}

BOOL DestroyMenu(HMENU menu) {
  auto& menus = Menus();
  for (auto it = menus.begin(); it != menus.end(); ++it) {
    if (it->get() == menu && !(*it)->systemOf) {
      menus.erase(it);
      return TRUE;
    }
  }
  return FALSE;
}

// Creates the entry on the first request and returns the same handle for that window afterwards.
HMENU GetSystemMenu(HWND hwnd, BOOL) {
  if (!Live(hwnd)) return nullptr;
  for (auto& m : Menus()) {
    if (m->systemOf == hwnd) return m.get();
  }
  Menus().push_back(std::make_unique<MenuObject>());
  Menus().back()->systemOf = hwnd;
  return Menus().back().get();
}

PopupMenuHook SetPopupMenuHook(PopupMenuHook hook) {
  PopupMenuHook previous = std::move(Hook());
  Hook() = std::move(hook);
  return previous;
}

void MarkSystemMenu(QMenu* menu, HWND owner) {
  if (menu) menu->setProperty(kSystemMenuOf, QVariant::fromValue(reinterpret_cast<quintptr>(owner)));
}

HWND SystemMenuOwner(const QMenu* menu) {
  // A menu that was never marked has no such property, which reads as 0 and so gives a null
  // window.
  return menu ? reinterpret_cast<HWND>(menu->property(kSystemMenuOf).value<quintptr>()) : nullptr;
}

BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int, HWND owner, const RECT*) {
  MenuObject* m = Find(menu);
  if (m == nullptr) return FALSE;
  // A copy, so the list being shown stays intact if the menu is changed or destroyed while it is
  // open.
  std::vector<MenuItem> items = m->systemOf ? SystemItems(m->systemOf) : m->items;
  UINT_PTR chosen = 0;
  if (Hook()) {
    std::vector<MenuChoice> enabled;
    for (const MenuItem& item : items) {
      if (!(item.flags & (MF_SEPARATOR | MF_GRAYED | MF_DISABLED))) enabled.push_back(MenuChoice{item.id, item.text});
    }
    // Called through a copy, so a hook that installs another one does not destroy itself while
    // running.
    PopupMenuHook hook = Hook();
    chosen = hook(owner, enabled);
    bool offered = false;
    for (const MenuChoice& c : enabled) offered = offered || c.id == chosen;
    // An id that was not among the enabled items counts as no choice.
    if (!offered) chosen = 0;
  } else {
    QMenu qmenu(LiveWidget(owner));
    for (const MenuItem& item : items) {
      if (item.flags & MF_SEPARATOR) {
        qmenu.addSeparator();
        continue;
      }
      QAction* action = qmenu.addAction(QString::fromStdString(item.text));
      action->setData(QVariant::fromValue<qulonglong>(item.id));
      action->setEnabled(!(item.flags & (MF_GRAYED | MF_DISABLED)));
      if (item.flags & MF_CHECKED) {
        action->setCheckable(true);
        action->setChecked(true);
      }
    }
    // Marked before exec, which does not return until the menu closes.
    if (m->systemOf) MarkSystemMenu(&qmenu, m->systemOf);
    if (QAction* picked = qmenu.exec(QPoint(x, y))) chosen = static_cast<UINT_PTR>(picked->data().toULongLong());
  }
  if (flags & TPM_RETURNCMD) return static_cast<BOOL>(chosen);
  // The owner is checked now because it may have been destroyed while the menu was open.
  if (chosen != 0 && Live(owner)) PostMessage(owner, WM_COMMAND, chosen, 0);
  return chosen != 0 ? TRUE : FALSE;
}

}  // namespace platform::win
