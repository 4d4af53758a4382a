#pragma once
// The permission window 操作员权限设置: the group tree, the operators of the
// selected group with their units, and the group's rights; 保存 writes the
// group's record. From it open the group editor, the unit window and the unit
// import. The kit draws its frame, skin, close button, labels and buttons; the
// tree and the grids are the form's.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "operators/operator_password.h"
#include "operators/permission_save.h"
#include "operators/rights.h"

namespace platform::forms {
class Form;
}
namespace platform::grid {
class GridModel;
}
namespace uikit {
class DuiButton;
class DuiLabel;
class DuiWindow;
class KitInstance;
}  // namespace uikit

namespace operators {

inline constexpr const char* kPermissionWindowName = "操作员权限设置";
inline constexpr const char* kGroupTree = "一级分类框";
inline constexpr const char* kNameGrid = "姓名表";
inline constexpr const char* kUnitGrid = "单位表";
inline constexpr const char* kRightsGrid = "权限表";

struct PermissionWindowSetup {
  uikit::KitInstance* kit = nullptr;  // the system group's kit
  std::string programFolder;
  std::function<std::string()> tablePassword;
  int editionCode = 21;
  PasswordHashCost hashCost = PasswordHashCost::Interactive();
  std::string signedInGroup;     // whose rights are handed back
  std::string signedInUnitCode;  // never deleted or re-coded from the unit window
  std::string templateUnitFolder;
  std::function<void(const platform::grid::GridModel&, const std::string& title)> printUnits;
};

class PermissionWindow {
 public:
  explicit PermissionWindow(PermissionWindowSetup setup);
  ~PermissionWindow();
  PermissionWindow(const PermissionWindow&) = delete;
  PermissionWindow& operator=(const PermissionWindow&) = delete;

  // Shows the window modally over `owner`; afterwards the rights of the
  // signed-in operator's group as the table now holds them. Over a group table
  // that cannot be read the window does not open: a message over `owner` says so.
  RightsList Run(platform::forms::Form* owner);

  static PermissionWindow* Active();
  platform::forms::Form& Form() const { return *form_; }
  uikit::DuiWindow& Host() const { return *host_; }
  // The drawn button of `caption` and the drawn label of `text`; null when there is none.
  uikit::DuiButton* DrawnButton(const std::string& caption) const;
  uikit::DuiLabel* DrawnLabel(const std::string& text) const;

  // What the user does, for the handlers and for tests.
  void SelectGroup(int treeItem);
  void SelectNameRow(int row);
  // Column 0 renames; column 1 takes a new password (typed into the masked
  // input box that a double click on the password cell opens).
  void EditNameCell(int row, int column, const std::string& text);
  void Press(const std::string& button);  // by caption: "保存", "添加行", ...
  // A mouse click on the drawn button of `caption`.
  void ClickButton(const std::string& caption);

  const std::string& SelectedGroupPath() const { return groupPath_; }

 private:
  void Created();
  void DrawSurface();
  void OpenUnitWindow();
  void LoadTree();
  void AddNameRow(const std::string& name, const std::string& password);
  void ShowUnitsOfName();
  void StoreUnitsOfName();
  void Save();
  void SetAll(bool checked);
  void Message(const std::string& text, int icon = 0);
  platform::grid::GridModel& Grid(const char* name) const;
  std::vector<RightsGridRow> RightsFromGrid() const;
  void ApplyRightsToGrid(const std::vector<RightsGridRow>& rows);

  PermissionWindowSetup setup_;
  platform::forms::Form* form_ = nullptr;
  std::string mainCaption_;  // names the skin
  std::unique_ptr<uikit::DuiWindow> host_;
  std::vector<std::unique_ptr<uikit::DuiLabel>> labels_;
  std::vector<std::unique_ptr<uikit::DuiButton>> buttons_;  // in the order of their table
  std::string groupPath_;
  std::vector<OperatorRow> operators_;  // parallel to the data rows of 姓名表
  std::vector<RightsGridRow> rightsLayout_;
};

}  // namespace operators
