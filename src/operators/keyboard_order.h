#pragma once
// Tab and Shift+Tab over a window whose controls are partly widgets of the form
// (combo boxes) and partly drawn kit controls: one cycle in the order given,
// whichever kind has the focus, so a keyboard alone reaches every control.
#include <QObject>
#include <vector>

class QWidget;
namespace uikit {
class DuiWindow;
}

namespace operators {

class KeyboardOrder : public QObject {
 public:
  // One stop: a widget of the form, or (widget null) a drawn control by id.
  struct Stop {
    QWidget* widget = nullptr;
    int kitControlId = 0;
  };

  KeyboardOrder(QWidget* window, uikit::DuiWindow& host, std::vector<Stop> stops);
  ~KeyboardOrder() override;
  KeyboardOrder(const KeyboardOrder&) = delete;
  KeyboardOrder& operator=(const KeyboardOrder&) = delete;

  // The stop that has the focus, or -1.
  int Current() const;
  // Gives the focus to the next (or previous) stop, as Tab (Shift+Tab) does.
  void Move(bool forward);
  void FocusStop(int index);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QWidget* window_;
  uikit::DuiWindow& host_;
  std::vector<Stop> stops_;
  int kitFocusId_ = 0;  // the drawn control that has the kit focus
};

}  // namespace operators
