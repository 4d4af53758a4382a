#pragma once
// 选择 and 单元格颜色 (designer_dialogs.h): the names of their forms and
// controls, for the designer and the tests; the range boxes are in
// designer_dialog_parts.h.
namespace statements {

inline constexpr const char* kRangeSelectionWindowName = "选择";
inline constexpr const char* kCellColourWindowName = "单元格颜色";

inline constexpr const char* kCellTextColourPicker = "单元格文字颜色选择器";
inline constexpr const char* kCellBackColourPicker = "单元格背景颜色选择器";
inline constexpr const char* kRangeOkButton = "确定";
inline constexpr const char* kRangeCancelButton = "取消";

}  // namespace statements
