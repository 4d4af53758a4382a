#include "app/main_window.h"

#include <unistd.h>

#include <QGuiApplication>
#include <QMenuBar>
#include <QMetaObject>
#include <QObject>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <memory>
#include <optional>
#include <string>

#include "app/data_folder_guard.h"
#include "app/demo_first_run.h"
#include "app/first_run.h"
#include "app/main_layout.h"
#include "app/main_menu.h"
#include "app/module_entries.h"
#include "app/module_windows.h"
#include "app/sign_in.h"
#include "app/startup_backup.h"
#include "app/template_folder.h"
#include "core/password_store.h"
#include "core/program_identity.h"
#include "core/program_lifetime.h"
#include "core/typed_work.h"
#include "core/window_blocking.h"
#include "core/window_helpers.h"
#include "datamgmt/book_files.h"
#include "datamgmt/restore_swap.h"
#include "operators/login_window.h"
#include "operators/units.h"
#include "platform/forms/dialogs.h"
#include "platform/forms/escape_closing.h"
#include "platform/forms/form.h"
#include "platform/forms/runtime.h"
#include "platform/forms/unasked_close.h"
#include "platform/fs/file_io.h"
#include "platform/fs/fs_error.h"
#include "platform/fs/killed_writes.h"
#include "platform/fs/program_folder.h"
#include "platform/ini/ini_file.h"
#include "platform/instance/front_request.h"
#include "platform/instance/single_instance.h"
#include "platform/table/table.h"
#include "platform/table/table_journals.h"
#include "platform/text/byte_text.h"
#include "platform/text/date_time.h"
#include "platform/win/keyboard_place.h"
#include "platform/win/minimised_window.h"
#include "platform/win/window_manager.h"
#include "uikit/dui_button.h"
#include "uikit/dui_image_button.h"
#include "uikit/dui_label.h"
#include "uikit/dui_window.h"
#include "uikit/kit_color.h"
#include "uikit/message_box.h"

using platform::forms::EventKind;

