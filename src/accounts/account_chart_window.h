#pragma once
// 科目设置: the chart of accounts window. The grid 科目表 lists the general
// accounts; beside it the detail accounts (三栏框) or the columns (多栏列表框)
// of the selected account, with their commands, the search and the import.
// The general account editor 一级科目编辑 lives beside it, modeless.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "accounts/chart_store.h"

namespace platform::forms {
class Form;
}
namespace platform::grid {
class GridModel;
}
namespace uikit {
class DuiWindow;
class DuiLabel;
}  // namespace uikit

namespace accounts {

inline constexpr const char* kAccountChartFormName = "科目设置";

// The direction ("真", "假" or "") of the account last shown in the editor or
// chosen there; detail accounts and columns are added with it. Kept for the
// whole run.
std::string& AccountDirection();

// The 导入 button opens the accounting-settings import, which another module
// owns: the program wires it here. Without it the button does nothing.
void SetAccountingSettingsImport(std::function<void(platform::forms::Form& owner)> open);

struct AccountChartSetup {
  core::UnitBooks tables;
  std::string unitName;       // printed after "核算单位："
  std::string programFolder;  // "dycc.ini" (the skin) and "skin/bk"
};

class GeneralAccountEditor;

class AccountChartWindow {
 public:
  explicit AccountChartWindow(AccountChartSetup setup);
  ~AccountChartWindow();
  AccountChartWindow(const AccountChartWindow&) = delete;
  AccountChartWindow& operator=(const AccountChartWindow&) = delete;

  // Shows the window modally; returns when it has closed.
  void Run(platform::forms::Form* owner);
  // The window that is open now (for the editor and for tests), or null.
  static AccountChartWindow* Active();

  platform::forms::Form& Form() { return *form_; }
  platform::grid::GridModel& Grid();
  const AccountChartSetup& Setup() const { return setup_; }
  // The editor while it is loaded, else null.
  GeneralAccountEditor* Editor();
  void OpenEditor(bool fill);

  // The current account: column 0 of the current data row ("" when none).
  int CurrentRow();
  std::string CurrentAccount();
  // Makes a data row current and shows its account, as a click would.
  void SelectRow(int row);
  // The grid row of an account from the editor's boxes.
  void WriteRow(int row, const std::string& name, const std::string& shortcut, const std::string& fundType,
                const std::string& number, int kind);
  void ClearDetailLists();
  // Shows the skin picture "skin/bk/<number>.jpg" and remembers it for the next opening.
  void SwitchSkin(int number);
  void Message(const std::string& text);

 private:
  void Created();
  void SizeGrid();
  void FillGrid();
  void ShowSelectedAccount();
  void ShowAccountInEditor();
  void ListDetails(const std::string& file, const std::string& list);
  void Find();
  void MoveColumn(int step);
  void AddDetail();
  void ModifyDetail();
  void DeleteDetail();
  void AddColumn();
  void SaveStructure();
  void SetKind(int kind);

  AccountChartSetup setup_;
  platform::forms::Form* form_ = nullptr;
  std::unique_ptr<uikit::DuiWindow> host_;
  std::unique_ptr<uikit::DuiLabel> title_;
  std::unique_ptr<GeneralAccountEditor> editor_;
};

// Opens 科目设置 on the unit's books, modally.
void OpenAccountChartWindow(const core::UnitBooks& books, platform::forms::Form* owner);

}  // namespace accounts
