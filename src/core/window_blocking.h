#pragma once
// Tells a window's code when a modal window begins to block it and when it stops (the
// window's own WindowBlocked and WindowUnblocked), so that what cannot be used meanwhile
// can look it.
#include <QObject>
#include <functional>

class QEvent;
class QWidget;

namespace core {

class WindowBlockingWatch : public QObject {
 public:
  // Lives as long as `window`.
  WindowBlockingWatch(QWidget* window, std::function<void(bool blocked)> changed);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  std::function<void(bool)> changed_;
};

}  // namespace core
