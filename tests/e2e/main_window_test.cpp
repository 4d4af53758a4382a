#include "app/main_window.h"

#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QWidget>
#include <cstdlib>
#include <filesystem>

#include "app/first_run.h"
#include "app/main_layout.h"
#include "app/module_entries.h"
#include "app/template_folder.h"
#include "core/password_store.h"
#include "core/program_identity.h"
#include "core/program_lifetime.h"
#include "core/sign_in_state.h"
#include "datamgmt/backup_window.h"
#include "datamgmt/cleanup_window.h"
#include "datamgmt/pack_staging.h"
#include "datamgmt/transfer_window.h"
#include "datamgmt/update_check.h"
#include "e2e_program.h"
#include "form_driver.h"
#include "operators/login_window.h"
#include "operators/units.h"
#include "platform/forms/form.h"
#include "platform/forms/modal.h"
#include "platform/forms/runtime.h"
#include "platform/forms/unasked_close.h"
#include "platform/fs/file_io.h"
#include "platform/fs/folders.h"
#include "platform/grid/grid_control.h"
#include "platform/ini/encrypted_ini.h"
#include "platform/ini/ini_file.h"
#include "platform/instance/single_instance.h"
#include "platform/win/win.h"
#include "platform/win/window_manager.h"
#include "screen_checks.h"
#include "support/event_waits.h"
#include "support/failing_writes.h"
#include "support/read_only_folder.h"
#include "support/test_support.h"
#include "support/user_reason.h"
#include "support/window_closing.h"
#include "uikit/caption_button.h"
#include "uikit/dui_button.h"
#include "uikit/dui_edit.h"
#include "uikit/dui_image_button.h"
#include "uikit/dui_label.h"
#include "uikit/dui_window.h"
#include "uikit/message_box.h"

namespace {

using platform::forms::ModalAnswer;
using platform::forms::ModalKind;
using platform::forms::ModalRequest;

// The style of the main window's caption button that shows the about box.
constexpr int kAboutCaptionButtonStyle = 128;

// What a program folder holds, less the one-copy lock of the data folder: the
// lock holds no data and the next start takes it again.
QStringList FolderEntriesButTheLock(const std::string& path) {
  QStringList entries =
      QDir(QString::fromStdString(path)).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
  entries.removeIf([](const QString& name) { return name.startsWith("tavrin-instance-") && name.endsWith(".lock"); });
  return entries;
}

// The real main window in a fresh program folder holding what the build puts
// beside the program (template folder and skins). The login is answered as a
// user would: group 管理员, operator "yyy", the first unit, the default password.
class MainWindowFlow : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { e2e::StartKitsOnce(); }

  void SetUp() override {
    ASSERT_TRUE(e2e::CopyShippedFiles(folder)) << platform::FsLastError();
    settings = e2e::CheapSettings();
    app::SetModuleEntryObserver([this](const std::string& entry) { entries.push_back(entry); });
    driver = std::make_unique<e2e::FormDriver>(settings.defaultOperatorPassword);
    driver->DriveForm(operators::kLoginWindowName, [this](platform::forms::Form&) { AnswerLogin(); });
  }

  void TearDown() override {
    app::SetModuleEntryObserver({});
    for (auto& window : windows) Close(*window, uikit::MbYes);
    platform::forms::ProcessEvents();
  }

  // The login answered as a user would, counted and its moment noted.
  void AnswerLogin() {
    ++logins;
    if (app::TheMainWindow()) labelAtLogin = app::TheMainWindow()->OperatorLabel().Text();
    operators::LoginWindow* login = operators::LoginWindow::Active();
    if (!login) return;
    platform::forms::Form& form = login->Form();
    form.SetListIndex("用户组框", 0);
    form.SetListIndex("姓名框", 0);
    form.SetListIndex("单位组合框", 0);
    login->PasswordBox().Text(settings.defaultOperatorPassword);
    if (!loginShot.empty()) platform::forms::GrabWindow(form.Window(), loginShot);
    login->ClickButton(exitAtLogin ? 3 : 1);
  }

  app::MainWindow& Start(bool expectRunning = true, const std::string& programFolder = {}) {
    app::MainWindowSetup setup;
    setup.programFolder = programFolder.empty() ? folder.path() : programFolder;
    setup.settings = settings;
    setup.ended = [this] { ++ended; };
    windows.push_back(std::make_unique<app::MainWindow>(std::move(setup)));
    EXPECT_EQ(windows.back()->Load(), expectRunning);
    // The window shows and is maximised; on a real X server its new size comes a moment later.
    if (expectRunning) WaitFor([&] { return FillsTheWorkArea(*windows.back()); });
    platform::forms::ProcessEvents();
    return *windows.back();
  }

  static bool WaitFor(const std::function<bool()>& condition, int milliseconds = testsupport::kWaitGuardMs) {
    QElapsedTimer clock;
    clock.start();
    while (!condition() && clock.elapsed() < milliseconds) platform::forms::ProcessEvents();
    return condition();
  }

  static platform::win::RECT WorkArea() {
    platform::win::RECT area{};
    platform::win::SystemParametersInfo(platform::win::SPI_GETWORKAREA, 0, &area, 0);
    return area;
  }

