/*
 * Builds the form that sets a grid's print heading, print margins and preview options.
 * LoadDesignerPrintSetup creates it hidden and ShowDesignerPrintSetup brings it up when wanted.
 * Confirming, cancelling and closing the frame hide the form instead of destroying it, so the next
 * showing finds the boxes as they were left. Confirming passes through SetupRefusal first, and
 * ApplyPrintHeading hands the values to the grid only when that finds no fault.
 */
#include "printing/designer_print_setup_window.h"

#include <cmath>
#include <string>

#include "core/typed_figure.h"
#include "platform/forms/dialogs.h"
#include "platform/forms/form.h"
#include "platform/forms/runtime.h"
#include "platform/grid/grid_operations.h"
#include "platform/grid/grid_types.h"
#include "platform/text/text_ops.h"
#include "platform/win/win.h"
#include "printing/layout_block.h"

namespace printing {

using platform::forms::ControlDefinition;
using platform::forms::ControlKind;
using platform::forms::EventKind;
using platform::forms::Form;

namespace {

constexpr const char* kHeadingGroup = "分组框1";
constexpr const char* kMarginGroup = "分组框2";

// The check and the later read use the same limits, here and for the margins, so a text that
// passes one is in range for the other.
constexpr int kLargestFontSize = platform::grid::kMaxFontPoints;
constexpr int kWidestMargin = 100;  // millimetres

// The margin boxes, the sides they set and the names their refusals give.
struct MarginBox {
  const char* box;
  int side;
  const char* name;
};
// SetupRefusal and ApplyPrintHeading both walk this table. A margin added here is therefore
// checked before it is read, which the unguarded dereference in ApplyPrintHeading relies on.
constexpr MarginBox kMarginBoxes[] = {{"左编辑框", platform::kMarginLeft, "左边距"},
                                      {"右编辑框", platform::kMarginRight, "右边距"},
                                      {"上编辑框", platform::kMarginTop, "上边距"},
                                      {"下编辑框", platform::kMarginBottom, "下边距"}};

// Why the boxes cannot be applied: a font size (in points, "10.5" taken as 10;
// blank keeps the heading's size) or a margin that is no figure; "" when every box reads.
std::string SetupRefusal(const Form& form) {
  const std::string size = form.Text("字体尺寸编辑框");
  // The refusal is worked out for a blank box as well, and the Trim test then discards it. That
  // exception is for the font size alone; the margins below have none.
  if (std::string why = core::FigureRefusal("字体尺寸", size, 1, kLargestFontSize);
      !platform::Trim(size).empty() && !why.empty())
    return why;
  // Stops at the first box refused, in table order, so the user is told of one problem at a time.
  for (const MarginBox& m : kMarginBoxes)
    if (std::string why = core::FigureRefusal(m.name, form.Text(m.box), 0, kWidestMargin); !why.empty()) return why;
  return {};
}

// x and y count from the parent group's corner, which is why both groups start their first row at
// 24.
ControlDefinition Edit(const std::string& name, int x, int y, int width, const char* parent,
                       const std::string& text = "") {
  return ControlDefinition(name, ControlKind::Edit, x, y, width, 22, {{"text", text}, {"parent", parent}});
}

// The handlers look these controls up by name, so a box renamed here must be renamed in
// ApplyPrintHeading, SetupRefusal or kMarginBoxes too. The margins start as "19.05", which reaches
// the grid as 19 if left unedited.
std::vector<ControlDefinition> Controls() {
  return {
      ControlDefinition(kHeadingGroup, ControlKind::GroupBox, 10, 10, 400, 150, {{"text", "打印表头"}}),
      SetupLabel("标签标题", 14, 24, "表头标题：", kHeadingGroup),
      Edit("表头名称编辑框", 86, 24, 290, kHeadingGroup),
      SetupLabel("标签字体名称", 14, 54, "字体名称：", kHeadingGroup),
      Edit("字体名称编辑框", 86, 54, 110, kHeadingGroup),
      SetupLabel("标签字体尺寸", 206, 54, "字体尺寸：", kHeadingGroup),
      Edit("字体尺寸编辑框", 278, 54, 60, kHeadingGroup),
      ControlDefinition("加粗选择框", ControlKind::CheckBox, 14, 86, 80, 22,
                        {{"text", "加粗"}, {"parent", kHeadingGroup}}),
      ControlDefinition("左对齐单选框", ControlKind::RadioButton, 14, 116, 90, 22,
                        {{"text", "左对齐"}, {"group", "对齐"}, {"parent", kHeadingGroup}}),
      ControlDefinition("居中单选框", ControlKind::RadioButton, 124, 116, 90, 22,
                        {{"text", "居中对齐"}, {"group", "对齐"}, {"parent", kHeadingGroup}}),
      ControlDefinition("右对齐单选框", ControlKind::RadioButton, 234, 116, 90, 22,
                        {{"text", "右对齐"}, {"group", "对齐"}, {"parent", kHeadingGroup}}),
      ControlDefinition(kMarginGroup, ControlKind::GroupBox, 10, 170, 400, 90, {{"text", "页边距"}}),
      SetupLabel("标签左", 14, 24, "左：", kMarginGroup),
      Edit("左编辑框", 50, 24, 70, kMarginGroup, "19.05"),
      SetupLabel("标签右", 200, 24, "右：", kMarginGroup),
      Edit("右编辑框", 236, 24, 70, kMarginGroup, "19.05"),
      SetupLabel("标签上", 14, 56, "上：", kMarginGroup),
      Edit("上编辑框", 50, 56, 70, kMarginGroup, "19.05"),
      SetupLabel("标签下", 200, 56, "下：", kMarginGroup),
      Edit("下编辑框", 236, 56, 70, kMarginGroup, "19.05"),
      ControlDefinition("显示打印对话框选择框", ControlKind::CheckBox, 20, 270, 190, 22,
                        {{"text", "打印时显示打印对话框"}}),
      ControlDefinition("显示打印按钮选择框", ControlKind::CheckBox, 220, 270, 190, 22,
                        {{"text", "打印预览显示打印按钮"}}),
      ControlDefinition("确定按钮", ControlKind::Button, 90, 306, 100, 28, {{"text", "确定"}}),
      ControlDefinition("取消按钮", ControlKind::Button, 230, 306, 100, 28, {{"text", "取消"}}),
  };
}

// A box that cannot be read is named and keeps its text; nothing is applied then.
void ApplyPrintHeading(Form& form, platform::grid::GridControl& grid) {
  // Every box is checked before the first call on the grid, so a refusal leaves the grid unchanged
  // and the window open for correction.
  if (const std::string why = SetupRefusal(form); !why.empty()) {
    platform::forms::RuntimeMessageBox(why, 0, "", form.Window());
    return;
  }
  // 0 stands for no alignment chosen, which is how the form starts, as none of the three buttons
  // is defined as checked.
  const int alignment = form.Checked("左对齐单选框")   ? 1
                        : form.Checked("居中单选框")   ? 2
                        : form.Checked("右对齐单选框") ? 3
                                                       : 0;
  // The fallback of 0 is for the blank size box, as other unreadable sizes were refused above. The
  // cast drops a fraction, so "10.5" is passed as 10.
  platform::GridPrintHeading(
      grid, form.Text("表头名称编辑框"), form.Text("字体名称编辑框"),
      static_cast<int>(core::ReadTypedFigure(form.Text("字体尺寸编辑框"), 1, kLargestFontSize).value_or(0)),
      form.Checked("加粗选择框"), alignment);
  // The remaining boxes are read after this, which works because hiding keeps the form and its
  // controls alive.
  platform::forms::HideForm(&form);
  platform::GridPrintPreviewButton(grid, form.Checked("显示打印按钮选择框"));
  platform::GridPrintShowDialog(grid, form.Checked("显示打印对话框选择框"));
  // The grid's margins are whole millimetres: the fraction is dropped, as it always was.
  for (const MarginBox& m : kMarginBoxes)
    platform::GridPrintMargin(grid, m.side,
                              static_cast<int>(std::trunc(*core::ReadTypedFigure(form.Text(m.box), 0, kWidestMargin))));
}

}  // namespace

Form* LoadDesignerPrintSetup(platform::grid::GridControl& grid, Form* owner) {
  platform::forms::FormDefinition definition = SetupFormDefinition(kDesignerPrintSetupWindowName, 346);
  definition.controls = Controls();
  auto* form = new Form(definition);
  // The click handler keeps only this address, so the grid must live for as long as the form can
  // be confirmed.
  platform::grid::GridControl* target = &grid;
  form->On("确定按钮", EventKind::Click,
           [form, target](platform::forms::Event&) { ApplyPrintHeading(*form, *target); });
  // Cancelling sends nothing to the grid, but it does not put the boxes back either: edited texts
  // are still there at the next showing.
  form->On("取消按钮", EventKind::Click, [form](platform::forms::Event&) { platform::forms::HideForm(form); });
  // The frame's close button hides it too, so the boxes keep their texts.
  form->On("", EventKind::QueryClose, [form](platform::forms::Event& e) {
    // Only a visible form turns closing into hiding. When it is already hidden the close is not
    // cancelled, so the form can still be closed for good.
    if (platform::win::IsWindowVisible(form->Handle())) {
      e.cancel = true;
      platform::forms::HideForm(form);
    }
  });
  // On failure the form is deleted here and the caller gets null, so the result must be tested
  // before it is passed to ShowDesignerPrintSetup, which takes a reference.
  if (!platform::forms::LoadFormHidden(form, owner)) {
    delete form;
    return nullptr;
  }
  return form;
}

// Shows the form already loaded, without resetting any box.
void ShowDesignerPrintSetup(Form& form) { platform::forms::ShowForm(&form); }

}  // namespace printing
