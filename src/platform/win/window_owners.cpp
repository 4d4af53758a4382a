/*
 * Answers which of the program's windows belong to which, and raises a window together with those
 * it owns. Ownership is read live from two Qt relations, widget parents and the transient parents
 * of native window handles, and nothing is stored between calls. RaiseWithOwned collects the owned
 * windows through OwnedWindows, which walks both relations recursively, while the TopLevelOf
 * overloads lead from a handle, an id or an event receiver back to a top-level widget.
 */
#include "platform/win/window_owners.h"

#include <QApplication>
#include <QObject>
#include <QWidget>
#include <QWindow>
#include <algorithm>

#include "platform/win/window_manager.h"

namespace platform::win {

bool BelongsTo(const QWidget* window, const QWidget* owner) {
  // A window counts as belonging to itself, since both walks start at the window; null on either
  // side belongs to nothing.
  if (window == nullptr || owner == nullptr) return false;
  for (const QWidget* w = window; w; w = w->parentWidget())
    if (w == owner) return true;
  const QWindow* ownerHandle = owner->windowHandle();
  for (const QWindow* handle = window->windowHandle(); handle && ownerHandle; handle = handle->transientParent())
    if (handle == ownerHandle) return true;
  return false;
}

QWidget* TopLevelOf(const QWindow* handle) {
  // Widgets without a native window have a null handle too, so a null argument would otherwise
  // match the first of them.
  if (handle == nullptr) return nullptr;
  for (QWidget* top : QApplication::topLevelWidgets())
    if (top->windowHandle() == handle) return top;
  return nullptr;
}

QWidget* TopLevelOf(WId id) {
  if (id == 0) return nullptr;
  // internalWinId() reads the id without creating a native window, which winId() would do; widgets
  // that have none answer 0, hence the test above.
  for (QWidget* top : QApplication::topLevelWidgets())
    if (top->internalWinId() == id) return top;
  return nullptr;
}

QWidget* TopLevelOf(QObject* receiver) {
  if (auto* widget = qobject_cast<QWidget*>(receiver)) return widget->window();
  return TopLevelOf(qobject_cast<const QWindow*>(receiver));
}

namespace {

// The windows `owner` owns directly: its child windows, then the other top-level windows whose
// transient parent it is.
std::vector<QWidget*> DirectlyOwned(const QWidget* owner, const QWidgetList& windows) {
  std::vector<QWidget*> owned;
  for (QWidget* child : owner->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
    if (child->isWindow()) owned.push_back(child);
  const QWindow* ownerHandle = owner->windowHandle();
  if (ownerHandle == nullptr) return owned;
  for (QWidget* top : windows) {
    const QWindow* handle = top->windowHandle();
    if (top != owner && handle && handle->transientParent() == ownerHandle &&
        std::find(owned.begin(), owned.end(), top) == owned.end())
      owned.push_back(top);
  }
  return owned;
}

// Goes depth first: if A owns B and C, and B owns D, the result is B, D, C. The result list also
// serves as the visited set, which ends a cycle of owners, and a window refused by take hides
// everything reached only through it.
void CollectOwned(const QWidget* owner, const std::function<bool(const QWidget*)>& take, const QWidgetList& windows,
                  std::vector<QWidget*>& into) {
  for (QWidget* owned : DirectlyOwned(owner, windows)) {
    // A window reached twice (a child window whose transient parent is another) counts once.
    if (!take(owned) || std::find(into.begin(), into.end(), owned) != into.end()) continue;
    into.push_back(owned);
    CollectOwned(owned, take, windows, into);
  }
}

}  // namespace

std::vector<QWidget*> OwnedWindows(const QWidget* owner, const std::function<bool(const QWidget*)>& take) {
  std::vector<QWidget*> owned;
  if (owner != nullptr) CollectOwned(owner, take, QApplication::topLevelWidgets(), owned);
  return owned;
}

void RaiseWithOwned(QWidget* window) {
  if (window == nullptr) return;
  window->raise();
  if (ManagerKeepsOwnedWindows()) return;
  // Raising in list order puts each owned window above its owner; hidden and minimised ones are
  // skipped together with what they own.
  for (QWidget* owned : OwnedWindows(window, [](const QWidget* w) { return w->isVisible() && !w->isMinimized(); }))
    owned->raise();
}

}  // namespace platform::win
