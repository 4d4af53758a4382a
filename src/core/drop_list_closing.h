#pragma once
// A drop list (a list shown under its box until a choice is made) closes as a user expects
// of one: on a press anywhere outside it and its box, and when its window stops being the
// active one (a message over it, another window brought forward). The press itself goes on
// to where it was aimed.
#include <QObject>
#include <QPointer>
#include <QRect>
#include <functional>

class QEvent;
class QWidget;

namespace core {

class DropListClosing : public QObject {
 public:
  // `boxOnScreen` gives the box's place on the screen (a press there is the box's own);
  // `close` hides the list.
  DropListClosing(QWidget* list, std::function<QRect()> boxOnScreen, std::function<void()> close);
  ~DropListClosing() override;
  DropListClosing(const DropListClosing&) = delete;
  DropListClosing& operator=(const DropListClosing&) = delete;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QPointer<QWidget> list_;
  std::function<QRect()> boxOnScreen_;
  std::function<void()> close_;
};

}  // namespace core
