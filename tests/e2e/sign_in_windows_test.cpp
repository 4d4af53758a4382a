// The windows of a sign-in end with it: at 锁定 the roster, the travel window
// and a data window close, and the windows of the next sign-in act for its
// unit and its rights only. Esc never throws typed work away: the statement
// designer and the documents window stay open over it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QWidget>
#include <algorithm>
#include <string>
#include <vector>

#include "app/main_window.h"
#include "app/template_folder.h"
#include "core/program_lifetime.h"
#include "core/sign_in_state.h"
#include "datamgmt/cleanup_window.h"
#include "datamgmt/transfer_window.h"
#include "documents/document_window.h"
#include "documents/travel_window.h"
#include "e2e_program.h"
#include "form_driver.h"
#include "operators/login_window.h"
#include "operators/operator_tables.h"
#include "operators/units.h"
#include "payroll/payroll_window.h"
#include "personnel/roster_window.h"
#include "platform/forms/form.h"
#include "platform/forms/runtime.h"
#include "platform/forms/unasked_close.h"
#include "platform/grid/grid_control.h"
#include "platform/table/table.h"
#include "program_fixture.h"
#include "screen_checks.h"
#include "statements/designer_window.h"
#include "statements/item_properties_window.h"
#include "support/event_waits.h"
#include "support/test_support.h"
#include "support/window_closing.h"
#include "uikit/dui_button.h"
#include "uikit/dui_edit.h"
#include "uikit/dui_image_button.h"
#include "uikit/kit_instance.h"
#include "uikit/message_box.h"

namespace {

using platform::forms::Form;

constexpr const char* kSecondUnit = "分公司";

std::size_t VoucherLinesOf(const std::string& unitFolder, const std::string& password) {
  platform::TableCloseAll();
  const platform::TableHandle h = platform::TableOpen(unitFolder + "/pz.edb", password);
  EXPECT_NE(h, 0) << unitFolder;
  const std::size_t n = h ? platform::TableRecordCount(h) : 0;
  if (h) platform::TableClose(h);
  return n;
}

bool IsOpen(const char* name) { return platform::forms::FindForm(name) != nullptr; }

class SignInWindows : public e2e::ProgramTest {
 protected:
  void TearDown() override {
    if (main && main->IsOpen()) e2e::CloseMainWindow(*main);
    platform::forms::ProcessEvents();
  }

  // A second unit 1002 beside the demo unit, in the default operator's list
  // unless `offered` is false.
  void AddSecondUnit(bool offered = true) {
    operators::UnitSetup setup;
    setup.programFolder = folder.path();
    setup.templateUnitFolder = app::InstalledTemplateFolder(folder.path()) + "/hsk/1001";
    setup.tablePassword = settings.tablePassword;
    setup.signedInUnitCode = core::SignIn().unitCode;
    const operators::UnitOutcome added = operators::AddUnit(setup, {"1002", kSecondUnit, "北京市", "", ""});
    ASSERT_TRUE(added.ok) << (added.messages.empty() ? "" : added.messages.back());
    if (!offered) return;
    platform::TableCloseAll();
    const platform::TableHandle h =
        platform::TableOpen(operators::OperatorTablePath(folder.path()), settings.tablePassword);
    ASSERT_NE(h, 0) << platform::TableLastError();
    ASSERT_TRUE(platform::TableFirst(h));
    const std::string units = platform::TableReadText(h, "单位");
    ASSERT_TRUE(platform::TableWriteField(h, "单位", platform::Value(units + "&" + kSecondUnit + "!1002")));
    platform::TableClose(h);
  }

  // 锁定, then the default operator signs in to `unit`.
  void LockAndSignInTo(const std::string& unit) {
    driver.DriveForm(operators::kLoginWindowName, [this, unit](Form&) {
      operators::LoginWindow* login = operators::LoginWindow::Active();
      Form& form = login->Form();
      form.SetListIndex("用户组框", 0);
      form.SetListIndex("姓名框", 0);
      for (int i = 0; i < form.ListCount("单位组合框"); ++i)
        if (form.ListItemText("单位组合框", i) == unit) form.SetListIndex("单位组合框", i);
      login->PasswordBox().Text(settings.defaultOperatorPassword);
      login->ClickButton(1);
    });
    // Qt's events at 锁定: 人事档案, opened before, fills the work area over it.
    e2e::ClickDrawn(*main->Form(), main->Tool(2));
    platform::forms::ProcessEvents();
  }

