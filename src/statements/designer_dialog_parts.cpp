/*
 * Gives the designer's helper windows their common pieces: finding the owner form, keeping a
 * loaded form between showings, and building, reading and filling the four range boxes.
 * HiddenDialog loads its form hidden and then only shows or hides it, while two event handlers
 * keep its pointer in step with the form's life. The range functions share the box names and count
 * from 1 on screen but from 0 in GridRange.
 */
#include "statements/designer_dialog_parts.h"

#include <QWidget>

#include "core/program_lifetime.h"
#include "core/whole_number.h"
#include "platform/forms/control_adder.h"
#include "platform/forms/runtime.h"
#include "platform/grid/grid_operations.h"
#include "platform/text/number_text.h"
#include "platform/text/text_ops.h"
#include "statements/range_windows.h"
#include "uikit/message_box.h"

namespace statements {

using platform::forms::ControlAdder;
using platform::forms::ControlKind;
using platform::forms::Event;
using platform::forms::EventKind;
using platform::forms::Form;

// A widget deep inside the form is enough, because window() climbs to its top-level window before
// the comparison.
Form* DesignerWindowOwner(QWidget* designerWindow) {
  if (designerWindow == nullptr) return nullptr;
  QWidget* window = designerWindow->window();
  for (Form* form : platform::forms::OpenForms())
    if (form->Window() == window) return form;
  return nullptr;
}

void SayOver(const Form& form, const std::string& text) {
  uikit::ShowMessageBox(core::Kit(core::KitGroup::Ledger), form, text);
}

HiddenDialog::HiddenDialog(Form* form, Form* owner) : form_(form) {
  // Turns a close request into a hide unless the destructor has set leaving_; without that flag
  // its CloseForm would be cancelled too.
  form_->On("", EventKind::QueryClose, [this](Event& e) {
    if (leaving_) return;
    e.cancel = true;
    Hide();
  });
  // Once the form is destroyed, the null pointer turns Show, Hide and the destructor into no-ops.
  form_->On("", EventKind::Destroyed, [this](Event&) { form_ = nullptr; });
  // A form that fails to load is deleted here, so form() gives null and callers must check it.
  if (!platform::forms::LoadFormHidden(form_, owner)) {
    delete form_;
    form_ = nullptr;
  }
}

HiddenDialog::~HiddenDialog() {
  leaving_ = true;
  if (form_ != nullptr) platform::forms::CloseForm(form_);
}

void HiddenDialog::Show() const {
  if (form_ != nullptr) platform::forms::ShowForm(form_);
}

void HiddenDialog::Hide() const {
  if (form_ != nullptr) platform::forms::HideForm(form_);
}

platform::forms::FormDefinition RangeFormDefinition(const std::string& name, int buttonsTop) {
  platform::forms::FormDefinition d;
  d.name = name;
  d.caption = name;
  d.width = 270;
  d.height = buttonsTop + 40;
  d.resizable = false;
  const ControlAdder add(d);
  add("范围", ControlKind::GroupBox, 10, 8, 250, 90, {{"text", "范围"}});
  const ControlAdder group(d, "范围");
  const std::pair<const char*, const char*> boxes[] = {
      {kFirstRowBox, "起始行"}, {kFirstColumnBox, "起始列"}, {kLastRowBox, "终止行"}, {kLastColumnBox, "终止列"}};
  for (int i = 0; i < 4; ++i) {
    // Two boxes to a line: i = 3 gives left 10 + 1 * 120 = 130 and top 22 + 1 * 32 = 54.
    const int left = 10 + (i % 2) * 120, top = 22 + (i / 2) * 32;
    group(std::string("标签") + boxes[i].second, ControlKind::Label, left, top + 4, 48, 20,
          {{"text", boxes[i].second}});
    group(boxes[i].first, ControlKind::Edit, left + 50, top, 60, 24);
  }
  add(kRangeOkButton, ControlKind::Button, 60, buttonsTop, 88, 28, {{"text", "确定"}});
  add(kRangeCancelButton, ControlKind::Button, 160, buttonsTop, 88, 28, {{"text", "取消"}});
  return d;
}

GridRange RangeInBoxes(const Form& form) {
  // A box without a number counts as 0, which names no row or column.
  auto read = [&](const char* box) { return core::WholeNumber(platform::ToNumber(form.Text(box))) - 1; };
  return {read(kFirstRowBox), read(kFirstColumnBox), read(kLastRowBox), read(kLastColumnBox)};
}

// Reverses RangeInBoxes: row 2 shows as 3, and -1 shows as 0, which reads back as -1.
void ShowRangeInBoxes(Form& form, const GridRange& range) {
  form.SetText(kFirstRowBox, std::to_string(range.firstRow + 1));
  form.SetText(kFirstColumnBox, std::to_string(range.firstColumn + 1));
  form.SetText(kLastRowBox, std::to_string(range.lastRow + 1));
  form.SetText(kLastColumnBox, std::to_string(range.lastColumn + 1));
}

}  // namespace statements
