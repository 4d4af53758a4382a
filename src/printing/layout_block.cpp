/*
 * Supplies the controls shared by the print set-up windows and moves a layout between its ten
 * fields and their boxes. A window places the definitions on its form, then LayoutBlock::Wire
 * connects the events, Open shows the stored fields, and Refusal and Take serve saving. While the
 * code itself fills boxes, filling_ mutes the paper list's change event, so only a user's choice
 * reaches ChoosePaper. The read-only state of the paper width box doubles as the record of whether
 * a custom size is in force.
 */
#include "printing/layout_block.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>

#include "core/program_lifetime.h"
#include "core/typed_figure.h"
#include "platform/forms/dialogs.h"
#include "platform/forms/printer.h"
#include "platform/forms/runtime.h"
#include "platform/win/win.h"
#include "uikit/message_box.h"

namespace printing {

using platform::forms::ControlDefinition;
using platform::forms::ControlKind;
using platform::forms::EventKind;

namespace {

constexpr const char* kGroupBox = "分组框1";
// Back colours of the paper size boxes: white while a custom size may be
// typed, grey while the paper list decides them (0x00BBGGRR).
constexpr std::int64_t kEditableBack = platform::win::RGB(255, 255, 255);
constexpr std::int64_t kReadOnlyBack = platform::win::RGB(236, 236, 236);
// Not owned; while it is null, ShowSetupMessage looks for another way to show its text.
uikit::KitInstance* g_kit = nullptr;

ControlDefinition Label(const std::string& name, int x, int y, const std::string& text, int width = 40) {
  return SetupLabel(name, x, y, text, kGroupBox, width);
}

ControlDefinition BlockEdit(const std::string& name, int x, int y, const std::string& input, int width = 70) {
  return ControlDefinition(name, ControlKind::Edit, x, y, width, 22, {{"input", input}, {"parent", kGroupBox}});
}

// The list controls take their entries as one text with a line break between them: A3 and A4
// become "A3\nA4".
std::string JoinLines(const std::vector<std::string>& items) {
  std::string text;
  for (const std::string& item : items) text += (text.empty() ? "" : "\n") + item;
  return text;
}

}  // namespace

// The custom entry stands last here but first after FillPaperList. ChoosePaper compares the
// entry's text, so its position does not matter.
const std::vector<std::string>& BuiltInPaperNames() {
  static const std::vector<std::string> names = {"A3", "A4", "A5", "B4", "B5", kCustomPaper};
  return names;
}

// Only the group box is placed at (x, y); the other positions are measured inside it, so the block
// moves as a whole. The order of the orientation entries matters, since Show and Take store the
// position: 0 is 纵向 and 1 is 横向.
std::vector<ControlDefinition> LayoutBlockControls(int x, int y, const std::string& orientationList) {
  return {
      ControlDefinition(kGroupBox, ControlKind::GroupBox, x, y, 400, 150, {{"text", kSetupCaption}}),
      Label("标签左", 14, 24, "左："),
      BlockEdit(kLeftBox, 54, 24, "integer"),
      Label("标签右", 134, 24, "右："),
      BlockEdit(kRightBox, 174, 24, "integer"),
      Label("标签上", 14, 54, "上："),
      BlockEdit(kTopBox, 54, 54, "integer"),
      Label("标签下", 134, 54, "下："),
      BlockEdit(kBottomBox, 174, 54, "integer"),
      Label("标签眉", 14, 84, "页眉："),
      BlockEdit(kHeaderBox, 54, 84, "decimal"),
      Label("标签脚", 134, 84, "页脚："),
      BlockEdit(kFooterBox, 174, 84, "decimal"),
      Label("标签方向", 256, 24, "方向："),
      ControlDefinition(orientationList, ControlKind::ComboBox, 296, 24, 90, 22,
                        {{"items", "纵向\n横向"}, {"parent", kGroupBox}}),
      Label("标签纸型", 256, 54, "纸型"),
      ControlDefinition(kPaperList, ControlKind::ComboBox, 296, 54, 90, 22,
                        {{"items", JoinLines(BuiltInPaperNames())}, {"editable", "1"}, {"parent", kGroupBox}}),
      Label("标签宽度", 14, 116, "宽度", 36),
      ControlDefinition(kPaperWidthBox, ControlKind::Edit, 54, 116, 70, 22, {{"readonly", "1"}, {"parent", kGroupBox}}),
      Label("标签高度", 134, 116, "高度", 36),
      ControlDefinition(kPaperHeightBox, ControlKind::Edit, 174, 116, 70, 22,
                        {{"readonly", "1"}, {"parent", kGroupBox}}),
      Label("标签厘米", 250, 116, "厘米"),
  };
}

platform::forms::FormDefinition SetupFormDefinition(const std::string& name, int height) {
  platform::forms::FormDefinition definition;
  definition.name = name;
  definition.caption = kSetupCaption;
  definition.width = 420;
  definition.height = height;
  definition.resizable = false;
  return definition;
}

ControlDefinition SetupLabel(const std::string& name, int x, int y, const std::string& text, const std::string& parent,
                             int width) {
  std::map<std::string, std::string> properties = {{"text", text}};
  if (!parent.empty()) properties["parent"] = parent;
  return ControlDefinition(name, ControlKind::Label, x, y, width, 22, properties);
}

bool RunSetupForm(platform::forms::Form* form) {
  if (platform::forms::OpenForm(form, nullptr, true)) return true;
  // This deletes the caller's form, so after a false result the pointer must not be used again.
  // When the form did open, nothing is deleted here.
  delete form;
  return false;
}

std::vector<ControlDefinition> SetupButtons(int x, int y) {
  return {
      ControlDefinition(kDefaultsButton, ControlKind::Button, x, y, 130, 28, {{"text", "恢复边距默认值"}}),
      ControlDefinition(kSaveButton, ControlKind::Button, x + 150, y, 100, 28, {{"text", "保存"}}),
      ControlDefinition(kExitButton, ControlKind::Button, x + 270, y, 100, 28, {{"text", "退出"}}),
  };
}

// A read-only box falls back to accepting any input and `input` is ignored, so the filter has to
// be passed again whenever the box is opened for typing.
void SetEditInput(platform::forms::Form& form, const std::string& box, bool readOnly,
                  platform::forms::EditInput input) {
  form.SetReadOnly(box, readOnly);
  form.SetInputMode(box, readOnly ? platform::forms::EditInput::Any : input);
}

void LayoutBlock::Wire() {
  // The handler captures this block, so the block must live as long as the form can raise events.
  // An index below 0 means no entry is selected, and there is then no paper to look up.
  form_.On(kPaperList, EventKind::Change, [this](platform::forms::Event& e) {
    if (!filling_ && e.index >= 0) ChoosePaper(e.index);
  });
  platform::forms::Form* form = &form_;
  form_.On(kExitButton, EventKind::Click, [form](platform::forms::Event&) { platform::forms::CloseForm(form); });
  SetPaperBoxesEditable(false);
}

// The opening fields are kept first because a later choice of the custom paper reads them. Show
// comes last, since it sets the selection and text of the list that FillPaperList has just
// rebuilt.
void LayoutBlock::Open(const LayoutFields& fields) {
  SetOpeningFields(fields);
  FillPaperList();
  Show(fields);
}

void LayoutBlock::FillPaperList() {
  const std::vector<std::string> names = platform::forms::PrinterPaperNames();
  // Leaving before the list is cleared is what keeps the built-in entries when the printer names
  // no paper.
  if (names.empty()) return;
  filling_ = true;
  form_.ListClear(kPaperList);
  form_.ListAddItem(kPaperList, kCustomPaper);
  for (const std::string& name : names) form_.ListAddItem(kPaperList, name);
  filling_ = false;
}

void LayoutBlock::Show(const LayoutFields& fields) {
  // Without this guard, a change event raised by the calls below could run ChoosePaper and replace
  // the stored width and height with those of the listed paper.
  filling_ = true;
  // The order of the boxes is the order of fields 0 to 5, and Take returns them in the same order.
  // The fields are indexed without a check, so the caller must pass a full list.
  const char* boxes[] = {kLeftBox, kRightBox, kTopBox, kBottomBox, kHeaderBox, kFooterBox};
  for (int i = 0; i < 6; ++i) form_.SetText(boxes[i], fields[i]);
  const int orientation = LayoutPosition(fields[kOrientation]);
  // Any position other than 1 is shown as 纵向.
  form_.SetListIndex(orientationList_, orientation == 1 ? 1 : 0);
  // The selection is cleared before the name is written as text, so a stored paper that the list
  // does not contain can still be shown.
  form_.SetListIndex(kPaperList, -1);
  form_.SetText(kPaperList, fields[kPaperName]);
  form_.SetText(kPaperWidthBox, fields[kPaperWidth]);
  form_.SetText(kPaperHeightBox, fields[kPaperHeight]);
  filling_ = false;
}

// The entries must stay in the order of the field indexes Show uses. An orientation list without a
// selection reports -1, which is stored as "0".
LayoutFields LayoutBlock::Take() const {
  return {form_.Text(kLeftBox),
          form_.Text(kRightBox),
          form_.Text(kTopBox),
          form_.Text(kBottomBox),
          form_.Text(kHeaderBox),
          form_.Text(kFooterBox),
          std::to_string(std::max(0, form_.ListIndex(orientationList_))),
          form_.Text(kPaperList),
          form_.Text(kPaperWidthBox),
          form_.Text(kPaperHeightBox)};
}

// Stops at the first box that fails, so the user sees one reason at a time. Margins, header and
// footer are checked against 0 to 100, the paper's sides against 1 to 500.
std::string LayoutBlock::Refusal() const {
  constexpr int kWidestMargin = 100, kLargestPaper = 500;
  const std::pair<const char*, const char*> margins[] = {{kLeftBox, "左边距"}, {kRightBox, "右边距"},
                                                         {kTopBox, "上边距"},  {kBottomBox, "下边距"},
                                                         {kHeaderBox, "页眉"}, {kFooterBox, "页脚"}};
  for (const auto& [box, name] : margins)
    if (std::string why = core::FigureRefusal(name, form_.Text(box), 0, kWidestMargin); !why.empty()) return why;
  // A read-only size was filled in by the code and the user could not have typed it, so it is not
  // checked.
  if (!PaperSizeEditable()) return {};
  for (const auto& [box, name] : {std::pair{kPaperWidthBox, "纸张宽度"}, std::pair{kPaperHeightBox, "纸张高度"}})
    if (std::string why = core::FigureRefusal(name, form_.Text(box), 1, kLargestPaper); !why.empty()) return why;
  return {};
}

void LayoutBlock::ChoosePaper(int index) {
  const std::string name = form_.ListItemText(kPaperList, index);
  if (name == kCustomPaper) {
    SetPaperBoxesEditable(true);
    // The size tests cover a block whose opening fields were never set: the boxes are then emptied
    // instead of reading past the end of the list.
    form_.SetText(kPaperWidthBox, opening_.size() > kPaperWidth ? opening_[kPaperWidth] : "");
    form_.SetText(kPaperHeightBox, opening_.size() > kPaperHeight ? opening_[kPaperHeight] : "");
    return;
  }
  SetPaperBoxesEditable(false);
  // The orientation is read at the moment the paper is chosen and passed on as a flag, true for
  // 横向.
  const PaperSizeTexts size = FillPaperSize(name, form_.ListIndex(orientationList_) != 0);
  form_.SetText(kPaperWidthBox, size.width);
  form_.SetText(kPaperHeightBox, size.height);
}

bool LayoutBlock::PaperSizeEditable() const { return form_.Has(kPaperWidthBox) && !form_.ReadOnly(kPaperWidthBox); }

// Both boxes change together because PaperSizeEditable asks the width box alone and answers for
// the pair.
void LayoutBlock::SetPaperBoxesEditable(bool editable) {
  for (const char* box : {kPaperWidthBox, kPaperHeightBox}) {
    SetEditInput(form_, box, !editable, platform::forms::EditInput::DigitsAndPoint);
    form_.SetColours(box, -1, editable ? kEditableBack : kReadOnlyBack);
  }
}

void SetSetupMessageKit(uikit::KitInstance* kit) { g_kit = kit; }

void ShowSetupMessage(platform::forms::Form& form, const std::string& text) {
  // A kit set through SetSetupMessageKit wins, then the program's own if its globals exist. With
  // neither, the plain runtime box is used, so a message still appears when no kit is available.
  uikit::KitInstance* kit = g_kit ? g_kit : core::GlobalsExist() ? &core::Kit(core::KitGroup::Ledger) : nullptr;
  if (kit)
    uikit::ShowMessageBox(*kit, form.Handle(), text);
  else
    platform::forms::RuntimeMessageBox(text, 0, "提示：", form.Window());
}

void ShowKitSaveMessage(platform::forms::Form& form, bool saved) {
  ShowSetupMessage(form, saved ? "完成" : "保存失败");
}

}  // namespace printing
