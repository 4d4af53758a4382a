// Operator administration through the real main window: a new group with an
// operator and some rights, a new unit, a sign-in as that operator into the new
// unit, and the unit deleted again.
#include <gtest/gtest.h>

#include "app/main_window.h"
#include "core/program_lifetime.h"
#include "core/sign_in_state.h"
#include "e2e_program.h"
#include "form_driver.h"
#include "operators/group_editor_window.h"
#include "operators/login_window.h"
#include "operators/operator_store.h"
#include "operators/operator_tables.h"
#include "operators/permission_window.h"
#include "operators/unit_import_window.h"
#include "operators/unit_window.h"
#include "operators/units.h"
#include "platform/forms/form.h"
#include "platform/forms/modal.h"
#include "platform/forms/runtime.h"
#include "platform/fs/file_io.h"
#include "platform/fs/folders.h"
#include "platform/grid/grid_control.h"
#include "platform/table/table.h"
#include "screen_checks.h"
#include "support/test_support.h"
#include "uikit/dui_button.h"
#include "uikit/dui_edit.h"
#include "uikit/message_box.h"

namespace {

using platform::forms::ModalKind;
using platform::forms::ModalRequest;

void Click(platform::forms::Form& form, const std::string& button) {
  platform::forms::Event e;
  e.kind = platform::forms::EventKind::Click;
  e.control = button;
  form.Fire(e);
}

struct Login {
  std::string group, name, password, unit;
};

class OperatorAdministration : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { e2e::StartKitsOnce(); }

  void SetUp() override {
    ASSERT_TRUE(e2e::CopyShippedFiles(folder)) << platform::FsLastError();
    settings = e2e::CheapSettings();
    login = {"管理员", "yyy", settings.defaultOperatorPassword, "演示单位"};
    driver = std::make_unique<e2e::FormDriver>(settings.defaultOperatorPassword);
    driver->DriveForm(operators::kLoginWindowName, [this](platform::forms::Form&) { AnswerLogin(); });
  }

  void TearDown() override {
    if (window && window->IsOpen()) e2e::CloseMainWindow(*window);
    platform::forms::ProcessEvents();
  }

  static int IndexOfItem(platform::forms::Form& form, const char* box, const std::string& text) {
    for (int i = 0; i < form.ListCount(box); ++i)
      if (form.ListItemText(box, i) == text) return i;
    return -1;
  }

  // The login window answered with `login`, each box's item found by its text.
  void AnswerLogin() {
    operators::LoginWindow* w = operators::LoginWindow::Active();
    platform::forms::Form& form = w->Form();
    form.SetListIndex("用户组框", IndexOfItem(form, "用户组框", login.group));
    form.SetListIndex("姓名框", IndexOfItem(form, "姓名框", login.name));
    form.SetListIndex("单位组合框", IndexOfItem(form, "单位组合框", login.unit));
    w->PasswordBox().Text(login.password);
    w->ClickButton(1);
  }

  // The action with the driver answering, and every input box (a new password) masked.
  void Open(const std::function<void()> action) {
    platform::forms::ScopedModalHandler handler([this](const ModalRequest& r) {
      if (r.kind == ModalKind::InputBox) {
        EXPECT_TRUE(r.password) << "a new password is typed masked";
      }
      return driver->Answer(r);
    });
    action();
  }

  void Start() {
    Open([&] { window = e2e::LoadMainWindow(folder, settings); });
    ASSERT_TRUE(window);
  }

  void OpenPermissions() {
    Open([&] { ASSERT_TRUE(e2e::ClickDrawnTakenIn(*window->Form(), window->Link(10))); });
  }

  void SignInAs(const Login& who) {
    login = who;
    Open([&] { window->SwitchOperator(); });
  }

  std::size_t RecordsOf(const std::string& path) {
    platform::TableHandle h = platform::TableOpen(path, settings.tablePassword);
    EXPECT_NE(h, 0) << path;
    const std::size_t n = platform::TableRecordCount(h);
    platform::TableClose(h);
    return n;
  }

  testsupport::ScopedProgramFolder folder;
  core::InstallationSettings settings = core::DefaultInstallationSettings();
  std::unique_ptr<e2e::FormDriver> driver;
  std::unique_ptr<app::MainWindow> window;
  Login login;
};

