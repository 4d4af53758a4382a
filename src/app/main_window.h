#pragma once
// The main window: its start-up (single-instance guard, skinned kit frame,
// drawn navigation, passwords, caption, backups, first run, login, labels,
// chart of accounts, maximised placement), its navigation and its close.
#include <array>
#include <functional>
#include <memory>
#include <string>

#include "core/installation_settings.h"
#include "uikit/kit_events.h"
#include "uikit/kit_window_ref.h"

namespace platform {
class SingleInstanceLock;
class FrontRequestListener;
namespace forms {
class Form;
}
}  // namespace platform
namespace uikit {
class DuiWindow;
class DuiButton;
class DuiImageButton;
class DuiLabel;
}  // namespace uikit

namespace app {

class DataFolderGuard;

struct MainWindowSetup {
  std::string programFolder;
  core::InstallationSettings settings;
  // Runs when the main window has been destroyed: the end of the program.
  std::function<void()> ended;
};

class MainWindow {
 public:
  explicit MainWindow(MainWindowSetup setup);
  ~MainWindow();
  MainWindow(const MainWindow&) = delete;
  MainWindow& operator=(const MainWindow&) = delete;

  // Loads the window; its start-up runs before it shows. False when the
  // program is to end at once (a second copy, or 退出 at the login).
  bool Load();
  bool IsOpen() const;

  platform::forms::Form* Form() const { return form_; }
  uikit::KitWindowRef Handle() const;
  uikit::DuiWindow& Host() const;
  uikit::DuiImageButton& Tile(int position) const { return *tiles_.at(position - 1); }  // 1..6
  uikit::DuiButton& Link(int position) const { return *links_.at(position - 1); }       // 1..10
  uikit::DuiButton& Tool(int position) const { return *tools_.at(position - 1); }       // 1 帮助, 2 锁定
  uikit::DuiLabel& UnitLabel() const { return *unitLabel_; }
  uikit::DuiLabel& FooterLabel() const { return *footerLabel_; }
  uikit::DuiLabel& OperatorLabel() const { return *operatorLabel_; }
  uikit::DuiLabel& NoticeLabel() const { return *noticeLabel_; }

  // The click callback of the kit host: (control id, kind).
  void NavClick(int controlId, int kind);
  // Places the navigation for a window of that size.
  void LayOut(int width, int height);
  // The query-close event: false keeps the program running.
  bool QueryClose();
  // 锁定: another operator signs in while the window is hidden. The module
  // windows of the sign-in close first, each asked (one that stays open keeps
  // the sign-in); after a restore or an import (`dataReplaced`) they close
  // without asking, since the data under them is gone.
  void SwitchOperator(bool dataReplaced = false);
  void OpenHelpFile(const std::string& page);
  // Skin picture n of "skin/bk" as the new background, remembered in "dycc.ini".
  void SwitchSkin(int number);
  std::string ProgramFolder() const { return setup_.programFolder; }
  core::PasswordHashCost HashCost() const { return setup_.settings.hashCost; }

 private:
  void Created();
  bool Start();
  void CreateNavigation();
  void CreateLabels(int width, int height);
  // Shows the login modally and takes it over; false when 退出 was chosen.
  bool SignInThroughLogin(bool relogin);
  void ShowSignInLabels();
  // Maximised to the work area, shown and laid out.
  void ShowMaximised();
  // After every sign-in (the start and 锁定): on the screen, also when it was
  // minimised before the lock, maximised to the work area and active.
  void ShowSignedIn();
  // Lays the navigation out for the window's present size and repaints it.
  void LayOutNow();
  // Maximise or restore through ToggleMaximizeToWorkArea; false when the
  // command is not one this handles.
  bool TogglePlacement(uikit::KitSystemCommand command);
  void NavLink(int position);
  void NavTile(int position);
  void Quit();
  void Destroyed();

  MainWindowSetup setup_;
  platform::forms::Form* form_ = nullptr;  // owned by the form runtime while open
  std::unique_ptr<platform::SingleInstanceLock> lock_;
  std::unique_ptr<DataFolderGuard> folderGuard_;                   // writes only into the locked folder
  std::unique_ptr<platform::FrontRequestListener> frontRequests_;  // a second start's request
  std::array<std::unique_ptr<uikit::DuiImageButton>, 6> tiles_;
  std::array<std::unique_ptr<uikit::DuiButton>, 10> links_;
  std::array<std::unique_ptr<uikit::DuiButton>, 2> tools_;
  std::unique_ptr<uikit::DuiLabel> unitLabel_, footerLabel_, operatorLabel_, noticeLabel_;
  bool quitting_ = false;  // closing without the close question
  bool started_ = false;
  bool togglingPlacement_ = false;
};

// The main window that is open, or null.
MainWindow* TheMainWindow();

// "你没有操作权限" over the main window.
void ShowNoRightMessage();

}  // namespace app
