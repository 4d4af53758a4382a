#include "platform/forms/drop_lists.h"

#include <QApplication>
#include <QProxyStyle>
#include <QRect>
#include <QStyle>
#include <QStyleHintReturn>
#include <QStyleOption>
#include <QWidget>

namespace platform::forms {
namespace {

// The platform's style, but a combo box's list drops below the box instead of opening as a
// popup menu centred on its current item.
class ListsBelowStyle : public QProxyStyle {
 public:
  explicit ListsBelowStyle(const QString& base) : QProxyStyle(base) {}
  int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                QStyleHintReturn* returnData) const override {
    if (hint == SH_ComboBox_Popup) return 0;
    return QProxyStyle::styleHint(hint, option, widget, returnData);
  }
  // The list's place is measured from this rectangle's bottom line: one line lower, so that
  // the list starts under the box instead of over its last line.
  QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl part,
                       const QWidget* widget) const override {
    QRect r = QProxyStyle::subControlRect(control, option, part, widget);
    if (control == CC_ComboBox && part == SC_ComboBoxListBoxPopup) r.adjust(0, 0, 0, 1);
    return r;
  }
};

}  // namespace

void UseProgramStyle() {
  static bool done = false;
  if (done || qApp == nullptr) return;
  done = true;
  QApplication::setStyle(new ListsBelowStyle(QApplication::style()->name()));
}

}  // namespace platform::forms
