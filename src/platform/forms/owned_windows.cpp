#include "platform/forms/owned_windows.h"

#include <QEvent>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <vector>

#include "platform/forms/form_impl.h"
#include "platform/win/transient_owner.h"
#include "platform/win/window_manager.h"
#include "platform/win/window_object.h"
#include "platform/win/window_owners.h"

namespace platform::forms {
namespace {

bool StillOpen(const QWidget* window) {
  const auto* formWindow = dynamic_cast<const FormWindow*>(window);
  return formWindow && formWindow->form() && formWindow->form()->IsOpen();
}

// The shown windows of the forms `owner` owns, and of the forms those own (an owned form's
// window is made a child window of its owner's).
void CollectShownOwned(const QWidget* owner, std::vector<QPointer<QWidget>>& into) {
  const auto shownForm = [](const QWidget* w) { return w->isVisible() && StillOpen(w); };
  for (QWidget* window : platform::win::OwnedWindows(owner, shownForm)) into.emplace_back(window);
}

// Found by its name, as one per owner: a class without Q_OBJECT cannot be told apart by findChild.
constexpr char kOwnedFollowOwner[] = "OwnedFollowOwner";

class OwnedFollowOwner : public QObject {
 public:
  explicit OwnedFollowOwner(QWidget* owner) : QObject(owner), owner_(owner) {
    setObjectName(kOwnedFollowOwner);
    owner->installEventFilter(this);
    WatchHandle();
  }

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Expose && watched == ownerHandle_) {
      // Once a manager has taken the owner on (it is on the screen), each time it is mapped.
      if (!ownerHandle_->isExposed())
        announced_ = false;
      else if (!announced_) {
        announced_ = true;
        KeepOwnedAbove();
      }
      return false;
    }
    if (watched != owner_) return false;
    if (event->type() == QEvent::Show) WatchHandle();  // a change of flags makes the native window anew
    if (event->type() != QEvent::WindowStateChange) return false;
    if (owner_->isMinimized()) {
      if (platform::win::ManagerKeepsOwnedWindows()) return false;  // the manager takes them along itself
      CollectShownOwned(owner_, taken_);
      for (const QPointer<QWidget>& window : taken_) window->hide();
    } else if (!taken_.empty()) {
      // Once the owner is back on the screen, so that they map above it.
      QTimer::singleShot(0, this, [this] { ShowTakenAgain(); });
    }
    return false;
  }

 private:
  void WatchHandle() {
    owner_->winId();  // the native window, whose mappings are watched
    if (ownerHandle_ == owner_->windowHandle()) return;
    ownerHandle_ = owner_->windowHandle();
    if (ownerHandle_) ownerHandle_->installEventFilter(this);
    announced_ = ownerHandle_ && ownerHandle_->isExposed();
  }

  // Its windows shown before it (a form opens its companion while it loads) were taken on by a
  // window manager that did not know their owner yet: told again, and raised above it.
  void KeepOwnedAbove() {
    if (!owner_ || !owner_->isVisible() || owner_->isMinimized()) return;
    std::vector<QPointer<QWidget>> shown;
    CollectShownOwned(owner_, shown);
    if (shown.empty()) return;
    for (const QPointer<QWidget>& window : shown) {
      if (!window || window->isMinimized()) continue;
      platform::win::AnnounceOwnerAgain(window);
      window->raise();
    }
  }

  void ShowTakenAgain() {
    const std::vector<QPointer<QWidget>> taken = std::move(taken_);
    taken_.clear();
    if (!owner_ || owner_->isMinimized() || !owner_->isVisible()) return;
    for (const QPointer<QWidget>& window : taken) {
      if (!window || !StillOpen(window)) continue;
      window->show();
      window->raise();
    }
  }

  QPointer<QWidget> owner_;
  QPointer<QWindow> ownerHandle_;
  bool announced_ = false;  // since the owner was last mapped
  std::vector<QPointer<QWidget>> taken_;
};

}  // namespace

void MakeOwnedWindow(QWidget* window, QWidget* owner) {
  if (window == nullptr || owner == nullptr) return;
  window->setParent(owner, (window->windowFlags() & ~Qt::WindowType_Mask) | Qt::Dialog);
  if (owner->findChild<QObject*>(kOwnedFollowOwner, Qt::FindDirectChildrenOnly) == nullptr) new OwnedFollowOwner(owner);
}

QPoint ClearOfOwnersCaptionButtons(const QRect& window, const QRect& owner, const QRect& area) {
  const QRect buttons(owner.right() + 1 - kOwnerCaptionButtonsWidth, owner.top(), kOwnerCaptionButtonsWidth,
                      kOwnerCaptionBand);
  if (!window.intersects(buttons)) return window.topLeft();
  const int below = owner.top() + kOwnerCaptionBand;
  if (below + window.height() <= area.bottom() + 1) return {window.x(), below};
  const int left = buttons.left() - window.width();
  if (left >= area.left()) return {left, window.y()};
  return window.topLeft();
}

}  // namespace platform::forms
