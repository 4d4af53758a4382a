#pragma once
// The formula window of the statement designer (OpenItemProperties in
// designer_dialogs.h): no caption, owned by the designer, not modal. The names
// of its form and controls, for the designer and the tests.
namespace statements {

inline constexpr const char* kItemPropertiesWindowName = "报表项目属性";

inline constexpr const char* kFormulaKindBox = "报表属性框";
inline constexpr const char* kFormulaCaptionGrid = "表1";
inline constexpr const char* kFixedTextBox = "编辑框1";
inline constexpr const char* kAccountTermGrid = "表2";
inline constexpr const char* kRowCalculationGrid = "表3";
inline constexpr const char* kColumnTermGrid = "表4";
inline constexpr const char* kShortcutSearchBox = "查询框";
inline constexpr const char* kShortcutResultList = "列表框1";
inline constexpr const char* kDetailAccountBox = "明细框";
inline constexpr const char* kFormulaButtonPanel = "图片框1";

inline constexpr const char* kFormulaSaveButton = "按钮1";
inline constexpr const char* kInsertRowButton = "按钮2";
inline constexpr const char* kDeleteRowButton = "按钮3";
inline constexpr const char* kCursorLeftButton = "按钮4";
inline constexpr const char* kCursorDownButton = "按钮5";
inline constexpr const char* kCursorRightButton = "按钮6";
inline constexpr const char* kCursorUpButton = "按钮7";
inline constexpr const char* kTakeFromDesignerButton = "按钮8";
inline constexpr const char* kClearCellButton = "按钮9";

inline constexpr const char* kNoDesignerCellMessage = "请将光标放置对应单元格中";
inline constexpr const char* kNoFormulaKindMessage = "请选择表格填列方法";

}  // namespace statements
