#include "platform/forms/owned_windows.h"

#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <vector>

#include "platform/forms/form_impl.h"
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
  }

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched != owner_ || event->type() != QEvent::WindowStateChange) return false;
    if (owner_->isMinimized()) {
      if (platform::win::WindowManagerPresent()) return false;  // the manager takes them along itself
      CollectShownOwned(owner_, taken_);
      for (const QPointer<QWidget>& window : taken_) window->hide();
    } else if (!taken_.empty()) {
      // Once the owner is back on the screen, so that they map above it.
      QTimer::singleShot(0, this, [this] { ShowTakenAgain(); });
    }
    return false;
  }

 private:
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
  std::vector<QPointer<QWidget>> taken_;
};

}  // namespace

void MakeOwnedWindow(QWidget* window, QWidget* owner) {
  if (window == nullptr || owner == nullptr) return;
  window->setParent(owner, (window->windowFlags() & ~Qt::WindowType_Mask) | Qt::Dialog);
  if (owner->findChild<QObject*>(kOwnedFollowOwner, Qt::FindDirectChildrenOnly) == nullptr) new OwnedFollowOwner(owner);
}

}  // namespace platform::forms