  static bool FillsTheWorkArea(app::MainWindow& window) {
    platform::win::RECT r{};
    const platform::win::RECT area = WorkArea();
    return window.IsOpen() && platform::win::GetWindowRect(window.Handle(), &r) && r.left == area.left &&
           r.top == area.top && r.right == area.right && r.bottom == area.bottom;
  }

  // The navigation stands where the layout puts it for the window's present size.
  static void ExpectLaidOut(app::MainWindow& window) {
    platform::win::RECT client{};
    platform::win::GetClientRect(window.Handle(), &client);
    const app::MainLayout layout = app::LayoutMainLabels(client.right, client.bottom);
    EXPECT_EQ(window.Tile(1).Left(), layout.tiles[0].x);
    EXPECT_EQ(window.Tile(1).Top(), layout.tiles[0].y);
    EXPECT_EQ(window.Link(10).Top(), layout.links[9].y);
    EXPECT_EQ(window.Tool(2).Left(), layout.tools[1].x);
    EXPECT_EQ(window.FooterLabel().Top(), layout.footerLabel.y);
  }

  bool Close(app::MainWindow& window, int answer) {
    if (!window.IsOpen()) return true;
    driver->messageAnswer = answer;
    return platform::forms::CloseForm(window.Form());
  }

  // A hand's click on a drawn control of the main window once the keyboard has come to it,
  // back when the window has taken it in.
  static void ClickByHand(app::MainWindow& window, const uikit::DuiControl& control) {
    ASSERT_TRUE(e2e::ClickDrawnOnceTheKeyboardComes(*window.Form(), control));
  }

  // The windows a click left open beside the main window closed, so that none stands over the
  // control clicked next.
  static void CloseAllBut(app::MainWindow& window) {
    for (platform::forms::Form* open : platform::forms::OpenForms())
      if (open != window.Form()) platform::forms::CloseFormUnasked(open);
    platform::forms::ProcessEvents();
  }

  testsupport::ScopedProgramFolder folder;
  core::InstallationSettings settings = core::DefaultInstallationSettings();
  std::unique_ptr<e2e::FormDriver> driver;
  std::vector<std::unique_ptr<app::MainWindow>> windows;
  std::vector<std::string> entries;
  int logins = 0;
  int ended = 0;
  bool exitAtLogin = false;
  std::string loginShot;
  std::string labelAtLogin;
};

TEST_F(MainWindowFlow, FirstStartSetsUpSignsInAndShowsWhoIsSignedIn) {
  loginShot = testsupport::OutputFolder("e2e") + "/login_window.png";
  app::MainWindow& window = Start();
  EXPECT_EQ(logins, 1);
  EXPECT_EQ(labelAtLogin, "尚未登录");
  EXPECT_TRUE(driver->messages.empty());
  EXPECT_TRUE(platform::FileExists(folder / "cdk/cdk.edb")) << "the first run ran before the login";

  EXPECT_EQ(platform::win::GetWindowText(window.Handle()), "Tavrin财务综合管理系统8.65.0.0");
  EXPECT_EQ(window.OperatorLabel().Text(), "分 组：管理员    姓 名：yyy");
  EXPECT_EQ(window.UnitLabel().Text(), "核算单位：演示单位");
  EXPECT_EQ(core::HasRight("会计帐薄"), 1);
  EXPECT_EQ(core::HasRight("不存在的权限"), 0);
  EXPECT_EQ(core::SignIn().unitFolder, folder / "hsk/1001");
  EXPECT_GT(core::SignIn().accountList.size(), 1u) << "the demo unit's chart is loaded";

  // Maximised to the work area and laid out for that size.
  EXPECT_TRUE(FillsTheWorkArea(window));
  EXPECT_TRUE(platform::win::IsZoomed(window.Handle()));
  ExpectLaidOut(window);

  platform::forms::ProcessEvents();
  EXPECT_TRUE(
      platform::forms::GrabWindow(window.Form()->Window(), testsupport::OutputFolder("e2e") + "/main_window.png"));
}

TEST_F(MainWindowFlow, ASecondCopyEndsBeforeTheLogin) {
  Start();
  ASSERT_EQ(logins, 1);
  app::MainWindow& second = Start(false);
  EXPECT_EQ(driver->messages, std::vector<std::string>{"系统正在运行！不能重复启动"});
  EXPECT_EQ(logins, 1) << "the second copy shows no login";
  EXPECT_FALSE(second.IsOpen());
  EXPECT_EQ(ended, 1);
  EXPECT_TRUE(windows.front()->IsOpen()) << "the first copy runs on";
}

TEST_F(MainWindowFlow, TheSameFolderWrittenAnotherWayIsTheSameCopy) {
  Start();
  ASSERT_EQ(logins, 1);
  app::MainWindow& second = Start(false, folder.path() + "/./");
  EXPECT_EQ(driver->messages, std::vector<std::string>{"系统正在运行！不能重复启动"});
  EXPECT_FALSE(second.IsOpen());
}