  // 差旅专管 clicked by hand, then 人事管理 (Qt's events: 差旅费专项管理 stands over its tile) and
  // 数据清理 from the menu.
  void OpenTheSignInsWindows() {
    ASSERT_TRUE(e2e::ClickDrawnOnceTheKeyboardComes(*main->Form(), main->Link(9)));  // 差旅专管
    ASSERT_TRUE(e2e::BecomesTrue([] { return IsOpen(documents::kTravelWindowName); }));
    e2e::ClickDrawn(*main->Form(), main->Tile(4));  // 人事管理
    main->Form()->TriggerMenu("数据清理");
    platform::forms::ProcessEvents();
  }
};

TEST_F(SignInWindows, LockClosesEveryModuleWindowAndTheNextSignInsWindowsActForItsUnit) {
  ASSERT_NO_FATAL_FAILURE(Start());
  ASSERT_NO_FATAL_FAILURE(AddSecondUnit());
  const std::string demoUnit = core::SignIn().unitFolder;
  const std::size_t demoLines = VoucherLinesOf(demoUnit, settings.tablePassword);
  ASSERT_GT(demoLines, 0u) << "the demo unit has vouchers";

  ASSERT_NO_FATAL_FAILURE(OpenTheSignInsWindows());
  ASSERT_TRUE(IsOpen(personnel::kRosterCaption));
  ASSERT_TRUE(IsOpen(documents::kTravelWindowName));
  ASSERT_TRUE(IsOpen(datamgmt::kCleanupWindowName));

  LockAndSignInTo(kSecondUnit);
  ASSERT_EQ(core::SignIn().unitCode, "1002");
  ASSERT_TRUE(main->IsOpen());
  EXPECT_FALSE(IsOpen(personnel::kRosterCaption));
  EXPECT_FALSE(IsOpen(documents::kTravelWindowName));
  EXPECT_FALSE(IsOpen(datamgmt::kCleanupWindowName));
  EXPECT_EQ(platform::forms::OpenForms(), std::vector<Form*>{main->Form()}) << "no window of the first sign-in left";
  platform::forms::GrabWindow(main->Form()->Window(), testsupport::OutputFolder("e2e") + "/sign_in_after_lock.png");

  // 全部清空 in the clean-up window opened now empties the second unit's vouchers only.
  driver.messageAnswer = uikit::MbYes;
  main->Form()->TriggerMenu("数据清理");
  Form* cleanup = platform::forms::FindForm(datamgmt::kCleanupWindowName);
  ASSERT_NE(cleanup, nullptr);
  cleanup->SetChecked("单选框8", true);
  cleanup->Click("按钮2");
  EXPECT_EQ(VoucherLinesOf(demoUnit, settings.tablePassword), demoLines);
  EXPECT_EQ(VoucherLinesOf(core::SignIn().unitFolder, settings.tablePassword), 0u);

  // Back to the demo unit: the clean-up window of 1002 is gone with its sign-in.
  LockAndSignInTo("演示单位");
  EXPECT_EQ(core::SignIn().unitCode, "1001");
  EXPECT_FALSE(IsOpen(datamgmt::kCleanupWindowName));
}

// The windows that kits draw, of every kit group: the main window's and any
// module window's that is still attached.
int KitDrawnWindows() {
  int count = 0;
  for (int group = 0; group < core::kKitGroupCount; ++group)
    count += core::Kit(static_cast<core::KitGroup>(group)).Registry.Count();
  return count;
}

// Sign-in, 锁定 and sign-in again, round after round in one run: each lock
// closes what the sign-in before it opened, and nothing of those windows (a
// form, a kit's drawing of it, the question it would ask at the program's
// close) is met by the next round or by the end of the program.
TEST_F(SignInWindows, SignInLockAndSignInAgainRoundAfterRound) {
  ASSERT_NO_FATAL_FAILURE(Start());
  platform::forms::ProcessEvents();
  const int mainWindowsDrawing = KitDrawnWindows();
  for (int round = 1; round <= 4; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    const std::size_t driven = driver.driven.size();
    ASSERT_TRUE(e2e::ClickDrawnOnceTheKeyboardComes(*main->Form(), main->Tile(1)));  // 会计凭证
    EXPECT_TRUE(e2e::BecomesTrue([&] { return driver.driven.size() > driven; })) << "会计凭证 did not open";
    ASSERT_NO_FATAL_FAILURE(OpenTheSignInsWindows());
    e2e::ClickDrawn(*main->Form(), main->Tile(5));  // 工资管理 under 人事档案: Qt's events
    platform::forms::ProcessEvents();
    EXPECT_TRUE(IsOpen(personnel::kRosterCaption));
    EXPECT_TRUE(IsOpen(documents::kTravelWindowName));
    EXPECT_TRUE(IsOpen(datamgmt::kCleanupWindowName));
    EXPECT_TRUE(IsOpen(payroll::kPayrollWindowName));
    EXPECT_GT(KitDrawnWindows(), mainWindowsDrawing);

    LockAndSignInTo("演示单位");
    ASSERT_TRUE(main->IsOpen());
    EXPECT_EQ(platform::forms::OpenForms(), std::vector<Form*>{main->Form()});
    EXPECT_EQ(KitDrawnWindows(), mainWindowsDrawing) << "a closed window is still drawn by its kit";
  }
  driver.messages.clear();
  driver.messageAnswer = uikit::MbYes;
  EXPECT_TRUE(platform::forms::CloseForm(main->Form()));
  EXPECT_EQ(driver.messages, std::vector<std::string>{"是否关闭程序?"}) << "only the program's own question";
}

// The operator may sign in to the demo unit only: a unit added in 核算单位设置
// is in no operator's list until 单位权限 gives it. The login at 锁定 then ends
// without a sign-in, which ends the program; the main window it leaves behind
// must take a later lock as a no-op rather than sign in over a closed window.
TEST_F(SignInWindows, ALockWhoseLoginEndsWithoutASignInEndsTheProgramForGood) {
  ASSERT_NO_FATAL_FAILURE(Start());
  ASSERT_NO_FATAL_FAILURE(AddSecondUnit(false));
  std::vector<std::string> unitsOffered;
  int logins = 0;
  driver.DriveForm(operators::kLoginWindowName, [&](Form&) {
    ++logins;
    Form& form = operators::LoginWindow::Active()->Form();
    form.SetListIndex("用户组框", 0);
    form.SetListIndex("姓名框", 0);
    for (int i = 0; i < form.ListCount("单位组合框"); ++i) unitsOffered.push_back(form.ListItemText("单位组合框", i));
    // Nothing to choose: the window is closed without a login.
  });

  ASSERT_TRUE(e2e::ClickDrawnOnceTheKeyboardComes(*main->Form(), main->Tool(2)));  // 锁定
  platform::forms::ProcessEvents();
  EXPECT_EQ(unitsOffered, std::vector<std::string>{"演示单位"});
  EXPECT_FALSE(main->IsOpen()) << "the login ended without a sign-in: the program ends";

  main->SwitchOperator();
  main->SwitchOperator(true);
  main->NavClick(1, uikit::KindButton);
  main->SwitchSkin(3);
  platform::forms::ProcessEvents();
  EXPECT_EQ(logins, 1) << "no login over the closed main window";
  EXPECT_FALSE(main->IsOpen());
}

TEST_F(SignInWindows, AWindowThatKeepsItsWorkKeepsTheSignIn) {
  ASSERT_NO_FATAL_FAILURE(Start());
  platform::forms::FormDefinition definition;
  definition.name = "未保存的窗口";
  definition.caption = definition.name;
  auto* holding = new Form(definition);
  bool asked = false;
  holding->On("", platform::forms::EventKind::QueryClose, [&](platform::forms::Event& e) {
    asked = true;
    e.cancel = true;  // the user chose to stay with the unsaved work
  });
  ASSERT_TRUE(platform::forms::OpenForm(holding, nullptr, false));
  // Qt's events: the window just opened stands over 人事管理, and then 人事档案 over 锁定.
  e2e::ClickDrawn(*main->Form(), main->Tile(4));  // 人事管理
  const std::uint64_t session = core::SignIn().session;
  int logins = 0;
  driver.DriveForm(operators::kLoginWindowName, [&](Form&) { ++logins; });

  e2e::ClickDrawn(*main->Form(), main->Tool(2));  // 锁定
  platform::forms::ProcessEvents();
  EXPECT_TRUE(asked);
  EXPECT_EQ(logins, 0) << "no sign-in while a window keeps its work";
  EXPECT_EQ(core::SignIn().session, session);
  EXPECT_TRUE(e2e::ShownOnScreen(main->Form()->Window()));
  EXPECT_TRUE(holding->IsOpen());
  EXPECT_FALSE(IsOpen(personnel::kRosterCaption)) << "the newer roster was closed first";
  platform::forms::CloseFormUnasked(holding);
}

TEST_F(SignInWindows, AWindowChecksTheRightAgainWhenItActs) {
  ASSERT_NO_FATAL_FAILURE(Start());
  const std::size_t lines = VoucherLinesOf(core::SignIn().unitFolder, settings.tablePassword);
  main->Form()->TriggerMenu("数据清理");
  Form* cleanup = platform::forms::FindForm(datamgmt::kCleanupWindowName);
  ASSERT_NE(cleanup, nullptr);
  // 单位权限 took the right away from the operator's group while the window stayed open.
  core::RightsList& rights = core::SignIn().rights;
  for (std::size_t i = 0; i < rights.names.size(); ++i)
    if (rights.names[i] == "数据清理") rights.flags[i] = 0;
  driver.messageAnswer = uikit::MbYes;
  driver.messages.clear();
  cleanup->SetChecked("单选框8", true);
  cleanup->Click("按钮2");
  EXPECT_EQ(driver.messages, std::vector<std::string>{"你没有操作权限"});
  EXPECT_EQ(VoucherLinesOf(core::SignIn().unitFolder, settings.tablePassword), lines);
}

// Waits until `widget`'s window has the keyboard, at most the shared guard.
bool TakesTheKeyboard(QWidget* widget) {
  QElapsedTimer clock;
  clock.start();
  while (clock.elapsed() < testsupport::kWaitGuardMs) {
    platform::forms::ProcessEvents();
    QWidget* focus = QApplication::focusWidget();
    if (QApplication::activeWindow() == widget && focus && focus->window() == widget) return true;
  }
  return false;
}

TEST_F(SignInWindows, EscKeepsTheDesignersTypedCellAndTheFormulaWindowTakesTheKeyboard) {
  ASSERT_NO_FATAL_FAILURE(Start({.demo = true}));
  bool openAfterEsc = false, formulaHadKeyboard = false, openAfterFormulaEsc = false, closedWhenSaved = false;
  std::string kept;
  driver.DriveForm(statements::kDesignerWindowName, [&](Form& form) {
    platform::forms::ProcessEvents();
    const QPointer<QWidget> designer = form.Window();
    platform::grid::GridControl& grid = *form.Grid(statements::kDesignerGrid);
    form.SetListIndex(statements::kTemplateList, 0);
    form.Click(statements::kTemplateList);
    grid.model().setText(2, 1, "营业收入合计");  // a cell typed into
    grid.model().setCurrent(2, 1);
    grid.setFocus();
    testsupport::PressEscape(designer);
    openAfterEsc = e2e::ShownOnScreen(designer);
    kept = grid.model().text(2, 1);
    form.Click(statements::StatementButtonName(3));  // 保存报表: nothing typed is left unsaved

    form.Click(statements::GridButtonName(4));  // 计算公式
    Form* formula = platform::forms::FindForm(statements::kItemPropertiesWindowName);
    ASSERT_NE(formula, nullptr);
    formulaHadKeyboard = TakesTheKeyboard(formula->Window());
    platform::forms::GrabWindow(designer, testsupport::OutputFolder("e2e") + "/designer_formula_window.png");
    // Esc right away goes to the formula window, not to the designer below it.
    testsupport::PressEscape(QApplication::activeWindow() ? QApplication::activeWindow() : designer.data());
    openAfterFormulaEsc = e2e::ShownOnScreen(designer);
    // With everything saved, Esc leaves the designer.
    testsupport::PressEscape(designer);
    closedWhenSaved = e2e::LeavesScreen(designer);
  });
  ASSERT_TRUE(e2e::ClickDrawnTakenIn(*main->Form(), main->Link(6)));  // 报表设计
  EXPECT_TRUE(openAfterEsc) << "Esc closed the designer over a typed cell";
  EXPECT_EQ(kept, "营业收入合计");
  EXPECT_TRUE(formulaHadKeyboard) << "计算公式 did not take the keyboard";
  EXPECT_TRUE(openAfterFormulaEsc) << "Esc after 计算公式 closed the designer";
  EXPECT_TRUE(closedWhenSaved);
  EXPECT_NE(std::find(driver.messages.begin(), driver.messages.end(), "保存成功"), driver.messages.end());
}

TEST_F(SignInWindows, EscKeepsTheDocumentBeingDrawnUp) {
  ASSERT_NO_FATAL_FAILURE(Start());
  bool open = false;
  std::string amount;
  ASSERT_TRUE(e2e::ClickDrawnTakenIn(*main->Form(), main->Tile(6)));  // 单据中心
  Form* form = platform::forms::FindForm(documents::kDocumentsWindowName);
  ASSERT_NE(form, nullptr);
  platform::forms::ProcessEvents();
  form->SetText("实际发生金额", "1250.00");
  form->Focus("实际发生金额");
  testsupport::PressEscape(form->Window());
  open = platform::forms::FindForm(documents::kDocumentsWindowName) == form && e2e::ShownOnScreen(form->Window());
  if (open) amount = form->Text("实际发生金额");
  EXPECT_TRUE(open) << "Esc closed the documents window over a typed amount";
  EXPECT_EQ(amount, "1250.00");
}

}  // namespace
