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
  EscapeCloser(Form& form, std::function<bool()> holdsTypedWork)
      : QObject(form.Window()), form_(form), holdsTypedWork_(std::move(holdsTypedWork)) {}

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::KeyPress || static_cast<QKeyEvent*>(event)->key() != Qt::Key_Escape)
      return QObject::eventFilter(watched, event);
    if (holdsTypedWork_ && holdsTypedWork_()) return true;
    Form* form = &form_;
    QTimer::singleShot(0, form_.Window(), [form] { CloseForm(form); });
    return true;
  }

 private:
  Form& form_;
  std::function<bool()> holdsTypedWork_;
};

}  // namespace

void CloseOnEscape(Form& form, const std::vector<std::string>& controls, std::function<bool()> holdsTypedWork) {
  if (form.Window() == nullptr) return;
  auto* closer = new EscapeCloser(form, std::move(holdsTypedWork));
  form.Window()->installEventFilter(closer);
  for (const std::string& control : controls)
    if (QWidget* widget = form.Control(control)) widget->installEventFilter(closer);
}

}  // namespace platform::forms
