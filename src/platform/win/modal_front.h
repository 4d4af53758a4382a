#pragma once
// While a modal window waits for its answer (a modal form, a message box) the rest of the
// program takes no work, also where the window system lets it through: a window minimised
// without a window manager leaves the screen and blocks nothing any more, and a message box
// blocks only its owner. A press or a key meant for another window of the program is
// dropped and brings the modal window back to the front with the keyboard; so does the
// program's activation (a click on another of its windows, its task-bar entry), and so does a
// close request from outside for another window (the window manager's ×), which asks nothing.
// Minimised under a window manager, the modal window takes the program's other windows down
// with it, and any of the program's windows brought back (also one minimised before) brings
// them all back, the modal window on top. The windows it blocks hear QEvent::WindowBlocked as
// it begins to wait and QEvent::WindowUnblocked as it goes, as under Qt's own modality.
//
//   platform::win::ModalInFront front(dialogWindow);  // for as long as the wait lasts
class QWidget;

namespace platform::win {

class ModalInFront {
 public:
  explicit ModalInFront(QWidget* window);
  ~ModalInFront();
  ModalInFront(const ModalInFront&) = delete;
  ModalInFront& operator=(const ModalInFront&) = delete;

 private:
  int id_ = 0;
};

// The modal window in front waiting for its answer; null when none waits.
QWidget* WaitingWindow();

// The window out of minimised, shown, raised and given the keyboard.
void BringBack(QWidget* window);

}  // namespace platform::win
