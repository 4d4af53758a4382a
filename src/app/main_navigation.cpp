// What the main window's drawn navigation does when clicked: the right each
// control needs, the module it opens, the skin switch, the about box, the
// menu groups and the manual.
#include "app/main_menu.h"
#include "app/main_window.h"
#include "app/module_entries.h"
#include "core/help_manual.h"
#include "core/program_identity.h"
#include "core/sign_in_state.h"
#include "platform/forms/dialogs.h"
#include "platform/forms/form.h"
#include "platform/forms/runtime.h"
#include "platform/fs/file_io.h"
#include "platform/fs/program_folder.h"
#include "platform/ini/ini_file.h"
#include "platform/text/byte_text.h"
#include "platform/text/random_number.h"
#include "uikit/dui_button.h"
#include "uikit/dui_image_button.h"
#include "uikit/dui_window.h"

namespace app {

namespace {

// The right a link or tile needs (nullptr: none) and what it does.
struct NavAction {
  const char* right;
  std::function<void(MainWindow&)> run;
};

const NavAction kLinks[10] = {
    {"会计帐薄", [](MainWindow&) { OpenLedgerWindow(kGeneralLedger); }},
    {"会计帐薄", [](MainWindow&) { OpenLedgerWindow(kThreeColumnLedger); }},
    {"会计帐薄", [](MainWindow&) { OpenLedgerWindow(kMultiColumnLedger); }},
    {"会计报表", [](MainWindow&) { OpenLedgerWindow(kStatements); }},
    {"会计报表", [](MainWindow&) { OpenLedgerWindow(kAuxiliaryReports); }},
    {"会计报表", [](MainWindow&) { OpenLedgerWindow(kReportDesigner); }},
    {"科目设置", [](MainWindow& w) { platform::forms::PopupMenu(w.Form(), kSettingsMenuGroup); }},
    {"凭证汇总", [](MainWindow&) { OpenLedgerWindow(kVoucherSummary); }},
    {"差旅专管", [](MainWindow&) { OpenTravelModule(); }},
    {"管理员权", [](MainWindow& w) { OpenPermissionModule(w); }},
};

// Tiles 2 and 3 only carry the links below them.
const NavAction kTiles[6] = {
    {"会计凭证", [](MainWindow&) { OpenLedgerWindow(kVoucherWindow); }},
    {nullptr, nullptr},
    {nullptr, nullptr},
    {"人事档案", [](MainWindow&) { OpenPersonnelModule(); }},
    {"工资管理", [](MainWindow&) { OpenPayrollModule(); }},
    // Documents post voucher lines: the voucher right guards them.
    {"会计凭证", [](MainWindow&) { OpenDocumentsModule(); }},
};

void Run(MainWindow& window, const NavAction& action) {
  if (!action.run) return;
  if (action.right && core::HasRight(action.right) == 0) {
    ShowNoRightMessage();
    return;
  }
  action.run(window);
}

constexpr const char* kAuthorLine = "Tavrin软件工作室  财务、工资、人事与单据的综合管理";

}  // namespace

void MainWindow::NavClick(int controlId, int kind) {
  if (!IsOpen()) return;  // the navigation went with the window
  platform::forms::BeginUpdate();
  if (kind == uikit::KindButton) {
    for (int i = 1; i <= 10; ++i) {
      if (Link(i).GetId() == controlId) {
        NavLink(i);
        controlId = 0;
        break;
      }
    }
    if (controlId != 0 && Tool(1).GetId() == controlId)
      OpenHelpFile("1");
    else if (controlId != 0 && Tool(2).GetId() == controlId)
      SwitchOperator();
  } else if (kind == uikit::KindImageButton) {
    for (int i = 1; i <= 6; ++i) {
      if (Tile(i).GetId() == controlId) {
        NavTile(i);
        break;
      }
    }
  } else if (kind == uikit::KindCaptionButton) {
    switch (Host().CaptionButtonId(controlId)) {
      case 64: SwitchSkin(platform::RandomNumber(1, 6)); break;
      case 128: platform::forms::ShowAboutBox(core::kProgramTitle, kAuthorLine); break;
      case 32: platform::forms::PopupMenu(form_, kToolsMenuGroup); break;
      default: break;
    }
  }
  platform::forms::EndUpdate();
}

void MainWindow::NavLink(int position) { Run(*this, kLinks[position - 1]); }

void MainWindow::NavTile(int position) { Run(*this, kTiles[position - 1]); }

void MainWindow::SwitchSkin(int number) {
  if (!IsOpen()) return;  // its key is the window's caption
  const std::string path = platform::InstalledPath(setup_.programFolder, "skin/bk/" + std::to_string(number) + ".jpg");
  std::string bytes;
  platform::ReadFileBytes(path, bytes);  // a missing picture gives the empty skin
  const std::vector<std::uint8_t> skin(bytes.begin(), bytes.end());
  Host().Compose(&skin);
  platform::IniWrite(setup_.programFolder + "/dycc.ini", "皮肤", platform::TextLeft(form_->Caption(), 8), path);
}

void MainWindow::OpenHelpFile(const std::string& page) {
  if (core::OpenManual(setup_.programFolder)) return;
  platform::forms::RuntimeMessageBox(core::kManualMissingMessage, 0);
  OpenManualDownload(page);
}

}  // namespace app
