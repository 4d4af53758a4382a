#include "platform/forms/form_caption.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QToolButton>

#include "platform/win/window_manager.h"
#include "platform/win/window_object.h"

namespace platform::forms {

FormCaption::FormCaption(QWidget* window) : QWidget(window) {
  setObjectName("formCaption");
  setAutoFillBackground(true);
  QPalette colours = palette();
  colours.setColor(QPalette::Window, QColor(0x2b, 0x57, 0x9a));
  colours.setColor(QPalette::WindowText, Qt::white);
  colours.setColor(QPalette::ButtonText, Qt::white);
  setPalette(colours);
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(8, 0, 2, 0);
  title_ = new QLabel(window->windowTitle(), this);
  close_ = new QToolButton(this);
  close_->setObjectName(kCloseButtonName);
  close_->setText(QString::fromUtf8("×"));
  close_->setToolTip(QString::fromUtf8("关闭"));
  close_->setAccessibleName(QString::fromUtf8("关闭"));
  close_->setAutoRaise(true);
  close_->setFocusPolicy(Qt::NoFocus);
  close_->setFixedSize(kHeight - 4, kHeight - 4);
  layout->addWidget(title_, 1);
  layout->addWidget(close_);
  // The window's own close: its QueryClose handler may still keep it open.
  connect(close_, &QToolButton::clicked, window, &QWidget::close);
  window->installEventFilter(this);
  hide();
}

bool FormCaption::Wanted(const QWidget* window) {
  return window->isWindow() && !(window->windowFlags() & Qt::FramelessWindowHint) &&
         !platform::win::ManagerFramesWindows();
}

bool FormCaption::eventFilter(QObject* watched, QEvent* event) {
  if (watched != parentWidget()) return false;
  if (event->type() == QEvent::WindowTitleChange) title_->setText(parentWidget()->windowTitle());
  // A press whose release went to another window moves nothing later.
  if (event->type() == QEvent::WindowDeactivate || event->type() == QEvent::Hide) grab_.reset();
  return false;
}

void FormCaption::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) grab_ = event->globalPosition().toPoint() - window()->pos();
}

void FormCaption::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) grab_.reset();
}

// Only the held button of this caption's own press moves the window: a motion
// that Qt hands over from a press elsewhere (its widget gone meanwhile) does not.
void FormCaption::mouseMoveEvent(QMouseEvent* event) {
  if (!(event->buttons() & Qt::LeftButton)) grab_.reset();
  if (grab_) window()->move(event->globalPosition().toPoint() - *grab_);
}

}  // namespace platform::forms
