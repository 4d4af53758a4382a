// The title bar a form draws where nothing decorates its window: a held drag on it moves the
// window by the pointer's motion from that press; once that press is over (released, or its
// window lost the activation to a window it opened) a held motion handed on moves nothing.
#include "platform/forms/form_caption.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEvent>
#include <QMouseEvent>
#include <QPoint>
#include <QWidget>

namespace {

void SendMouse(QWidget* target, QEvent::Type type, QPoint local, Qt::MouseButton button, Qt::MouseButtons held) {
  QMouseEvent event(type, QPointF(local), QPointF(target->mapToGlobal(local)), button, held, Qt::NoModifier);
  QCoreApplication::sendEvent(target, &event);
}

TEST(FormCaptionDrag, MovesTheWindowOnlyForItsOwnHeldPress) {
  enum class Meanwhile { Nothing, Deactivated };
  struct Case {
    const char* name;
    Meanwhile meanwhile;
    QPoint moved;
  } cases[] = {
      {"a held drag", Meanwhile::Nothing, {60, 40}},
      {"its window lost the activation", Meanwhile::Deactivated, {0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QWidget window;
    window.setGeometry(100, 100, 300, 200);
    auto* caption = new platform::forms::FormCaption(&window);
    caption->setGeometry(0, 0, 300, platform::forms::FormCaption::kHeight);
    caption->show();
    window.show();
    const QPoint start = window.pos();
    SendMouse(caption, QEvent::MouseButtonPress, QPoint(40, 10), Qt::LeftButton, Qt::LeftButton);
    if (c.meanwhile == Meanwhile::Deactivated) {
      QEvent deactivated(QEvent::WindowDeactivate);
      QCoreApplication::sendEvent(&window, &deactivated);
    }
    // A held motion over the caption, as Qt hands on a press whose widget went away.
    SendMouse(caption, QEvent::MouseMove, QPoint(100, 50), Qt::NoButton, Qt::LeftButton);
    EXPECT_EQ(window.pos() - start, c.moved);
    SendMouse(caption, QEvent::MouseButtonRelease, QPoint(100, 50), Qt::LeftButton, Qt::NoButton);
    const QPoint released = window.pos();
    SendMouse(caption, QEvent::MouseMove, QPoint(150, 80), Qt::NoButton, Qt::LeftButton);
    EXPECT_EQ(window.pos(), released) << "a held motion after the release moved the window";
  }
}

}  // namespace