TEST_F(OperatorAdministration, NewOperatorSignsInToANewUnitWithTheirRightsOnly) {
  Start();
  ASSERT_EQ(core::SignIn().operatorName, "yyy");
  const std::string shots = testsupport::OutputFolder("operators");

  // The group editor adds the group 会计 at the top level.
  driver->DriveForm(operators::kGroupEditorName, [&](platform::forms::Form& editor) {
    EXPECT_EQ(editor.TreeItemCount(operators::kGroupEditorTree), 1);
    Click(editor, "同级按钮");
    const int item = editor.TreeCurrentItem(operators::kGroupEditorTree);
    ASSERT_EQ(item, 1);
    editor.TreeSetItemText(operators::kGroupEditorTree, item, "会计");
    Click(editor, "按钮2");
  });
  // The unit window adds 分公司 1002.
  driver->DriveForm(operators::kUnitWindowName, [&](platform::forms::Form& units) {
    units.SetText("代码编辑框", "1002");
    units.SetText("名称编辑框", "分公司");
    units.SetText("地址编辑框", "北京市");
    Click(units, "按钮23");
    EXPECT_EQ(units.Grid(operators::kUnitTableGrid)->model().rowCount(), 3);
    platform::forms::GrabWindow(units.Window(), shots + "/unit_window.png");
  });
  // The unit import ticks 分公司 for the current operator.
  driver->DriveForm(operators::kUnitImportWindowName, [&](platform::forms::Form& import) {
    const int item = IndexOfItem(import, "选择列表框1", "分公司");
    ASSERT_GE(item, 0);
    import.SetListItemChecked("选择列表框1", item, true);
    Click(import, "添加钮");
  });
  driver->DriveForm(operators::kPermissionWindowName, [&](platform::forms::Form&) {
    operators::PermissionWindow* p = operators::PermissionWindow::Active();
    ASSERT_NE(p, nullptr);
    auto& rights = p->Form().Grid(operators::kRightsGrid)->model();
    ASSERT_EQ(rights.rowCount(), 18);
    EXPECT_EQ(rights.format(1, 0).backColour, 0xFFFFu);  // 财务管理, a title
    EXPECT_EQ(rights.text(17, 1), "1") << "管理员 holds 管理员权";

    p->Press("增减分组");
    ASSERT_EQ(p->Form().TreeItemCount(operators::kGroupTree), 2);
    p->Form().TreeSetCurrentItem(operators::kGroupTree, 1);
    p->SelectGroup(1);
    EXPECT_EQ(p->SelectedGroupPath(), "会计");
    EXPECT_EQ(rights.text(2, 1), "0");

    p->Press("核算单位设置");
    p->Press("添加行");
    p->EditNameCell(1, 0, "张三");
    // The password goes through the masked input box of a double click.
    driver->inputs = {"zs-secret"};
    platform::forms::Event doubleClick;
    doubleClick.kind = platform::forms::EventKind::DoubleClick;
    doubleClick.control = operators::kNameGrid;
    doubleClick.row = 1;
    doubleClick.column = 1;
    p->Form().Fire(doubleClick);
    p->SelectNameRow(1);
    p->Press("导入单位");
    EXPECT_EQ(p->Form().Grid(operators::kUnitGrid)->model().text(1, 0), "分公司");
    rights.setText(2, 1, "1");  // 会计凭证 only
    p->Press("保存");
    EXPECT_EQ(p->Form().Grid(operators::kNameGrid)->model().text(1, 1), "******");
    platform::forms::GrabWindow(p->Form().Window(), shots + "/permission_window.png");
  });
  OpenPermissions();
  EXPECT_EQ(driver->messages, (std::vector<std::string>{"完成", "添加成功"}));
  EXPECT_EQ(core::HasRight("管理员权"), 1) << "the administrator keeps the own group's rights";

  // The new unit starts with an empty chart and no vouchers.
  EXPECT_EQ(RecordsOf(folder / "hsk/1002/zzkm.edb"), 0u);
  EXPECT_EQ(RecordsOf(folder / "hsk/1002/pz.edb"), 0u);

  driver->messages.clear();
  SignInAs({"会计", "张三", "zs-secret", "分公司"});
  EXPECT_EQ(core::SignIn().operatorName, "张三");
  EXPECT_EQ(core::SignIn().unitCode, "1002");
  EXPECT_LE(core::SignIn().accountList.size(), 1u) << "an empty chart";
  EXPECT_EQ(core::HasRight("会计凭证"), 1);
  // 总分类账 needs 会计帐薄, which the group does not hold.
  Open([&] { ASSERT_TRUE(e2e::ClickDrawnTakenIn(*window->Form(), window->Link(1))); });
  OpenPermissions();
  EXPECT_EQ(driver->messages, (std::vector<std::string>{"你没有操作权限", "你没有操作权限"}));

  // Back as the administrator: delete the new unit; 张三 loses it.
  driver->messages.clear();
  SignInAs({"管理员", "yyy", settings.defaultOperatorPassword, "演示单位"});
  driver->DriveForm(operators::kPermissionWindowName,
                    [&](platform::forms::Form&) { operators::PermissionWindow::Active()->Press("核算单位设置"); });
  driver->DriveForm(operators::kUnitWindowName, [&](platform::forms::Form& units) {
    auto& grid = units.Grid(operators::kUnitTableGrid)->model();
    ASSERT_EQ(grid.text(2, 0), "1002");
    grid.setCurrent(2, 0);
    Click(units, "按钮24");
    EXPECT_EQ(grid.rowCount(), 2);
    grid.setCurrent(1, 0);
    Click(units, "按钮24");  // the signed-in unit
  });
  OpenPermissions();
  ASSERT_GE(driver->messages.size(), 2u);
  EXPECT_EQ(driver->messages[0], operators::kDeleteUnitQuestion);
  EXPECT_EQ(driver->messages.back(), "只有一个核算单位，不能删除，否则不能登陆");
  EXPECT_FALSE(platform::IsDirectory(folder / "hsk/1002"));
  std::vector<operators::OperatorRecord> records;
  ASSERT_TRUE(
      operators::ReadOperatorRecords(operators::OperatorTablePath(folder.path()), settings.tablePassword, records));
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[1].names, std::vector<std::string>{"张三"});
  for (const auto& units : records[1].unitLists) EXPECT_EQ(units, "");
}

