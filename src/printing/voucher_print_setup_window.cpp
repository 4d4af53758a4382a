/*
 * Builds the modal form that edits a voucher's print layout and its signers, and stores both in
 * one ini section. The shared layout block handles the common fields, and the code here adds the
 * voucher's own controls after them. Creation loads the ini values into the boxes and then marks
 * that state as saved. The save routine checks the input, gathers the fields in their stored order
 * and writes them. It serves both the save button and the question asked on closing, so both paths
 * apply the same checks.
 */
#include "printing/voucher_print_setup_window.h"

#include <memory>
#include <string>
#include <vector>

#include "core/program_lifetime.h"
#include "core/typed_period.h"
#include "core/typed_work.h"
#include "platform/forms/dialogs.h"
#include "platform/forms/form.h"
#include "platform/ini/ini_file.h"
#include "printing/layout_block.h"

namespace printing {

using platform::forms::ControlDefinition;
using platform::forms::ControlKind;
using platform::forms::EventKind;

namespace {

constexpr const char* kModeList = "方式框";
constexpr const char* kSplitBox = "分割框";
constexpr const char* kFontBox = "字体框";
constexpr const char* kFontButton = "按钮3";
constexpr const char* kColourList = "颜色框";
constexpr const char* kRowsBox = "每页行";
constexpr const char* kFixedCheck = "选择框1";
constexpr const char* kSignerGroup = "分组框2";
constexpr const char* kDefaultFont = "仿宋";
constexpr const char* kFixedCaption = "固定填列表尾";
constexpr const char* kNotFixedCaption = "不固定填列表尾";
// Must match the place of 分割套打 in the items of the mode list, which count from 0.
constexpr int kSplitMode = 1;  // 分割套打
constexpr int kMostRowsPerPage = 99;
constexpr const char* kRowsPerPageMessage = "每页行数应为1至99的整数";

// Signer keys and their boxes.
constexpr const char* kSigners[] = {"主管", "出纳", "审核"};

// What the operator sets in the window, and 保存 writes: the layout block, the voucher's own
// boxes and lists, the signers.
std::vector<std::string> SetControls() {
  // These names are what the unsaved-work check watches. A control whose value the save routine
  // writes has to be named here too, or a change to it alone would not be asked about on closing.
  return {kLeftBox,       kRightBox,       kTopBox,     kBottomBox,  kHeaderBox, kFooterBox, kPaperList,
          kPaperWidthBox, kPaperHeightBox, "间隔",      kModeList,   kSplitBox,  kFontBox,   kColourList,
          kRowsBox,       kFixedCheck,     kSigners[0], kSigners[1], kSigners[2]};
}

std::vector<ControlDefinition> VoucherControls() {
  std::vector<ControlDefinition> c = LayoutBlockControls(10, 10, "间隔");
  const std::vector<ControlDefinition> extra = {
      SetupLabel("标签方式", 20, 170, "打印方式："),
      ControlDefinition(kModeList, ControlKind::ComboBox, 90, 170, 100, 22,
                        {{"items", "分页套打\n分割套打\n整页打印"}}),
      SetupLabel("标签分割", 210, 170, "分割："),
      ControlDefinition(kSplitBox, ControlKind::Edit, 260, 170, 60, 22, {{"readonly", "1"}}),
      SetupLabel("标签字体", 20, 200, "字体："),
      ControlDefinition(kFontBox, ControlKind::Edit, 90, 200, 100, 22, {{"readonly", "1"}, {"text", kDefaultFont}}),
      ControlDefinition(kFontButton, ControlKind::Button, 192, 200, 30, 22, {{"text", ">>"}}),
      SetupLabel("标签颜色", 230, 200, "颜色："),
      ControlDefinition(kColourList, ControlKind::ComboBox, 280, 200, 90, 22, {{"items", "天蓝色\n墨绿色"}}),
      SetupLabel("标签行数", 20, 230, "每页行数："),
      ControlDefinition(kRowsBox, ControlKind::Edit, 90, 230, 60, 22, {{"input", "integer"}}),
      ControlDefinition(kSignerGroup, ControlKind::GroupBox, 10, 262, 400, 96, {{"text", "表尾设置"}}),
      ControlDefinition(kFixedCheck, ControlKind::CheckBox, 14, 22, 200, 22,
                        {{"text", kNotFixedCaption}, {"parent", kSignerGroup}}),
      SetupLabel("标签主管", 14, 56, "会计主管", kSignerGroup),
      ControlDefinition("主管", ControlKind::ComboBox, 70, 56, 70, 22, {{"editable", "1"}, {"parent", kSignerGroup}}),
      SetupLabel("标签出纳", 150, 56, "出纳", kSignerGroup),
      ControlDefinition("出纳", ControlKind::ComboBox, 190, 56, 70, 22, {{"editable", "1"}, {"parent", kSignerGroup}}),
      SetupLabel("标签审核", 270, 56, "审核", kSignerGroup),
      ControlDefinition("审核", ControlKind::ComboBox, 310, 56, 70, 22, {{"editable", "1"}, {"parent", kSignerGroup}}),
  };
  c.insert(c.end(), extra.begin(), extra.end());
  for (auto& button : SetupButtons(30, 370)) c.push_back(button);
  return c;
}

// The caption is worked out from the box's present state, so calling this twice for one change
// does no harm.
void FollowFixedState(platform::forms::Form& form) {
  form.SetText(kFixedCheck, form.Checked(kFixedCheck) ? kFixedCaption : kNotFixedCaption);
}

// Fields 10 to 14 into the voucher boxes (the mode and colour as positions).
void ShowVoucherFields(platform::forms::Form& form, const LayoutFields& f, bool withRows) {
  // The list must reach the ruling colour (field 13), and rows per page (field 14) when withRows
  // is set, since the fields are indexed unchecked. A short stored text meets this because reading
  // pads it with empty fields.
  const int mode = LayoutPosition(f[kPrintMode]);
  // A position outside the three modes falls back to the first: "2" selects 整页打印, while "3", or a
  // number too large for a position, selects 分页套打.
  form.SetListIndex(kModeList, mode >= 0 && mode <= 2 ? mode : 0);
  form.SetText(kSplitBox, f[kSplitCount]);
  form.SetText(kFontBox, f[kFontName]);
  // Two colours exist, so whatever is not position 1 shows as the first, 天蓝色.
  form.SetListIndex(kColourList, LayoutPosition(f[kRulingColour]) == 1 ? 1 : 0);
  // The reset passes false because its own rows field is empty and would wipe what the operator
  // typed.
  if (withRows) form.SetText(kRowsBox, f[kRowsPerPage]);
}

}  // namespace

void OpenVoucherPrintSetup(const std::string& iniFile, const std::string& section) {
  platform::forms::FormDefinition definition = SetupFormDefinition(kVoucherPrintSetupWindowName, 410);
  definition.controls = VoucherControls();

  auto* form = new platform::forms::Form(definition);
  auto block = std::make_shared<LayoutBlock>(*form, "间隔");
  block->Wire();
  // A layout typed and not saved is asked about before the window closes (Esc, 退出, its ×).
  auto typed = std::make_shared<core::TypedWork>(*form, SetControls());
  form->On("", EventKind::Created, [=](platform::forms::Event&) {
    const LayoutFields fields = ReadPageLayout(iniFile, section, kVoucherLayoutDefault, kVoucherLayoutFields);
    block->Open(fields);
    ShowVoucherFields(*form, fields, true);
    const bool fixed = platform::IniRead(iniFile, section, "固定", "否") == "是";
    form->SetChecked(kFixedCheck, fixed);
    FollowFixedState(*form);
    // Stored signer names are loaded only when 固定 is "是". Otherwise names still in the ini from an
    // earlier save are left unread.
    if (fixed)
      for (const char* key : kSigners) form->SetText(key, platform::IniRead(iniFile, section, key, ""));
    // Comes last, so that the state taken as saved includes the values just loaded, not the empty
    // boxes before them.
    typed->KeepAsSaved();
  });
  form->On(kModeList, EventKind::Change, [=](platform::forms::Event& e) {
    // The flag is true for every mode but 分割套打, the one mode that uses the split count.
    SetEditInput(*form, kSplitBox, e.index != kSplitMode, platform::forms::EditInput::Digits);
  });
  form->On(kFontButton, EventKind::Click, [=](platform::forms::Event&) {
    // An empty box gets the default font first, so the dialog starts from a named font.
    if (form->Text(kFontBox).empty()) form->SetText(kFontBox, kDefaultFont);
    platform::forms::FontChoice font;
    font.name = form->Text(kFontBox);
    platform::forms::FontDialog(&font, form->Window());
    form->SetText(kFontBox, font.name);
  });
  form->On(kFixedCheck, EventKind::Click, [=](platform::forms::Event&) { FollowFixedState(*form); });
  form->On(kFixedCheck, EventKind::Change, [=](platform::forms::Event&) { FollowFixedState(*form); });
  form->On(kDefaultsButton, EventKind::Click, [=](platform::forms::Event&) {
    // The reset's own values: 分割套打 where opening's default has 分页套打;
    // rows per page and the signers stay.
    const LayoutFields defaults = {"20",   "20",   "15", "15", "0.8",        "0.5", "0", "A4",
                                   "21.0", "29.7", "1",  "2",  kDefaultFont, "0",   ""};
    block->Show(defaults);
    // Sets mode 1 and colour 0, and leaves the rows box alone.
    ShowVoucherFields(*form, defaults, false);
  });
  const auto save = [=] {
    // A page of no rows, or of more than a voucher holds, prints nothing sound: told, nothing saved.
    if (!core::ReadTypedWholeNumber(form->Text(kRowsBox), 1, kMostRowsPerPage)) {
      // Both 0 and 100 end here. This check and the refusal below come before the first write, so
      // a rejected save leaves the ini as it was.
      ShowSetupMessage(*form, kRowsPerPageMessage);
      return;
    }
    if (const std::string why = block->Refusal(); !why.empty()) return ShowSetupMessage(*form, why);
    // The block supplies fields 0 to 9. The pushes that follow must keep the LayoutField order:
    // mode 10, split count 11, font 12, colour 13, rows 14. A swap would store a value under
    // another field's number.
    LayoutFields fields = block->Take();
    // A negative index, as when nothing is selected, is stored as 0, the first item.
    fields.push_back(std::to_string(std::max(0, form->ListIndex(kModeList))));
    fields.push_back(form->Text(kSplitBox));
    fields.push_back(form->Text(kFontBox));
    fields.push_back(std::to_string(std::max(0, form->ListIndex(kColourList))));
    fields.push_back(form->Text(kRowsBox));
    if (form->Checked(kFixedCheck)) {
      platform::IniWrite(iniFile, section, "固定", "是");
      for (const char* key : kSigners) platform::IniWrite(iniFile, section, key, form->Text(key));
    } else {
      // The signer keys are not touched here, so names stored earlier stay in the ini, unread
      // while 固定 is "否".
      platform::IniWrite(iniFile, section, "固定", "否");
    }
    const bool saved = WritePageLayout(iniFile, section, fields);
    // After a failed write the old saved state stands, so the edits still count as unsaved when
    // the window closes.
    if (saved) typed->KeepAsSaved();
    ShowKitSaveMessage(*form, saved);
  };
  form->On(kSaveButton, EventKind::Click, [save](platform::forms::Event&) { save(); });
  core::AskBeforeClosing(*form, {"是否保存当前打印设置？", [typed] { return typed->Unsaved(); }, save});
  RunSetupForm(form);
}

}  // namespace printing
