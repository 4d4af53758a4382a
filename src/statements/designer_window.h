#pragma once
// The statement designer 报表编辑: the unit's statements on the right, the
// designer grid 会计设置表 in the middle (row 0 the column titles, column 0 the
// row numbers, one text or formula per cell), a drawn title, four statement
// buttons (新建报表, 删除报表, 保存报表, 打印) and ten grid buttons above
// them, and the window menu of grid and file commands (right click on the grid;
// three of its menus also from the grid buttons).
#include <string>
#include <vector>

#include "core/unit_books.h"
#include "printing/grid_print_report.h"

namespace core {
class KitFormSurface;
class KitImageButtonRow;
}  // namespace core
namespace uikit {
class DuiButton;
class DuiLabel;
}  // namespace uikit

namespace statements {

inline constexpr const char* kDesignerWindowName = "报表编辑";

// Control names the tests reach.
inline constexpr const char* kDesignerGrid = "会计设置表";
inline constexpr const char* kTemplateList = "报表目录";
inline constexpr const char* kDesignerStatusLabel = "标签1";
inline constexpr const char* kColumnTitleBox = "表头框";
inline constexpr const char* kDesignerStatusBar = "状态条";

inline constexpr int kStatementButtonCount = 4;
inline constexpr const char* kStatementButtonCaptions[kStatementButtonCount] = {"新建报表", "删除报表", "保存报表",
                                                                                "打印"};
inline constexpr int kGridButtonCount = 10;
inline constexpr const char* kGridButtonCaptions[kGridButtonCount] = {
    "打印", "单元格编辑", "行列编辑", "计算公式", "总体设置", "添加行", "添加列", "删除行", "删除列", "清空"};
// The form buttons behind the drawn ones, numbered from 1.
std::string StatementButtonName(int number);
std::string GridButtonName(int number);

struct DesignerWindowContext {
  core::UnitBooks books;             // its statements; its program folder holds the layouts ("grf")
  std::string programFolder;         // its "dycc.ini" holds the skin and the print layout
  int year = 0, month = 0, day = 0;  // today's, printed under the title
};

// The texts the designer shows.
inline constexpr const char* kDeleteQuestion = "即将删除报表模板，请确认操作";
inline constexpr const char* kNoStatementChosen = "请先在报表目录中选择报表";
std::string SaveFailedMessage(const std::string& reason);    // "保存失败：..."
std::string DeleteFailedMessage(const std::string& reason);  // "删除失败：..."

// What 打印 hands the printing module for statement `name`: the name as the
// title, the unit under it, today's date, the layout kept in the program's
// "dycc.ini" under the window's caption.
printing::GridPrintRequest DesignerPrintRequest(const DesignerWindowContext& context, const std::string& name);

// Opens the window modally.
void OpenDesignerWindow(const DesignerWindowContext& context);

// The drawn surface of the window open now, for tests; null when none is open or no kit runs.
struct DesignerSurface {
  core::KitFormSurface* kit = nullptr;
  const core::KitImageButtonRow* statementButtons = nullptr;
  std::vector<uikit::DuiButton*> gridButtons;  // 1 to 10 at [0] to [9]
  uikit::DuiLabel* title = nullptr;
  uikit::DuiLabel* status = nullptr;
};
DesignerSurface OpenDesignerSurface();

}  // namespace statements