namespace app {

namespace {

// Why this start stops at the data folder's lock. A user who may only read the
// folder can hold it without running anything on the books: no "系统正在运行".
std::string SecondStartRefusal(const platform::SingleInstanceLock& lock) {
  const std::optional<platform::LockHolder> holder = lock.Holder();
  if (holder && holder->user != ::geteuid() && !holder->mayWrite)
    return "数据文件夹正被另一个用户（" + holder->userName +
           "）占用，该用户对它只有读取权限。请让该用户退出本程序后再启动；若不想被他人占用，请取消其他用户对数据文件夹"
           "的读取权限。";
  return "系统正在运行！不能重复启动";
}

MainWindow* g_mainWindow = nullptr;

constexpr const char* kTileCaptions[6] = {"会计凭证", "会计账簿", "会计报表", "人事管理", "工资管理", "单据中心"};
constexpr const char* kLinkCaptions[10] = {"总分类账", "三栏明细账", "多栏科目账簿", "会计报表", "辅助报表",
                                           "报表设计", "会计设置",   "凭证汇总",     "差旅专管", "单位权限"};
constexpr const char* kToolCaptions[2] = {"帮助", "锁定"};
constexpr const char* kPublisher = "Tavrin软件工作室";

std::vector<std::uint8_t> FileBytes(const std::string& path) {
  std::string bytes;
  if (!platform::ReadFileBytes(path, bytes)) return {};
  return std::vector<std::uint8_t>(bytes.begin(), bytes.end());
}

}  // namespace

MainWindow* TheMainWindow() { return g_mainWindow; }

void ShowNoRightMessage() {
  const uikit::KitWindowRef owner = g_mainWindow ? g_mainWindow->Handle() : uikit::KitWindowRef();
  uikit::ShowMessageBox(core::Kit(core::KitGroup::MainWindow), owner, "你没有操作权限", 0, "系统提示:", 64);
}

MainWindow::MainWindow(MainWindowSetup setup) : setup_(std::move(setup)) {}

MainWindow::~MainWindow() {
  // The form's handlers, the kit host's callbacks and the data host all reach
  // this object: a window still open when the object goes ends with it, unasked.
  if (IsOpen()) {
    quitting_ = true;
    platform::forms::CloseFormUnasked(form_);
  }
  if (g_mainWindow == this) g_mainWindow = nullptr;
}

uikit::KitWindowRef MainWindow::Handle() const { return uikit::KitWindowRef(form_); }

uikit::DuiWindow& MainWindow::Host() const { return *core::Globals().MainDuiWindow; }

bool MainWindow::IsOpen() const { return form_ && form_->IsOpen(); }

bool MainWindow::Load() {
  // The form has no name: the runtime refuses a second form of one name, and a
  // second copy must reach its own single-instance guard to say why it ends.
  platform::forms::FormDefinition definition;
  definition.caption = core::kProgramTitle;
  definition.width = 1000;
  definition.height = 680;
  definition.frameless = true;  // the kit draws frame and caption
  definition.menus = MainMenuDefinition();
  form_ = new platform::forms::Form(definition);
  platform::forms::KeepEscape(*form_);  // the program ends by its close button, after a question
  // The menu groups are popped up from the drawn navigation; no menu bar shows.
  if (auto* bar = form_->Window()->findChild<QMenuBar*>()) bar->hide();
  for (const std::string& item : MainMenuItems())
    form_->On(item, EventKind::Menu, [item](platform::forms::Event&) { RunMainMenuItem(item); });
  form_->On("", EventKind::Created, [this](platform::forms::Event&) { Created(); });
  form_->On("", EventKind::QueryClose, [this](platform::forms::Event& e) { e.cancel = !QueryClose(); });
  form_->On("", EventKind::Destroyed, [this](platform::forms::Event&) { Destroyed(); });
  g_mainWindow = this;
  if (!platform::forms::OpenForm(form_, nullptr, false)) {
    delete form_;
    form_ = nullptr;
    return false;
  }
  return started_;
}

void MainWindow::Created() {
  started_ = Start();
  if (!started_) Quit();
}

bool MainWindow::Start() {
  const uikit::KitWindowRef window(*form_);
  uikit::KitInstance& kit = core::Kit(core::KitGroup::MainWindow);

  // One copy per data folder: the lock lives in it, so every copy that works
  // on that folder meets it, whoever runs it, whatever its runtime folder or
  // path to it.
  // The first start makes a missing data folder, private to its user.
  if (!MakeDataFolder(setup_.programFolder)) {
    uikit::ShowMessageBox(kit, window, "数据文件夹不能建立：" + platform::FsLastError());
    return false;
  }
  lock_ = std::make_unique<platform::SingleInstanceLock>(core::kProgramTitle, setup_.programFolder);
  if (!lock_->TryAcquire()) {
    const std::string refusal = SecondStartRefusal(*lock_);
    // The running copy's windows come to the front, with the keyboard, once the message is
    // answered (without a window manager the keyboard would stay with the closed box, on no
    // window). Not before: the running copy taking the keyboard as the box maps would keep it
    // from the box (a manager gives no new window the keyboard just taken by another).
    uikit::ShowMessageBox(kit, window, refusal);
    // The closed box leaves the screen first: a window manager that hands the keyboard on as it
    // goes does so before the running copy asks for its window in front, not after.
    platform::forms::ProcessEvents();
    platform::AskRunningCopyToFront(*lock_);
    lock_.reset();
    return false;
  }
  frontRequests_ =
      std::make_unique<platform::FrontRequestListener>(*lock_, [] { platform::forms::BringShownFormsToFront(); });
  folderGuard_ = std::make_unique<DataFolderGuard>(*lock_, setup_.programFolder);
  // Writes stop at once when the folder is renamed; the user hears of it within a moment.
  auto* folderWatch = new QTimer(form_->Window());
  QObject::connect(folderWatch, &QTimer::timeout, form_->Window(), [this] {
    if (folderGuard_ && folderGuard_->MovedNews())
      platform::forms::RuntimeMessageBox(kDataFolderMovedMessage, 48, "", form_->Window());
  });
  folderWatch->start(2000);
  // A restore or an import that a crash interrupted is finished or undone
  // before anything reads the data.
  std::string restoreMessage;
  const datamgmt::InterruptedRestore restore =
      datamgmt::SettleInterruptedRestore(setup_.programFolder, &restoreMessage);
  // From here a restore or an import answers before its old data is gone.
  datamgmt::RemoveSwapLeftoversAside(true);
  if (!restoreMessage.empty()) uikit::ShowMessageBox(kit, window, restoreMessage);
  if (restore == datamgmt::InterruptedRestore::Failed) return false;
  // The temporary files of writes a crash cut short (this copy holds the
  // folder's lock, so no other copy writes them any more).
  platform::RemoveKilledWriteLeftovers(setup_.programFolder);

  uikit::DuiWindow& host = Host();
  host.SetOnSized([this](int width, int height) { LayOut(width, height); });
  host.SetOnClick([this](const uikit::KitControlEvent& event) { NavClick(event.ControlId, event.Kind); });
  host.SetOnSystemCommand([this](uikit::KitSystemCommand command) { return TogglePlacement(command); });

  // The skin is remembered under the first 8 bytes of the title, the key the
  // skin switch writes under too.
  const std::string skinPath =
      platform::IniRead(setup_.programFolder + "/dycc.ini", "皮肤", platform::TextLeft(form_->Caption(), 8),
                        platform::InstalledPath(setup_.programFolder, "skin/bk/2.jpg"));
  uikit::AttachOptions options;
  options.ThemeColour = 0;
  options.CaptionFlags = 255;
  options.StretchSkin = 1;
  options.FrameStyle = 5;
  host.Attach(window, FileBytes(skinPath), options);
  host.CaptionButtonOp(64, 2, std::string("点我可以换肤哟"));

  CreateNavigation();
  // While a modal window waits the main window takes no click: 帮助 and 锁定 look it.
  new core::WindowBlockingWatch(form_->Window(), [this](bool blocked) {
    for (const auto& tool : tools_)
      if (tool) tool->UserData(blocked ? 1 : 0);
  });
  CreateLabels(window.ClientWidth(), window.ClientHeight());
  platform::forms::EnableVisualStyles(true);

  core::SignInState& signIn = core::SignIn();
  signIn.passwords = core::BuildPasswordStore(setup_.settings);
  SetProgramFolders(signIn, setup_.programFolder);

  window.SetTitle(std::string(core::kProgramTitle) + core::kVersionText);
  SetDataHost({form_, setup_.programFolder, [this] { SwitchOperator(true); }});
  // Saves a crash interrupted are settled before anything copies the tables.
  if (!platform::TableSettleFolder(setup_.programFolder)) {
    platform::forms::RuntimeMessageBox("上次程序中断时有数据表没有保存完，现在未能整理：\n" +
                                           platform::TableLastError() +
                                           "\n请让数据文件夹可以写入（或关闭使用它的其他程序）后重新启动本程序。",
                                       48, "", form_->Window());
  }
  // A first run cut short while it moved its files in runs again now.
  if (const std::string firstRunCut = SettleInterruptedFirstRun(setup_.programFolder); !firstRunCut.empty())
    platform::forms::RuntimeMessageBox(firstRunCut, 48, "", form_->Window());
  if (NeedsFirstRun(setup_.programFolder)) {
    FirstRunInputs inputs;
    inputs.programFolder = setup_.programFolder;
    inputs.passwords = signIn.passwords;
    inputs.defaultOperatorPassword = setup_.settings.defaultOperatorPassword;
    inputs.hashCost = setup_.settings.hashCost;
    inputs.templatePassword = TemplatePasswordOf(InstalledTemplateFolder(setup_.programFolder));
    inputs.message = [this](const std::string& text) {
      platform::forms::RuntimeMessageBox(text, 16, "", form_->Window());
    };
    inputs.demoData = FirstRunDemoSteps(setup_.programFolder, signIn.passwords, inputs.message);
    std::string error;
    if (!FirstRunSetup(inputs, &error)) {
      platform::forms::RuntimeMessageBox("首次运行设置失败，程序文件夹未作改动，程序将退出。\n" + error, 16, "",
                                         form_->Window());
      return false;
    }
  }
  RemoveKilledBackupLeftovers();
  // The copies earlier versions kept (a unit's year of vouchers): nothing reads them now.
  datamgmt::RemoveRetiredBookFiles(setup_.programFolder);
  // A unit folder an add or re-code left unfinished goes, or becomes its unit's;
  // a delete cut short is finished or undone, and the user is told which.
  for (const std::string& told : operators::SettleUnfinishedUnitFolders(
           setup_.programFolder, core::RevealPassword(signIn.passwords, core::kTablePasswordIndex)))
    platform::forms::RuntimeMessageBox(told, 64, "", form_->Window());
  // An automatic backup that failed with nobody to read it is told now.
  TellAutoBackupFailures();
  // After the first run: a folder not set up yet holds nothing a restore could take back.
  if (StartupBackupCheck(setup_.programFolder, signIn.passwords, platform::CurrentTime())) RunAutoBackup(1);

  if (!SignInThroughLogin(false)) return false;
  // Maximised once the window shows: showing it would otherwise restore it.
  QTimer::singleShot(0, form_->Window(), [this] { ShowSignedIn(); });
  return true;
}

void MainWindow::ShowMaximised() {
  const uikit::KitWindowRef window = Handle();
  if (!window) return;
  if (window.IsMaximized()) {
    window.ShowMaximized();  // keeps the work-area size it was given
  } else {
    if (!window.IsVisible() || window.IsMinimized()) window.ShowNormal();
    TogglePlacement(uikit::KitSystemCommand::Maximize);
  }
  LayOutNow();
}

void MainWindow::ShowSignedIn() {
  const uikit::KitWindowRef window = Handle();
  if (!window) return;
  // Minimised before the lock (and hidden since) it would come back minimised.
  platform::win::LeaveMinimised(window.Widget());
  ShowMaximised();
  // The press on 锁定 left the kit focus on it: a first Return would lock again.
  Host().ClearFocusControl();
  if (Handle()) platform::win::TakeKeyboard(window.Widget());
}

void MainWindow::LayOutNow() {
  const uikit::KitWindowRef window = Handle();
  if (!window) return;
  LayOut(window.ClientWidth(), window.ClientHeight());
  Host().RedrawControls(std::nullopt, 1);
}

// The caption's maximise and minimise buttons, a double click on the caption and
// the window menu all come here, so that the window fills the work area (and is laid out
// again) also where no window manager does it.
bool MainWindow::TogglePlacement(uikit::KitSystemCommand command) {
  // Without a window manager nothing could bring the main window back from minimised (no
  // task bar, no icon; the tiles that bring the other windows back are on it): it stays.
  if (command == uikit::KitSystemCommand::Minimize) return !platform::win::ManagerKeepsMinimisedWindows();
  const uikit::KitWindowRef window = Handle();
  if (togglingPlacement_ || !window || window.IsMinimized()) return false;
  const bool zoomed = window.IsMaximized();
  if (!(command == uikit::KitSystemCommand::Maximize && !zoomed) &&
      !(command == uikit::KitSystemCommand::Restore && zoomed))
    return false;
  togglingPlacement_ = true;
  core::ToggleMaximizeToWorkArea(window);
  togglingPlacement_ = false;
  if (Handle()) LayOutNow();
  return true;
}

void MainWindow::CreateNavigation() {
  uikit::KitInstance& kit = core::Kit(core::KitGroup::MainWindow);
  uikit::DuiWindow& host = Host();
  const uikit::Argb captionColour = uikit::ColorToArgb(0xFFFFFF, 200);
  for (int i = 1; i <= 10; ++i) {
    if (i <= 6) {
      uikit::ImageButtonOptions tile;
      tile.Image = FileBytes(platform::InstalledPath(setup_.programFolder, "skin/" + std::to_string(i) + ".png"));
      tile.ImageAbove = i != 2 && i != 3;
      tile.TextColour = captionColour;
      tile.Font.Size = 16;
      tile.FormatFlags = 1;
      const int width = i == 1 ? 160 : 100;
      const int height = i == 2 || i == 3 ? 56 : 80;
      tiles_[i - 1] = std::make_unique<uikit::DuiImageButton>(kit);
      tiles_[i - 1]->Create(host, kTileCaptions[i - 1], 0, 0, width, height, tile);
    }
    // Links 1 to 3 start under tile 2 (made at 0, 0 with 56 pixels height);
    // the layout moves every control at the first size change anyway.
    const int y = i <= 3 ? 56 + (i - 1) * 32 : 0;
    const int height = i <= 3 ? 32 : 28;
    links_[i - 1] = std::make_unique<uikit::DuiButton>(kit);
    links_[i - 1]->Create(host, kLinkCaptions[i - 1], 0, y, 100, height);
    if (i <= 2) {
      uikit::ButtonOptions tool;
      tool.TextColour = uikit::ColorToArgb(0, 160);
      tool.Font.Size = 14;
      tools_[i - 1] = std::make_unique<uikit::DuiButton>(kit);
      tools_[i - 1]->Create(host, kToolCaptions[i - 1], 0, 0, 70, 32, tool);
    }
  }
}

void MainWindow::CreateLabels(int width, int height) {
  uikit::KitInstance& kit = core::Kit(core::KitGroup::MainWindow);
  uikit::DuiWindow& host = Host();
  uikit::LabelOptions unit;
  unit.TextColour = uikit::ColorToArgb(0xFFFFFF, 200);
  unit.Font.Name = "宋体";
  unit.Font.Size = 20;
  unit.Font.Style = 1;
  unit.Alignment = 1;
  unit.TextEffect = 2;
  unitLabel_ = std::make_unique<uikit::DuiLabel>(kit);
  unitLabel_->Create(host, std::string("核算单位：") + kPublisher, (width - 120) / 2, 90, 399, 30, unit);

  uikit::LabelOptions footer;
  footer.TextColour = uikit::ColorToArgb(0, 200);
  footer.GradientMode = 2;
  footer.GradientStart = uikit::ColorToArgb(0x808080, 100);
  footer.GradientEnd = uikit::ColorToArgb(0xFFFFFF, 100);
  footer.Font.Size = 12;
  footer.Alignment = 1;
  footer.FormatFlags = 0;  // two lines
  footerLabel_ = std::make_unique<uikit::DuiLabel>(kit);
  footerLabel_->Create(host, std::string("只要做好凭证  工作已经完成\n") + kPublisher, 0, height - 39, width, 39,
                       footer);

  uikit::LabelOptions operatorOptions;
  operatorOptions.TextColour = uikit::ColorToArgb(0, 200);
  operatorOptions.Alignment = 1;
  operatorLabel_ = std::make_unique<uikit::DuiLabel>(kit);
  operatorLabel_->Create(host, "尚未登录", 0, height - 39, 200, 39, operatorOptions);

  uikit::LabelOptions notice;
  notice.TextColour = uikit::ColorToArgb(0xFFFFFF, 255);
  notice.Font.Size = 16;
  notice.Alignment = 1;
  notice.TextEffect = 1;
  noticeLabel_ = std::make_unique<uikit::DuiLabel>(kit);
  noticeLabel_->Create(host, "", 0, 0, 399, 28, notice);
}

bool MainWindow::SignInThroughLogin(bool relogin) {
  core::SignInState& signIn = core::SignIn();
  const core::PasswordStore passwords = signIn.passwords;
  for (;;) {
    if (!IsOpen()) return false;  // closed while a login was shown
    operators::LoginWindowSetup login;
    login.kit = &core::Kit(core::KitGroup::System);
    login.programFolder = setup_.programFolder;
    login.operatorTablePath = signIn.operatorTablePath;
    login.tablePassword = [passwords] { return core::RevealPassword(passwords, core::kTablePasswordIndex); };
    login.ownerCaption = form_->Caption();
    login.welcomeWord = core::kWelcomeWord;
    login.hashCost = setup_.settings.hashCost;
    login.ownerWindow = Handle();
    login.relogin = relogin;
    operators::LoginWindow window(std::move(login));
    const operators::LoginOutcome outcome = window.Run();
    if (!outcome.signedIn) return false;
    // A unit whose code names no unit folder is not taken over: ask again.
    if (FinishSignIn(signIn, outcome.login, setup_.programFolder)) break;
  }
  ShowSignInLabels();
  return true;
}

void MainWindow::ShowSignInLabels() {
  operatorLabel_->Text(core::OperatorLabelText(core::SignIn()));
  unitLabel_->Text(core::UnitLabelText(core::SignIn()));
}

void MainWindow::LayOut(int width, int height) {
  if (!tools_[1] || !noticeLabel_) return;  // sized before the controls exist
  const MainLayout m = LayoutMainLabels(width, height);
  auto move = [](uikit::DuiControl& control, const LayoutRect& r) { control.Move(r.x, r.y, r.width, r.height); };
  unitLabel_->Move(m.unitLabel.x, m.unitLabel.y);
  move(*footerLabel_, m.footerLabel);
  move(*operatorLabel_, m.operatorLabel);
  move(*noticeLabel_, m.noticeLabel);
  for (int i = 0; i < 10; ++i) {
    if (i < 6) move(*tiles_[i], m.tiles[i]);
    move(*links_[i], m.links[i]);
    if (i < 2) move(*tools_[i], m.tools[i]);
  }
}

bool MainWindow::QueryClose() {
  if (quitting_) return true;
  // The program's own question first: 否 leaves every window as it was, its work unasked.
  const int answer =
      uikit::ShowMessageBox(core::Kit(core::KitGroup::MainWindow), Handle(), "是否关闭程序?", 4, "系统提示:", 64);
  if (answer == uikit::MbNo) return false;
  // Then each window holding typed work, over that window: one kept open with its work
  // keeps the program.
  if (!core::AskAboutTypedWork()) return false;
  // Last the shutdown backup, which then holds what those questions saved.
  if (ShutdownBackupCheck(setup_.programFolder, core::SignIn().passwords)) RunAutoBackup(2);
  return true;
}

void MainWindow::SwitchOperator(bool dataReplaced) {
  // 退出 at an earlier login ended the program: there is no window to lock.
  if (!IsOpen()) return;
  if (dataReplaced)
    DropModuleWindows({form_});
  else if (!CloseModuleWindows({form_}))
    return;
  // The main window leaves the screen once the sign-in has the keyboard, not before: keys typed
  // at once after 锁定 land in it meanwhile and go on to the sign-in; hidden first, they would
  // reach no window of the program at all.
  const auto hideOnce = std::make_shared<QMetaObject::Connection>();
  *hideOnce =
      QObject::connect(qApp, &QGuiApplication::focusWindowChanged, Handle().Widget(), [this, hideOnce](QWindow* now) {
        const uikit::KitWindowRef window = Handle();
        if (now == nullptr || !window || now == window.Widget()->windowHandle()) return;
        QObject::disconnect(*hideOnce);
        window.Hide();
      });
  core::BeginOperatorSwitch(core::SignIn());
  const bool signedIn = SignInThroughLogin(true);
  QObject::disconnect(*hideOnce);
  if (!signedIn) {
    Quit();
    return;
  }
  ShowSignedIn();
}

void MainWindow::Quit() {
  quitting_ = true;
  platform::forms::CloseForm(form_);
}

void MainWindow::Destroyed() {
  for (auto& tile : tiles_) tile.reset();
  for (auto& link : links_) link.reset();
  for (auto& tool : tools_) tool.reset();
  unitLabel_.reset();
  footerLabel_.reset();
  operatorLabel_.reset();
  noticeLabel_.reset();
  if (Host().IsAttached()) Host().DetachNow();
  Host().SetOnSized({});
  Host().SetOnClick({});
  Host().SetOnSystemCommand({});
  frontRequests_.reset();
  // The old data of a restore still being removed goes before the folder's lock.
  datamgmt::RemoveSwapLeftoversAside(false);
  folderGuard_.reset();
  lock_.reset();
  form_ = nullptr;
  SetDataHost({});
  if (g_mainWindow == this) g_mainWindow = nullptr;
  if (setup_.ended) setup_.ended();
}

}  // namespace app