// The lock lives in the data folder: a copy started with another runtime
// folder (another session, another XDG_RUNTIME_DIR) meets it all the same.
TEST_F(MainWindowFlow, ACopyWithAnotherRuntimeFolderIsRefused) {
  Start();
  ASSERT_EQ(logins, 1);
  std::string runtime = (std::filesystem::temp_directory_path() / "tavrin-runtime-XXXXXX").string();
  ASSERT_NE(::mkdtemp(runtime.data()), nullptr);  // mode 0700, as a runtime folder is
  const char* before = std::getenv("XDG_RUNTIME_DIR");
  const std::string saved = before ? before : "";
  ::setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
  app::MainWindow& second = Start(false);
  if (before)
    ::setenv("XDG_RUNTIME_DIR", saved.c_str(), 1);
  else
    ::unsetenv("XDG_RUNTIME_DIR");
  std::filesystem::remove_all(runtime);
  EXPECT_EQ(driver->messages, std::vector<std::string>{"系统正在运行！不能重复启动"});
  EXPECT_FALSE(second.IsOpen());
  EXPECT_EQ(logins, 1);
}

// Another user's start on the same books meets the lock as well: in a folder
// both may write, and in one where the other user may only read, whatever the
// umask the running copy made its files under.
TEST_F(MainWindowFlow, AnotherUsersStartIsRefused) {
  if (::geteuid() != 0) GTEST_SKIP() << "starting as another user needs root";
  const mode_t umaskBefore = ::umask(077);
  Start();
  ::umask(umaskBefore);
  ASSERT_EQ(logins, 1);
  const auto startAsNobody = [&] {
    driver->messages.clear();
    const testsupport::FilesAsNobody asNobody;
    return Start(false).IsOpen();
  };
  ASSERT_EQ(::chmod(folder.path().c_str(), 0777), 0);
  EXPECT_FALSE(startAsNobody()) << "in a folder both may write";
  EXPECT_EQ(driver->messages, std::vector<std::string>{"系统正在运行！不能重复启动"});
  ASSERT_EQ(::chmod(folder.path().c_str(), 0755), 0);
  EXPECT_FALSE(startAsNobody()) << "in a folder the other user may only read";
  EXPECT_EQ(driver->messages, std::vector<std::string>{"系统正在运行！不能重复启动"});
  EXPECT_EQ(logins, 1) << "the other user's copy shows no login";
  EXPECT_TRUE(windows.front()->IsOpen()) << "the first copy runs on";
}

// A user who may only read the data folder can hold its lock without running
// anything on the books: the start says so, not "系统正在运行", whether that
// user holds the lock as a copy of the program does or shares it (a shared
// lock keeps this copy out just the same).
TEST_F(MainWindowFlow, AFolderHeldByAReaderIsToldAsSuch) {
  if (::geteuid() != 0) GTEST_SKIP() << "holding the lock as another user needs root";
  if (!testsupport::OtherUsersReach(folder.path()))
    GTEST_SKIP() << "another user cannot reach the temporary folder " << folder.path() << " (a private $TMPDIR)";
  ASSERT_EQ(::chmod(folder.path().c_str(), 0755), 0);
  for (const bool shared : {false, true}) {
    SCOPED_TRACE(shared ? "a shared lock" : "the program's own lock");
    driver->messages.clear();
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t reader = ::fork();
    if (reader == 0) {
      char held = '0';
      if (::setgroups(0, nullptr) == 0 && ::setgid(65534) == 0 && ::setuid(65534) == 0) {
        static platform::SingleInstanceLock lock(core::kProgramTitle, folder.path());
        const int fd = shared ? ::open(folder.path().c_str(), O_RDONLY | O_DIRECTORY) : -1;
        if (shared ? fd >= 0 && ::flock(fd, LOCK_SH | LOCK_NB) == 0 : lock.TryAcquire()) held = '1';
      }
      (void)!::write(ready[1], &held, 1);
      for (;;) ::pause();
    }
    ::close(ready[1]);
    char held = 'x';
    (void)!::read(ready[0], &held, 1);
    ::close(ready[0]);
    if (held == '1') {
      app::MainWindow& start = Start(false);
      EXPECT_FALSE(start.IsOpen());
    }
    ::kill(reader, SIGKILL);
    ::waitpid(reader, nullptr, 0);
    ASSERT_EQ(held, '1') << "the reader could not take the lock";
    EXPECT_EQ(driver->messages,
              std::vector<std::string>{
                  "数据文件夹正被另一个用户（nobody）占用，该用户对它只有读取权限。"
                  "请让该用户退出本程序后再启动；若不想被他人占用，请取消其他用户对数据文件夹的读取权限。"});
  }
  EXPECT_EQ(logins, 0) << "the refused start shows no login";
}

