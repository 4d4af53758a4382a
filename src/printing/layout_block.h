#pragma once
// The block of ten layout boxes every print set-up window shows (margins,
// header and footer, orientation, paper, width and height), with the paper
// list filled from the printer and the paper choice that fills width and
// height; and the message every set-up window shows after saving.
#include <string>
#include <vector>

#include "platform/forms/form.h"
#include "printing/page_layout.h"

namespace uikit {
class KitInstance;
}

namespace printing {

// Names of the block's controls.
inline constexpr const char* kLeftBox = "左";
inline constexpr const char* kRightBox = "右";
inline constexpr const char* kTopBox = "上";
inline constexpr const char* kBottomBox = "下";
inline constexpr const char* kHeaderBox = "眉";
inline constexpr const char* kFooterBox = "脚";
inline constexpr const char* kPaperList = "纸张";
inline constexpr const char* kPaperWidthBox = "纸宽";
inline constexpr const char* kPaperHeightBox = "纸高";
inline constexpr const char* kDefaultsButton = "默认";
inline constexpr const char* kSaveButton = "保存";
inline constexpr const char* kExitButton = "按钮2";
inline constexpr const char* kSetupCaption = "打印设置";

// The paper list before the printer names its own forms.
const std::vector<std::string>& BuiltInPaperNames();

// The block's controls inside a group box "打印设置" at (x, y), 400 x 150;
// `orientationList` names the orientation list (间隔 or 方向).
std::vector<platform::forms::ControlDefinition> LayoutBlockControls(int x, int y, const std::string& orientationList);

// A set-up window: caption "打印设置", 420 pixels wide, fixed size.
platform::forms::FormDefinition SetupFormDefinition(const std::string& name, int height);

// A label of the set-up windows, inside `parent` when one is named.
platform::forms::ControlDefinition SetupLabel(const std::string& name, int x, int y, const std::string& text,
                                              const std::string& parent = "", int width = 70);

// Opens the form modally without an owner and returns when it has closed;
// false (the form deleted) when it could not open.
bool RunSetupForm(platform::forms::Form* form);

// The three buttons 恢复边距默认值, 保存 and 退出 in a row at (x, y).
std::vector<platform::forms::ControlDefinition> SetupButtons(int x, int y);

class LayoutBlock {
 public:
  LayoutBlock(platform::forms::Form& form, std::string orientationList)
      : form_(form), orientationList_(std::move(orientationList)) {}

  // Wires the paper choice to the 纸张 list and 退出 to closing the window.
  void Wire();
  // At opening: keeps the fields read, fills the paper list from the
  // printer, then shows the fields.
  void Open(const LayoutFields& fields);
  // The printer's paper forms replace the built-in entries, after "自定义";
  // a printer that names none leaves the list as it is.
  void FillPaperList();
  // Fields 0 to 9 into the boxes; the paper choice does not run.
  void Show(const LayoutFields& fields);
  // Fields 0 to 9 from the boxes, the orientation as its position.
  LayoutFields Take() const;
  // Why the boxes cannot be saved: a margin, header, footer or (自定义) paper
  // size that reads as no figure, naming the box and the text; "" when all read.
  std::string Refusal() const;
  // The layout read at opening; the paper choice puts back its width and
  // height for 自定义.
  void SetOpeningFields(LayoutFields fields) { opening_ = std::move(fields); }
  // The user picked entry `index` of 纸张.
  void ChoosePaper(int index);
  // Whether 纸宽 and 纸高 take typing (自定义 chosen).
  bool PaperSizeEditable() const;

 private:
  void SetPaperBoxesEditable(bool editable);

  platform::forms::Form& form_;
  std::string orientationList_;
  LayoutFields opening_;
  bool filling_ = false;
};

// Sets an edit box read-only or open for what typing may enter.
void SetEditInput(platform::forms::Form& form, const std::string& box, bool readOnly, platform::forms::EditInput input);

// The kit the page and voucher set-up windows show their messages with; by
// default the program's first kit instance (tests set their own).
void SetSetupMessageKit(uikit::KitInstance* kit);
// "完成" or "保存失败" in the kit's message box over the set-up window.
void ShowKitSaveMessage(platform::forms::Form& form, bool saved);
// Any message of a set-up window, in the same box.
void ShowSetupMessage(platform::forms::Form& form, const std::string& text);

}  // namespace printing
