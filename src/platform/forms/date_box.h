#pragma once
// A form's date box: a text box that keeps what is typed, so that a date
// typed in any of the usual forms ("1985-03-20", "1985/3/20", "1985.03.20",
// "19850320") is read as that date, and a text that is no date stays in the
// box to be mended (the window names it when it reads the box). A calendar
// drops down from its button, Alt+Down or F4 and writes the date it picks.
#include <QDate>
#include <QLineEdit>

class QCalendarWidget;

namespace platform::forms {

class DateBox : public QLineEdit {
 public:
  explicit DateBox(QWidget* parent);

  // The date the text reads as; invalid when it reads as none.
  QDate date() const;
  // Shows the date as "yyyy-MM-dd"; an invalid date changes nothing.
  void setDate(QDate date);

  // The drop-down calendar, made on first use.
  QCalendarWidget* calendarWidget();
  void showCalendar();

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  QWidget* popup_ = nullptr;
  QCalendarWidget* calendar_ = nullptr;
};

}  // namespace platform::forms