TEST_F(MainWindowFlow, RestoreAndMaximiseLayTheWindowOutAgain) {
  app::MainWindow& window = Start();
  const platform::win::HWND hwnd = window.Handle();
  // As the caption's maximise button and a double click on the caption ask for it.
  platform::win::SendMessage(hwnd, platform::win::WM_SYSCOMMAND, platform::win::SC_RESTORE, 0);
  ASSERT_TRUE(WaitFor([&] { return !FillsTheWorkArea(window); }));
  EXPECT_FALSE(platform::win::IsZoomed(hwnd));
  platform::win::RECT restored{};
  platform::win::GetWindowRect(hwnd, &restored);
  EXPECT_EQ(restored.right - restored.left, 1000);
  ExpectLaidOut(window);
  // A person's next click comes after the X server has answered the restore.
  testsupport::AfterARoundTrip();

  platform::win::SendMessage(hwnd, platform::win::WM_SYSCOMMAND, platform::win::SC_MAXIMIZE, 0);
  ASSERT_TRUE(WaitFor([&] { return FillsTheWorkArea(window); }));
  EXPECT_TRUE(platform::win::IsZoomed(hwnd));
  ExpectLaidOut(window);
  EXPECT_TRUE(platform::forms::GrabWindow(window.Form()->Window(),
                                          testsupport::OutputFolder("e2e") + "/main_window_maximised_again.png"));
}

// Where no window manager runs (offscreen, a bare X server) nothing could bring the main window
// back from minimised: its minimise leaves it on the screen, maximised as it was.
TEST_F(MainWindowFlow, WithoutAWindowManagerTheMainWindowDoesNotMinimise) {
  app::MainWindow& window = Start();
  if (platform::win::WindowManagerPresent()) GTEST_SKIP() << "a window manager runs";
  const platform::win::HWND hwnd = window.Handle();
  platform::win::SendMessage(hwnd, platform::win::WM_SYSCOMMAND, platform::win::SC_MINIMIZE, 0);
  testsupport::AfterARoundTrip();  // whatever the minimise asked of the X server is done
  EXPECT_FALSE(platform::win::IsIconic(hwnd));
  EXPECT_TRUE(e2e::ShownOnScreen(window.Form()->Window()));
  EXPECT_TRUE(FillsTheWorkArea(window));
}

TEST_F(MainWindowFlow, AFailedFirstRunIsReportedAndChangesNothing) {
  ASSERT_TRUE(QDir(QString::fromStdString(folder / "ys")).removeRecursively());
  const QStringList before = FolderEntriesButTheLock(folder.path());
  Start(false);
  ASSERT_EQ(driver->messages.size(), 1u);
  EXPECT_EQ(driver->messages[0].rfind("首次运行设置失败", 0), 0u) << driver->messages[0];
  EXPECT_EQ(logins, 0);
  EXPECT_EQ(ended, 1);
  EXPECT_EQ(FolderEntriesButTheLock(folder.path()), before);
}

// A template table of noise is not copied in: the first run is refused, the
// message names the file, and the data folder stays as it was.
TEST_F(MainWindowFlow, AFirstRunOverADamagedTemplateNamesTheFile) {
  ASSERT_TRUE(platform::WriteFileBytes(folder / "ys/hsk/1001/zzkm.edb", "\x07noise!"));
  const QStringList before = FolderEntriesButTheLock(folder.path());
  Start(false);
  ASSERT_EQ(driver->messages.size(), 1u);
  EXPECT_EQ(driver->messages[0].rfind("首次运行设置失败", 0), 0u) << driver->messages[0];
  EXPECT_NE(driver->messages[0].find("“ys/hsk/1001/zzkm.edb”不能读取"), std::string::npos) << driver->messages[0];
  EXPECT_EQ(testsupport::ForeignPartOfReason(driver->messages[0], folder.path()), "") << driver->messages[0];
  EXPECT_EQ(logins, 0);
  EXPECT_EQ(FolderEntriesButTheLock(folder.path()), before);
}

// A disk that refuses the first run's writes: the message names the file that
// could not be written as it would lie in the data folder (never a temporary
// copy or the staging folder), in Chinese, and the folder stays as it was.
TEST_F(MainWindowFlow, AFirstRunOnAFullDiskNamesTheFileItCouldNotWrite) {
  const QStringList before = FolderEntriesButTheLock(folder.path());
  testsupport::WithFileWritesFailing([&] { Start(false); }, 4096);
  ASSERT_EQ(driver->messages.size(), 1u);
  const std::string& said = driver->messages[0];
  EXPECT_EQ(said.rfind("首次运行设置失败", 0), 0u) << said;
  EXPECT_NE(said.find("”不能写入："), std::string::npos) << said;
  EXPECT_EQ(said.find(".tmp"), std::string::npos) << said;
  EXPECT_EQ(said.find(app::kFirstRunStagingFolder), std::string::npos) << said;
  EXPECT_EQ(testsupport::ForeignPartOfReason(said, folder.path()), "") << said;
  EXPECT_EQ(logins, 0);
  EXPECT_EQ(FolderEntriesButTheLock(folder.path()), before);
}

