#include "platform/win/window_owners.h"

#include <QWidget>
#include <QWindow>

namespace platform::win {

bool BelongsTo(const QWidget* window, const QWidget* owner) {
  if (window == nullptr || owner == nullptr) return false;
  for (const QWidget* w = window; w; w = w->parentWidget())
    if (w == owner) return true;
  const QWindow* ownerHandle = owner->windowHandle();
  for (const QWindow* handle = window->windowHandle(); handle && ownerHandle; handle = handle->transientParent())
    if (handle == ownerHandle) return true;
  return false;
}

namespace {

void CollectOwned(const QWidget* owner, const std::function<bool(const QWidget*)>& take, std::vector<QWidget*>& into) {
  for (QWidget* owned : owner->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    if (!owned->isWindow() || !take(owned)) continue;
    into.push_back(owned);
    CollectOwned(owned, take, into);
  }
}

}  // namespace

std::vector<QWidget*> OwnedWindows(const QWidget* owner, const std::function<bool(const QWidget*)>& take) {
  std::vector<QWidget*> owned;
  if (owner != nullptr) CollectOwned(owner, take, owned);
  return owned;
}

}  // namespace platform::win
