/*
 * These strings are the keys that join the form to its code: the definition gives them to the
 * controls, and Fill, Apply and the event handlers look the controls up by the same text. Each
 * must therefore stay unique within the form, and code should use the constant rather than repeat
 * the literal.
 */
#pragma once
// 表格属性 (TablePropertiesWindow in designer_dialogs.h): the names of its form
// and controls, for the designer and the tests.
namespace statements {

// Serves as both the form's name and its visible caption, so changing it also changes the title
// the user sees.
inline constexpr const char* kTablePropertiesWindowName = "表格属性";

inline constexpr const char* kTableRowsBox = "表格行数编辑框";
inline constexpr const char* kTableColumnsBox = "表格列数编辑框";
inline constexpr const char* kTitleRowsBox = "表头行数编辑框";
inline constexpr const char* kTitleColumnsBox = "表头列数编辑框";
inline constexpr const char* kCurrentRowHeightBox = "当前行的高编辑框";
inline constexpr const char* kCurrentColumnWidthBox = "当前列的宽编辑框";
inline constexpr const char* kAllRowsHeightBox = "所有行的高编辑框";
inline constexpr const char* kAllColumnsWidthBox = "所有列的宽编辑框";
inline constexpr const char* kLineTypeBox = "表格线组合框";
inline constexpr const char* kLineColourPicker = "表格线颜色选择器";
inline constexpr const char* kTextColourPicker = "文字颜色选择器";
inline constexpr const char* kBackColourPicker = "表格背景颜色选择器";
inline constexpr const char* kHighlightColourPicker = "点燃颜色选择器";
inline constexpr const char* kTitleBackColourPicker = "表头背景颜色选择器";
inline constexpr const char* kRowResizeCheck = "允许调整行高";
inline constexpr const char* kColumnResizeCheck = "允许调整列宽";
inline constexpr const char* kEditableCheck = "允许编辑";
inline constexpr const char* kRowStripesRadio = "行斑马线单选框";
inline constexpr const char* kColumnStripesRadio = "列斑马线单选框";
inline constexpr const char* kOddStripeColourPicker = "奇数斑马线颜色选择器";
inline constexpr const char* kEvenStripeColourPicker = "偶数斑马线颜色选择器";
// For the buttons and check boxes the name equals the caption, but the caption is a separate
// literal in the form definition and doesn't follow a change here.
inline constexpr const char* kAllRowsHeightButton = "统一行高";
inline constexpr const char* kAllColumnsWidthButton = "统一列宽";
inline constexpr const char* kTablePropertiesOkButton = "确定";
inline constexpr const char* kTablePropertiesCancelButton = "取消";

}  // namespace statements