// A restore or an import stopped before its swap left its unpacked copy: the
// next start removes it and tells the user, then goes on.
TEST_F(MainWindowFlow, ARestoreStoppedBeforeItsSwapIsToldAtTheNextStart) {
  ASSERT_TRUE(QDir().mkpath(QString::fromStdString(folder / ".restore/new/hsk/1001")));
  ASSERT_TRUE(platform::WriteFileBytes(folder / ".restore/new/hsk/1001/pz.edb", "unpacked, never used"));
  Start();
  ASSERT_FALSE(driver->messages.empty());
  EXPECT_EQ(driver->messages[0], "上次的数据恢复或导入在替换数据之前被中断，没有完成：数据仍是之前的数据。");
  EXPECT_FALSE(QDir(QString::fromStdString(folder / ".restore")).exists());
  EXPECT_EQ(logins, 1);
}

TEST_F(MainWindowFlow, ExitAtTheLoginEndsTheProgram) {
  exitAtLogin = true;
  app::MainWindow& window = Start(false);
  EXPECT_FALSE(window.IsOpen());
  EXPECT_EQ(ended, 1);
}

TEST_F(MainWindowFlow, TheCloseQuestionKeepsTheProgramOnNo) {
  app::MainWindow& window = Start();
  struct Case {
    int answer;
    bool closes;
  };
  // 否 keeps it; Esc or the box's close button (result 1) close like 是.
  for (const Case c : {Case{uikit::MbNo, false}, Case{uikit::MbCancel, true}}) {
    driver->messages.clear();
    EXPECT_EQ(Close(window, c.answer), c.closes);
    EXPECT_EQ(driver->messages, std::vector<std::string>{"是否关闭程序?"});
    EXPECT_EQ(window.IsOpen(), !c.closes);
  }
  EXPECT_EQ(ended, 1);
}

TEST_F(MainWindowFlow, NavigationChecksTheRightOfEachControl) {
  app::MainWindow& window = Start();
  struct Case {
    const char* what;
    std::function<uikit::DuiControl&()> control;
    const char* right;  // taken away for the refused click; nullptr: none needed
    const char* entry;  // what runs when allowed; nullptr: nothing at all
  };
  const Case cases[] = {
      {"link 总分类账", [&]() -> uikit::DuiControl& { return window.Link(1); }, "会计帐薄", "ledger 3"},
      {"link 多栏科目账簿", [&]() -> uikit::DuiControl& { return window.Link(3); }, "会计帐薄", "ledger 6"},
      {"link 报表设计", [&]() -> uikit::DuiControl& { return window.Link(6); }, "会计报表", "ledger 9"},
      {"link 凭证汇总", [&]() -> uikit::DuiControl& { return window.Link(8); }, "凭证汇总", "ledger 2"},
      {"link 差旅专管", [&]() -> uikit::DuiControl& { return window.Link(9); }, "差旅专管", "travel"},
      {"link 单位权限", [&]() -> uikit::DuiControl& { return window.Link(10); }, "管理员权", "permissions"},
      {"tile 会计凭证", [&]() -> uikit::DuiControl& { return window.Tile(1); }, "会计凭证", "ledger 1"},
      {"tile 人事管理", [&]() -> uikit::DuiControl& { return window.Tile(4); }, "人事档案", "personnel"},
      {"tile 工资管理", [&]() -> uikit::DuiControl& { return window.Tile(5); }, "工资管理", "payroll"},
      {"tile 单据中心", [&]() -> uikit::DuiControl& { return window.Tile(6); }, "会计凭证", "documents"},
      {"tile 会计账簿", [&]() -> uikit::DuiControl& { return window.Tile(2); }, nullptr, nullptr},
  };
  const operators::RightsList granted = core::SignIn().rights;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    core::SignIn().rights = granted;
    entries.clear();
    driver->messages.clear();
    ASSERT_NO_FATAL_FAILURE(ClickByHand(window, c.control()));
    EXPECT_EQ(entries, c.entry ? std::vector<std::string>{c.entry} : std::vector<std::string>{});
    EXPECT_TRUE(driver->messages.empty());
    CloseAllBut(window);

    // Every right refused: the controls that need one say so and do nothing.
    for (int& flag : core::SignIn().rights.flags) flag = 0;
    entries.clear();
    ASSERT_NO_FATAL_FAILURE(ClickByHand(window, c.control()));
    EXPECT_EQ(driver->messages, c.right ? std::vector<std::string>{"你没有操作权限"} : std::vector<std::string>{});
    EXPECT_EQ(entries.empty(), c.right != nullptr || c.entry == nullptr);
  }
  core::SignIn().rights = granted;
}

TEST_F(MainWindowFlow, AMouseClickOnALinkReachesTheNavigation) {
  app::MainWindow& window = Start();
  // The link opens its ledger window, closed again by the handler.
  const uikit::KitRect r = window.Link(2).GetRect();
  const auto at = platform::win::MAKELPARAM(int(r.x + r.width / 2), int(r.y + r.height / 2));
  platform::win::SendMessage(window.Handle(), platform::win::WM_MOUSEMOVE, 0, at);
  platform::win::SendMessage(window.Handle(), platform::win::WM_LBUTTONDOWN, platform::win::MK_LBUTTON, at);
  platform::win::SendMessage(window.Handle(), platform::win::WM_LBUTTONUP, 0, at);
  EXPECT_EQ(entries, std::vector<std::string>{"ledger 5"});
}

