#pragma once
// The window 设置核算单位: the unit table in a grid, five boxes and the buttons
// 新建, 保存, 修改, 删除 and 打印. Opened modally from the permission window, on
// the kit host with the main window's skin, its icon, title and close button.
#include <functional>
#include <string>
#include <vector>

namespace platform::forms {
class Form;
}
namespace platform::grid {
class GridModel;
}
namespace uikit {
class DuiWindow;
class KitInstance;
}  // namespace uikit

namespace operators {

inline constexpr const char* kUnitWindowName = "设置核算单位";
inline constexpr const char* kUnitTableGrid = "核算单位表格";
inline constexpr const char* kUnitSkinPicture = "图片框1";  // holds the window's skin picture

struct UnitWindowSetup {
  uikit::KitInstance* kit = nullptr;  // the system group's kit, for its message box
  std::string programFolder;
  std::string templateUnitFolder;  // "ys/hsk/1001"
  std::function<std::string()> tablePassword;
  std::string signedInUnitCode;
  std::string mainCaption;  // the main window's caption: names the skin
  // Shows the unit list's print preview ("核算单位汇总表"); may be empty.
  std::function<void(const platform::grid::GridModel&, const std::string& title)> print;
};

// A unit modified or deleted, as the operators' stored unit lists were
// rewritten for it (`RewriteUnitList`): the pairs of `code` became
// `newName!newCode`, or went when `newCode` is empty.
struct UnitListChange {
  std::string code;
  std::string newName;
  std::string newCode;
};

// Shows the window modally over `owner`; the changes it made to the stored
// unit lists, in their order.
std::vector<UnitListChange> ShowUnitWindow(platform::forms::Form* owner, const UnitWindowSetup& setup);

// The window being shown, for a test driving it through the modal handler.
platform::forms::Form* ActiveUnitWindow();
// Its kit host, while it is shown.
uikit::DuiWindow* ActiveUnitWindowHost();

}  // namespace operators
