#include "operators/keyboard_order.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

#include "uikit/dui_window.h"

namespace operators {

KeyboardOrder::KeyboardOrder(QWidget* window, uikit::DuiWindow& host, std::vector<Stop> stops)
    : window_(window), host_(host), stops_(std::move(stops)) {
  // Hidden helper widgets of the form never take the focus from the keyboard.
  for (QWidget* child : window_->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
    if (!child->isVisibleTo(window_)) child->setFocusPolicy(Qt::NoFocus);
  // The kit focus moves by mouse presses too; it is followed here.
  host_.SetOnFocusGained([this](const uikit::KitControlEvent& event) { kitFocusId_ = event.ControlId; });
  // Before every widget's own handling (a combo box would move the focus by
  // Qt's chain, the window would hand Tab to the kit's own cycle).
  qApp->installEventFilter(this);
}

KeyboardOrder::~KeyboardOrder() {
  qApp->removeEventFilter(this);
  host_.SetOnFocusGained({});
}

int KeyboardOrder::Current() const {
  QWidget* focus = QApplication::focusWidget();
  for (int i = 0; i < int(stops_.size()); ++i)
    if (stops_[i].widget && focus && (focus == stops_[i].widget || stops_[i].widget->isAncestorOf(focus))) return i;
  if (focus != window_) return -1;
  for (int i = 0; i < int(stops_.size()); ++i)
    if (!stops_[i].widget && stops_[i].kitControlId == kitFocusId_) return i;
  return -1;
}

void KeyboardOrder::FocusStop(int index) {
  if (index < 0 || index >= int(stops_.size())) return;
  const Stop& stop = stops_[index];
  if (stop.widget) {
    stop.widget->setFocus(Qt::TabFocusReason);
    return;
  }
  window_->setFocus(Qt::TabFocusReason);
  host_.SetFocusControl(stop.kitControlId);
  kitFocusId_ = stop.kitControlId;
}

void KeyboardOrder::Move(bool forward) {
  const int n = int(stops_.size());
  if (n == 0) return;
  const int current = Current();
  const int next = current < 0 ? (forward ? 0 : n - 1) : (current + (forward ? 1 : n - 1)) % n;
  FocusStop(next);
}

bool KeyboardOrder::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease) return false;
  auto* key = static_cast<QKeyEvent*>(event);
  if ((key->key() != Qt::Key_Tab && key->key() != Qt::Key_Backtab) || (key->modifiers() & Qt::ControlModifier))
    return false;
  auto* widget = qobject_cast<QWidget*>(watched);
  if (!widget || widget->window() != window_) return false;
  // The release is swallowed too: the kit moves its own focus on it.
  if (event->type() == QEvent::KeyPress) Move(key->key() == Qt::Key_Tab && !(key->modifiers() & Qt::ShiftModifier));
  return true;
}

}  // namespace operators