TEST_F(MainWindowFlow, EveryMenuItemOpensItsWindow) {
  app::MainWindow& window = Start();
  const std::pair<const char*, const char*> items[] = {
      {"凭证制作", "ledger 1"},       {"凭证汇总", "ledger 2"},       {"一级科目分类账", "ledger 3"},
      {"三栏科目分类账", "ledger 5"}, {"多栏科目分类账", "ledger 6"}, {"综合报表", "ledger 7"},
      {"辅助报表", "ledger 8"},       {"报表设计", "ledger 9"},       {"检查并升级版本", "update"},
      {"数据备份", "data 数据备份"},  {"数据清理", "data 数据清理"},  {"数据修复", "data 数据修复"},
      {"数据转移", "data 数据转移"},  {"科目设置", "ledger 4"},       {"余额初始化", "ledger 10"},
  };
  for (const auto& [item, entry] : items) {
    entries.clear();
    window.Form()->TriggerMenu(item);
    EXPECT_EQ(entries, std::vector<std::string>{entry}) << item;
  }
  // The update check only records the version and says how updating is done.
  EXPECT_EQ(driver->messages, std::vector<std::string>{datamgmt::kUpdateDoneMessage});
  EXPECT_EQ(platform::IniRead(folder / "updata.ini", "更新", "当前版本"), "8.65.0.0");
  // The backup and transfer windows are modeless over the main window; a second 数据备份 raises the first.
  EXPECT_NE(platform::forms::FindForm(datamgmt::kBackupWindowName), nullptr);
  EXPECT_NE(platform::forms::FindForm(datamgmt::kTransferWindowName), nullptr);
  EXPECT_NE(platform::forms::FindForm(datamgmt::kRepairWindowName), nullptr);
  EXPECT_NE(platform::forms::FindForm(datamgmt::kCleanupWindowName), nullptr);
  window.Form()->TriggerMenu("数据备份");
  int backupWindows = 0;
  for (platform::forms::Form* open : platform::forms::OpenForms())
    if (open->Name() == datamgmt::kBackupWindowName) ++backupWindows;
  EXPECT_EQ(backupWindows, 1);
  EXPECT_TRUE(platform::forms::GrabWindow(platform::forms::FindForm(datamgmt::kBackupWindowName)->Window(),
                                          testsupport::OutputFolder("e2e") + "/backup_window_over_main.png"));
  platform::forms::CloseForm(platform::forms::FindForm(datamgmt::kBackupWindowName));
  platform::forms::CloseForm(platform::forms::FindForm(datamgmt::kTransferWindowName));
  platform::forms::CloseForm(platform::forms::FindForm(datamgmt::kRepairWindowName));
  platform::forms::CloseForm(platform::forms::FindForm(datamgmt::kCleanupWindowName));
}

TEST_F(MainWindowFlow, MenuItemsCheckTheRightOfTheirNavigationControl) {
  app::MainWindow& window = Start();
  window.Form()->TriggerMenu("一级科目分类账");
  EXPECT_EQ(entries, std::vector<std::string>{"ledger 3"});
  for (int& flag : core::SignIn().rights.flags) flag = 0;
  entries.clear();
  window.Form()->TriggerMenu("一级科目分类账");
  window.Form()->TriggerMenu("数据备份");
  EXPECT_TRUE(entries.empty());
  EXPECT_EQ(driver->messages, (std::vector<std::string>{"你没有操作权限", "你没有操作权限"}));
}

TEST_F(MainWindowFlow, TheSkinSwitchIsRememberedForTheNextStart) {
  app::MainWindow& window = Start();
  window.SwitchSkin(4);
  const std::string dycc = folder / "dycc.ini";
  EXPECT_EQ(platform::IniRead(dycc, "皮肤", "Tavrin财", ""), folder / "skin/bk/4.jpg");
  window.SwitchSkin(9);  // no such picture: the empty skin, the entry all the same
  EXPECT_EQ(platform::IniRead(dycc, "皮肤", "Tavrin财", ""), folder / "skin/bk/9.jpg");
}

TEST_F(MainWindowFlow, HelpWithoutTheManualSaysSo) {
  app::MainWindow& window = Start();
  ClickByHand(window, window.Tool(1));
  EXPECT_EQ(driver->messages, std::vector<std::string>{"说明书不存在，需要下载"});
}

TEST_F(MainWindowFlow, LockSignsInAgainWithFreshRights) {
  app::MainWindow& window = Start();
  for (int& flag : core::SignIn().rights.flags) flag = 0;
  ClickByHand(window, window.Tool(2));
  EXPECT_EQ(logins, 2);
  EXPECT_TRUE(e2e::ComesOnScreen(window.Form()->Window())) << "the window shows again after the new login";
  EXPECT_TRUE(WaitFor([&] { return FillsTheWorkArea(window); })) << "maximised as before the lock";
  EXPECT_TRUE(platform::win::IsZoomed(window.Handle()));
  ExpectLaidOut(window);
  EXPECT_TRUE(platform::forms::GrabWindow(window.Form()->Window(),
                                          testsupport::OutputFolder("e2e") + "/main_window_after_lock.png"));
  EXPECT_EQ(core::HasRight("会计帐薄"), 1);
  EXPECT_EQ(window.OperatorLabel().Text(), "分 组：管理员    姓 名：yyy");
  EXPECT_GT(core::SignIn().accountList.size(), 1u);
}

}  // namespace

