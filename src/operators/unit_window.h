#pragma once
// The window 设置核算单位: the unit table in a grid, five boxes and the buttons
// 新建, 保存, 修改, 删除 and 打印. Opened modally from the permission window.
#include <functional>
#include <string>

namespace platform::forms {
class Form;
}
namespace platform::grid {
class GridModel;
}
namespace uikit {
class KitInstance;
}

namespace operators {

inline constexpr const char* kUnitWindowName = "设置核算单位";
inline constexpr const char* kUnitTableGrid = "核算单位表格";

struct UnitWindowSetup {
  uikit::KitInstance* kit = nullptr;  // the system group's kit, for its message box
  std::string programFolder;
  std::string templateUnitFolder;  // "ys/hsk/1001"
  std::function<std::string()> tablePassword;
  std::string signedInUnitCode;
  // Shows the unit list's print preview ("核算单位汇总表"); may be empty.
  std::function<void(const platform::grid::GridModel&, const std::string& title)> print;
};

// Shows the window modally over `owner`. True when a unit was modified or
// deleted, so that the operators' stored unit lists were rewritten.
bool ShowUnitWindow(platform::forms::Form* owner, const UnitWindowSetup& setup);

// The window being shown, for a test driving it through the modal handler.
platform::forms::Form* ActiveUnitWindow();

}  // namespace operators
