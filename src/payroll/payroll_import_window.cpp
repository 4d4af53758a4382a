/*
 * Builds a small form in code with two edit boxes and a button, and opens it over the owner. A
 * click passes both texts unparsed to the caller's callback, so checking them is left to that
 * callback.
 */
#include "payroll/payroll_import_window.h"

#include "platform/forms/control_adder.h"
#include "platform/forms/form.h"
#include "platform/forms/runtime.h"

namespace payroll {

using platform::forms::ControlAdder;
using platform::forms::ControlKind;
using platform::forms::Event;
using platform::forms::EventKind;

void OpenPayrollImportWindow(platform::forms::Form& owner,
                             const std::function<void(const std::string& year, const std::string& month)>& import) {
  platform::forms::FormDefinition d;
  d.name = kImportWindowName;
  d.caption = kImportWindowName;
  d.width = 260;
  d.height = 150;
  const ControlAdder add(d);
  add("标签2", ControlKind::Label, 20, 20, 80, 22, {{"text", "导入年度："}});
  add("年框", ControlKind::Edit, 100, 20, 130, 22);
  add("标签1", ControlKind::Label, 20, 56, 80, 22, {{"text", "导入月份："}});
  add("月框", ControlKind::Edit, 100, 56, 130, 22);
  add("按钮1", ControlKind::Button, 100, 96, 130, 28, {{"text", "开始导入"}});
  auto* form = new platform::forms::Form(d);
  // The callback is captured by copy because the handler stays with the form, while the parameter
  // is only a reference. An empty callback makes the click do nothing.
  form->On("按钮1", EventKind::Click, [form, import](Event&) {
    if (import) import(form->Text("年框"), form->Text("月框"));
  });
  // A form that could not be opened is still owned here and is deleted.
  if (!platform::forms::OpenForm(form, &owner, true)) delete form;
}

}  // namespace payroll