namespace {

class MainWindowBackups : public MainWindowFlow {
 protected:
  void WriteSetting(const char* section, const char* key, const char* value) {
    ASSERT_TRUE(platform::WriteEncryptedIni(folder / "cdk.ini", settings.settingsPassword, section, key, value));
  }
};

TEST_F(MainWindowBackups, RunWhenTheirSettingsAskForThem) {
  WriteSetting("是否开机备份", "1", "0");
  WriteSetting("是否关机备份", "1", "0");
  app::MainWindow& window = Start();
  EXPECT_EQ(entries, std::vector<std::string>{"backup 1"}) << "no start-up backup recorded yet today";
  EXPECT_TRUE(platform::FileExists(folder / "zdbf/main1.fg"));
  EXPECT_FALSE(platform::FileExists(folder / "zdbf/main2.fg"));
  EXPECT_NE(platform::ReadEncryptedIni(folder / "cdk.ini", settings.settingsPassword, "自动备份", "备份时间1"), "");
  entries.clear();
  EXPECT_FALSE(Close(window, uikit::MbNo));
  EXPECT_TRUE(entries.empty()) << "否 runs no shutdown backup";
  EXPECT_TRUE(Close(window, uikit::MbYes));
  EXPECT_EQ(entries, std::vector<std::string>{"backup 2"});
  EXPECT_TRUE(platform::FileExists(folder / "zdbf/main2.fg"));
  for (const auto& entry : std::filesystem::directory_iterator(folder / "zdbf"))
    EXPECT_FALSE(datamgmt::IsPackStagingName(entry.path().filename().string())) << "the staging folder goes";
  for (const std::string& message : driver->messages) EXPECT_EQ(message.find("备份失败"), std::string::npos) << message;

  // The second start of the same day makes no start-of-day backup.
  entries.clear();
  app::MainWindow& again = Start();
  EXPECT_TRUE(entries.empty());
  EXPECT_TRUE(Close(again, uikit::MbYes));
}

// Alt+F4 goes the window's own way out: the close question, where 否 keeps it.
TEST_F(MainWindowFlow, AltF4AsksTheCloseQuestion) {
  app::MainWindow& window = Start();
  for (const int answer : {uikit::MbNo, uikit::MbYes}) {
    driver->messages.clear();
    driver->messageAnswer = answer;
    QKeyEvent press(QEvent::KeyPress, Qt::Key_F4, Qt::AltModifier);
    QCoreApplication::sendEvent(window.Form()->Window(), &press);
    WaitFor([&] { return !driver->messages.empty(); });
    platform::forms::ProcessEvents();
    EXPECT_EQ(driver->messages, std::vector<std::string>{"是否关闭程序?"});
    EXPECT_EQ(window.IsOpen(), answer == uikit::MbNo);
  }
}

// A manual backup from the menu, a change, and the restore: the data is back
// and the operator signs in again on the restored operators and units.
TEST_F(MainWindowBackups, ARestoreBringsTheDataBackAndSignsInAgain) {
  app::MainWindow& window = Start();
  const std::string backupFolder = folder / "picked";  // a folder the user picked
  ASSERT_TRUE(platform::CreateFolder(backupFolder));
  window.Form()->TriggerMenu("数据备份");
  platform::forms::Form* backup = platform::forms::FindForm(datamgmt::kBackupWindowName);
  ASSERT_NE(backup, nullptr);
  backup->SetText(datamgmt::kBackupFolderEdit, backupFolder);
  backup->Click(datamgmt::kBackupButton);
  EXPECT_EQ(driver->messages.back(), "备份完成");
  ASSERT_TRUE(platform::FileExists(backupFolder + "/main.fg"));

  std::string chart;
  ASSERT_TRUE(platform::ReadFileBytes(folder / "hsk/1001/zzkm.edb", chart));
  ASSERT_TRUE(platform::WriteFileBytes(folder / "hsk/1001/zzkm.edb", "damaged after the backup"));
  ASSERT_TRUE(platform::WriteFileBytes(folder / "hsk/1001/later.edb", "made after the backup"));
  platform::grid::GridModel& grid = backup->Grid(datamgmt::kBackupGrid)->model();
  grid.setText(1, 2, "1");
  const int loginsBefore = logins;
  backup->Click(datamgmt::kRestoreButton);
  EXPECT_EQ(driver->messages.back(), "恢复成功");
  EXPECT_TRUE(WaitFor([&] { return logins == loginsBefore + 1; })) << "the sign-in runs again";
  std::string restored;
  ASSERT_TRUE(platform::ReadFileBytes(folder / "hsk/1001/zzkm.edb", restored));
  EXPECT_EQ(restored, chart);
  // A file the books are not made of stays where it is.
  std::string later;
  EXPECT_TRUE(platform::ReadFileBytes(folder / "hsk/1001/later.edb", later));
  EXPECT_EQ(later, "made after the backup");
  EXPECT_GT(core::SignIn().accountList.size(), 1u);
  if (platform::forms::FindForm(datamgmt::kBackupWindowName)) platform::forms::CloseForm(backup);
}

// The start-of-day backup made, then a unit added: its restore puts back the
// first unit as archived, keeps the added unit's books and names it.
TEST_F(MainWindowBackups, TheStartOfDayBackupRestoresAfterAUnitWasAdded) {
  WriteSetting("是否开机备份", "1", "0");
  app::MainWindow& window = Start();
  ASSERT_TRUE(platform::FileExists(folder / "zdbf/main1.fg"));
  operators::UnitSetup unit{folder.path(), app::InstalledTemplateFolder(folder.path()) + "/hsk/1001",
                            core::RevealPassword(core::SignIn().passwords, core::kTablePasswordIndex), "1001"};
  const operators::UnitOutcome added = operators::AddUnit(unit, {"1002", "分公司", "", "", ""});
  ASSERT_TRUE(added.ok) << (added.messages.empty() ? "" : added.messages.back());
  std::string chart;
  ASSERT_TRUE(platform::ReadFileBytes(folder / "hsk/1001/zzkm.edb", chart));
  ASSERT_TRUE(platform::WriteFileBytes(folder / "hsk/1001/zzkm.edb", "damaged after the backup"));
  ASSERT_TRUE(platform::WriteFileBytes(folder / "hsk/1002/later.txt", "the added unit's own"));

  window.Form()->TriggerMenu("数据备份");
  platform::forms::Form* backup = platform::forms::FindForm(datamgmt::kBackupWindowName);
  ASSERT_NE(backup, nullptr);
  backup->Grid(datamgmt::kBackupGrid)->model().setText(2, 2, "1");
  backup->Click(datamgmt::kRestoreButton);
  EXPECT_EQ(driver->messages.back(), "恢复成功\n核算单位1002在备份之后建立，备份中没有它的数据：它的账簿保持原样。");
  std::string restored, own;
  ASSERT_TRUE(platform::ReadFileBytes(folder / "hsk/1001/zzkm.edb", restored));
  EXPECT_EQ(restored, chart);
  EXPECT_TRUE(platform::ReadFileBytes(folder / "hsk/1002/later.txt", own));
  EXPECT_EQ(own, "the added unit's own");
  if (platform::forms::FindForm(datamgmt::kBackupWindowName)) platform::forms::CloseForm(backup);
}

TEST_F(MainWindowBackups, StayOffByDefault) {
  app::MainWindow& window = Start();
  EXPECT_TRUE(Close(window, uikit::MbYes));
  EXPECT_TRUE(entries.empty());
}

TEST_F(MainWindowFlow, MenuGroupsPopUpFromTheNavigation) {
  app::MainWindow& window = Start();
  std::vector<std::string> popups;
  std::string choice = "科目设置";
  platform::forms::ScopedModalHandler handler([&](const ModalRequest& r) {
    if (r.kind == ModalKind::PopupMenu) {
      popups.push_back(r.title);
      return ModalAnswer{0, true, choice};
    }
    if (r.kind == ModalKind::About) popups.push_back("about " + r.title);
    return driver->Answer(r);
  });
  core::SignIn().accountList.clear();
  ClickByHand(window, window.Link(7));
  EXPECT_EQ(entries, std::vector<std::string>{"ledger 4"});
  EXPECT_GT(core::SignIn().accountList.size(), 1u) << "the chart is read again after 科目设置";

  // The caption buttons: the menu pops up 工具帮助, the about box names the program.
  entries.clear();
  choice = "数据备份";
  const uikit::DuiCaptionButton* menuButton =
      testsupport::DrawnCaptionButton(window.Form()->Window(), e2e::kToolsMenuButtonStyle);
  const uikit::DuiCaptionButton* aboutButton =
      testsupport::DrawnCaptionButton(window.Form()->Window(), kAboutCaptionButtonStyle);
  ASSERT_NE(menuButton, nullptr);
  ASSERT_NE(aboutButton, nullptr);
  ClickByHand(window, *menuButton);
  EXPECT_EQ(entries, std::vector<std::string>{"data 数据备份"});
  CloseAllBut(window);
  ClickByHand(window, *aboutButton);
  ASSERT_FALSE(popups.empty());
  EXPECT_EQ(popups.back(), "about Tavrin财务综合管理系统");
}

TEST_F(MainWindowFlow, TheSignInBuildsTheUnitsBooksForTheModules) {
  Start();
  const core::UnitBooks& books = core::SignIn().books;
  EXPECT_EQ(books.Folder(), folder / "hsk/1001");
  EXPECT_EQ(books.VoucherLines(), folder / "hsk/1001/pz.edb");
  EXPECT_EQ(books.Name(), "演示单位");
  EXPECT_EQ(books.Code(), "1001");
  EXPECT_TRUE(books.Open(books.Accounts())) << platform::TableLastError();
  // The voucher window opens modally on them: answered (closed) at once.
  app::OpenLedgerWindow(app::kVoucherWindow);
}

}  // namespace