// A unit name too long for 单位名称, typed into 保存 and into 修改, is refused
// by the window with the field's limit; the unit table stays as it was and no
// folder is made, whatever the question at closing is answered.
TEST_F(OperatorAdministration, AUnitNameTooLongForItsFieldIsRefusedByItsLimit) {
  Start();
  std::string before;
  ASSERT_TRUE(platform::ReadFileBytes(operators::UnitTablePath(folder.path()), before));
  const std::string name = testsupport::Repeated("长", 200);
  driver->DriveForm(operators::kPermissionWindowName,
                    [&](platform::forms::Form&) { operators::PermissionWindow::Active()->Press("核算单位设置"); });
  driver->DriveForm(operators::kUnitWindowName, [&](platform::forms::Form& units) {
    units.SetText("代码编辑框", "1002");
    units.SetText("名称编辑框", name);
    Click(units, "按钮23");
    auto& grid = units.Grid(operators::kUnitTableGrid)->model();
    grid.setCurrent(1, 0);
    units.SetText("名称编辑框", name);
    Click(units, "按钮2");
    EXPECT_EQ(grid.rowCount(), 2);
    EXPECT_NE(grid.text(1, 1), name);
  });
  OpenPermissions();
  const std::string refusal = "单位名称太长：最多60个字节（30个汉字）";
  // The refused name is still typed in its box when the window closes: it asks before dropping it.
  EXPECT_EQ(driver->messages, (std::vector<std::string>{refusal, refusal, "是否保存当前核算单位？"}));
  std::string after;
  ASSERT_TRUE(platform::ReadFileBytes(operators::UnitTablePath(folder.path()), after));
  EXPECT_EQ(after, before);
  EXPECT_FALSE(platform::IsDirectory(folder / "hsk/1002"));
}

}  // namespace
