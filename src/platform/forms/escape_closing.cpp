#include "platform/forms/escape_closing.h"

#include <QKeyEvent>
#include <QObject>
#include <QTimer>
#include <QWidget>

#include "platform/forms/form.h"
#include "platform/forms/runtime.h"

namespace platform::forms {

namespace {

class EscapeCloser : public QObject {
 public:
  explicit EscapeCloser(Form& form) : QObject(form.Window()), form_(form) {}

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::KeyPress || static_cast<QKeyEvent*>(event)->key() != Qt::Key_Escape)
      return QObject::eventFilter(watched, event);
    Form* form = &form_;
    QTimer::singleShot(0, form_.Window(), [form] { CloseForm(form); });
    return true;
  }

 private:
  Form& form_;
};

}  // namespace

void CloseOnEscape(Form& form, const std::vector<std::string>& controls) {
  if (form.Window() == nullptr) return;
  auto* closer = new EscapeCloser(form);
  form.Window()->installEventFilter(closer);
  for (const std::string& control : controls)
    if (QWidget* widget = form.Control(control)) widget->installEventFilter(closer);
}

}  // namespace platform::forms
