#include "platform/win/manager_modality.h"

#include <QEvent>
#include <QGuiApplication>
#include <QObject>
#include <QPointer>
#include <QWidget>
#include <QWindow>

#include "platform/win/window_manager.h"

#ifdef TAVRIN_HAVE_XCB
#include <cstdint>
#include <optional>

#include "platform/win/x11_connection.h"
#endif

namespace platform::win {
namespace {

// EWMH: a mapped window's state is changed by a request to the manager, not by the property.
void AskToDropModalState(QWindow* handle) {
#ifdef TAVRIN_HAVE_XCB
  if (QGuiApplication::platformName() != QLatin1String("xcb") || !WindowManagerPresent()) return;
  xcb_connection_t* c = X11Connection();
  if (c == nullptr) return;
  const std::optional<xcb_atom_t> state = InternAtom(c, "_NET_WM_STATE");
  const std::optional<xcb_atom_t> modal = InternAtom(c, "_NET_WM_STATE_MODAL");
  if (!state || !modal) return;
  constexpr std::uint32_t kRemove = 0, kFromAnApplication = 1;
  SendToWindowManager(c, xcb_window_t(handle->winId()), *state, {kRemove, *modal, 0, kFromAnApplication});
#else
  (void)handle;
#endif
}

// Found by its name, one per window: a class without Q_OBJECT cannot be told apart by findChild.
constexpr char kWatchName[] = "ModalityKeptFromTheManager";

// Qt writes the modal state again each time it maps the window: asked once a mapping.
class ModalityWatch : public QObject {
 public:
  explicit ModalityWatch(QWidget* window) : QObject(window), handle_(window->windowHandle()) {
    setObjectName(kWatchName);
    if (handle_) handle_->installEventFilter(this);
    if (handle_ && handle_->isExposed()) Mapped();
  }

  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() != QEvent::Expose || !handle_) return false;
    if (!handle_->isExposed())
      asked_ = false;
    else if (!asked_)
      Mapped();
    return false;
  }

 private:
  void Mapped() {
    asked_ = true;
    if (handle_->modality() != Qt::NonModal) AskToDropModalState(handle_);
  }

  QPointer<QWindow> handle_;
  bool asked_ = false;
};

}  // namespace

void KeepModalityFromTheManager(QWidget* window) {
  if (window == nullptr) return;
  window = window->window();
  if (window->findChild<QObject*>(kWatchName, Qt::FindDirectChildrenOnly) != nullptr) return;
  window->winId();  // the native window, whose mappings are watched
  new ModalityWatch(window);
}

}  // namespace platform::win
