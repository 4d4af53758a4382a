#pragma once
// What the statement designer's helper windows share: their owner (the
// designer's form), the windows kept loaded and only hidden by their close
// button and Esc, the four 范围 boxes of the range and colour windows, and the
// row numbers of the designer's column 0.
#include <string>

#include "platform/forms/form.h"
#include "platform/grid/grid_control.h"

class QWidget;

namespace statements {

// The open form whose window is (or holds) `designerWindow`; null when none is.
platform::forms::Form* DesignerWindowOwner(QWidget* designerWindow);

// The message box of the ledger windows over a form.
void SayOver(const platform::forms::Form& form, const std::string& text);

// A window loaded hidden once and then shown and hidden: its close button and
// Esc only hide it, so that it keeps its contents for the next showing. It
// closes for good with its owner or when this object goes.
class HiddenDialog {
 public:
  HiddenDialog(platform::forms::Form* form, platform::forms::Form* owner);
  ~HiddenDialog();
  HiddenDialog(const HiddenDialog&) = delete;
  HiddenDialog& operator=(const HiddenDialog&) = delete;

  platform::forms::Form* form() const { return form_; }  // null once closed with its owner
  void Show() const;
  void Hide() const;

 private:
  platform::forms::Form* form_;
  bool leaving_ = false;
};

// The group "范围" with 起始行, 起始列, 终止行 and 终止列, numbered from 1 as
// the user counts (1 is the title row or the row-number column).
inline constexpr const char* kFirstRowBox = "起始行编辑框";
inline constexpr const char* kFirstColumnBox = "起始列编辑框";
inline constexpr const char* kLastRowBox = "终止行编辑框";
inline constexpr const char* kLastColumnBox = "终止列编辑框";
// A small window of that name: the range boxes on top, 确定 and 取消 at `buttonsTop`.
platform::forms::FormDefinition RangeFormDefinition(const std::string& name, int buttonsTop);
struct GridRange {
  int firstRow = -1, firstColumn = -1, lastRow = -1, lastColumn = -1;
};
// The grid's range the boxes name; a box without a number names -1 (nothing).
GridRange RangeInBoxes(const platform::forms::Form& form);
void ShowRangeInBoxes(platform::forms::Form& form, const GridRange& range);

}  // namespace statements
