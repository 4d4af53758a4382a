#pragma once
// The title bar a form draws itself where nothing decorates its window (no
// window manager on X11, the offscreen platform): the caption and a close
// button, and dragging it moves the window. A form window keeps it hidden
// while it is frameless (the UI kit then draws its own caption).
#include <QPoint>
#include <QWidget>
#include <optional>

class QLabel;
class QToolButton;

namespace platform::forms {

class FormCaption : public QWidget {
 public:
  static constexpr int kHeight = 26;
  static constexpr const char* kCloseButtonName = "formCaptionClose";

  explicit FormCaption(QWidget* window);
  // Whether a window without a frame of its own needs this caption now.
  static bool Wanted(const QWidget* window);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;

 private:
  QLabel* title_;
  QToolButton* close_;
  std::optional<QPoint> grab_;  // the held press's position relative to the window's corner
};

}  // namespace platform::forms
