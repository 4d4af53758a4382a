/*
 * Lets a date be typed freely or picked from a drop-down calendar, with the box's text as the only
 * record of the date. Reading parses the text afresh each time, and a pick rewrites it as
 * "yyyy-MM-dd". The popup and calendar are built together on first use and belong to the box, so
 * showCalendar gets them through calendarWidget before it touches popup_.
 */
#include "platform/forms/date_box.h"

#include <QAction>
#include <QCalendarWidget>
#include <QKeyEvent>
#include <QStyle>
#include <QVBoxLayout>

#include "platform/text/date_time.h"

namespace platform::forms {

DateBox::DateBox(QWidget* parent) : QLineEdit(parent) {
  QAction* drop = addAction(style()->standardIcon(QStyle::SP_ArrowDown), QLineEdit::TrailingPosition);
  drop->setToolTip(QStringLiteral("日历"));
  connect(drop, &QAction::triggered, this, [this] { showCalendar(); });
}

QDate DateBox::date() const {
  const platform::DateTime day = platform::ReadTypedDate(text().toStdString());
  return day.IsEmpty() ? QDate() : QDate(day.year, day.month, day.day);
}

void DateBox::setDate(QDate date) {
  if (date.isValid()) setText(date.toString(QStringLiteral("yyyy-MM-dd")));
}

QCalendarWidget* DateBox::calendarWidget() {
  if (calendar_) return calendar_;
  popup_ = new QWidget(this, Qt::Popup);
  auto* layout = new QVBoxLayout(popup_);
  layout->setContentsMargins(0, 0, 0, 0);
  calendar_ = new QCalendarWidget(popup_);
  layout->addWidget(calendar_);
  connect(calendar_, &QCalendarWidget::clicked, this, [this](QDate picked) {
    popup_->hide();
    setDate(picked);
    setFocus(Qt::PopupFocusReason);
  });
  connect(calendar_, &QCalendarWidget::activated, this, [this](QDate picked) {
    popup_->hide();
    setDate(picked);
    setFocus(Qt::PopupFocusReason);
  });
  return calendar_;
}

void DateBox::showCalendar() {
  QCalendarWidget* calendar = calendarWidget();
  const QDate shown = date();
  // Text that reads as no date opens the calendar on today; the text itself stays until a day is
  // picked.
  calendar->setSelectedDate(shown.isValid() ? shown : QDate::currentDate());
  popup_->adjustSize();
  popup_->move(mapToGlobal(QPoint(0, height())));
  popup_->show();
  calendar->setFocus(Qt::PopupFocusReason);
}

void DateBox::keyPressEvent(QKeyEvent* event) {
  // Down without Alt goes on to QLineEdit with the other keys.
  if (event->key() == Qt::Key_F4 || (event->key() == Qt::Key_Down && (event->modifiers() & Qt::AltModifier))) {
    showCalendar();
    return;
  }
  QLineEdit::keyPressEvent(event);
}

}  // namespace platform::forms
