// The permission window and the unit window opened from the real main window:
// drawn on the kit host with the main window's skin, their drawn controls at
// their places, left by Esc and by the caption's close button, and the
// permission window's unsaved rows kept over 核算单位设置.
#include <gtest/gtest.h>

#include <QApplication>

#include "app/main_window.h"
#include "e2e_program.h"
#include "form_driver.h"
#include "operators/permission_window.h"
#include "operators/unit_import_window.h"
#include "operators/unit_window.h"
#include "platform/forms/form.h"
#include "platform/forms/runtime.h"
#include "platform/fs/file_io.h"
#include "platform/grid/grid_control.h"
#include "platform/report/report_preview.h"
#include "screen_checks.h"
#include "support/key_typing.h"
#include "support/test_support.h"
#include "support/window_closing.h"
#include "uikit/caption_button.h"
#include "uikit/dui_button.h"
#include "uikit/dui_image.h"
#include "uikit/dui_label.h"
#include "uikit/dui_window.h"
#include "uikit/kit_input.h"
#include "uikit/message_box.h"

namespace {

// The host shows the picture of the file: same size, same pixels at a few points.
bool ShowsSkin(const uikit::DuiWindow& host, const std::string& path) {
  // An unreadable file gives false, so a wrong path fails the expectation instead of comparing
  // nothing with nothing.
  std::string bytes;
  if (!platform::ReadFileBytes(path, bytes)) return false;
  // The file is decoded by the kit's own image class, which lets the pixels below be compared for
  // equality, with no tolerance for JPEG rounding.
  uikit::DuiImage expected;
  expected.LoadFromMemory(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
  const int w = expected.Width(), h = expected.Height();
  // Without the width check, a picture that decoded to nothing would equal a host that has no
  // skin, and the function would report a match.
  if (w <= 0 || w != host.Skin.Width() || h != host.Skin.Height()) return false;
  // The points lie on the diagonal: for an 800 by 600 picture they are (200,150), (400,300) and
  // (600,450). Pictures of one size that agree at these three points count as the same.
  for (const auto& [x, y] : {std::pair{w / 4, h / 4}, {w / 2, h / 2}, {3 * w / 4, 3 * h / 4}})
    if (expected.GetPixel(x, y) != host.Skin.GetPixel(x, y)) return false;
  return true;
}

// Gives each test its own program folder, form driver and main window. A test registers its work
// per window name with the driver first and then clicks the main window, because the work runs
// while that click is still being handled.
class OperatorWindows : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { e2e::StartKitsOnce(); }

  void SetUp() override {
    // A fatal failure here skips the test body but not TearDown, so TearDown can meet a null
    // window.
    ASSERT_TRUE(e2e::CopyShippedFiles(folder)) << platform::FsLastError();
    const core::InstallationSettings settings = e2e::CheapSettings();
    // The driver gets the default operator's password from the same settings the main window is
    // loaded with, so the two agree. It has to exist before the window is loaded.
    driver = std::make_unique<e2e::FormDriver>(settings.defaultOperatorPassword);
    window = e2e::LoadMainWindow(folder, settings);
    ASSERT_NE(window, nullptr);
  }

  void TearDown() override {
    // The window is null when SetUp stopped early, and a test may have closed it already.
    if (window && window->IsOpen()) e2e::CloseMainWindow(*window);
    platform::forms::ProcessEvents();
  }

  // The assertion leaves only this helper, not the calling test. Each test therefore checks a flag
  // or counter afterwards to learn whether the window's work ran.
  void OpenPermissions() { ASSERT_TRUE(e2e::ClickDrawnTakenIn(*window->Form(), window->Link(10))); }

  // Skin(4) is skin/bk/4.jpg inside the test's own folder.
  std::string Skin(int number) const { return folder / ("skin/bk/" + std::to_string(number) + ".jpg"); }

  // Members are destroyed in reverse order: the main window goes first, then the driver, and the
  // folder last, so the files outlive the window that uses them.
  testsupport::ScopedProgramFolder folder;
  std::unique_ptr<e2e::FormDriver> driver;
  std::unique_ptr<app::MainWindow> window;
};

TEST_F(OperatorWindows, PermissionWindowIsDrawnByTheKitAndLeftByEscOrItsCloseButton) {
  const std::string shots = testsupport::OutputFolder("operators");
  // The skin is chosen before the window opens. The second half switches to another number, so a
  // window that kept the first picture would be noticed.
  window->SwitchSkin(4);
  // Expectations inside the work are silently skipped if the work never runs; this flag turns that
  // into a failure.
  bool seen = false;
  driver->DriveForm(operators::kPermissionWindowName, [&](platform::forms::Form& form) {
    seen = true;
    operators::PermissionWindow* p = operators::PermissionWindow::Active();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->Host().CaptionFlags, uikit::CaptionClose) << "a close button only";
    EXPECT_TRUE(ShowsSkin(p->Host(), Skin(4))) << "the skin the main window chose";
    struct Place {
      const char* text;
      int x, y, w, h;
    };
    // Text, left, top, width, height. Neighbours may touch: 选择全部权限 starts at 476 and is 104 wide,
    // so it ends at 580, where 关闭全部权限 begins.
    const Place buttons[] = {
        {"保存", 600, 472, 72, 32},          {"增减分组", 32, 432, 184, 22},     {"删除", 228, 432, 60, 22},
        {"导入单位", 312, 432, 68, 22},      {"核算单位设置", 384, 432, 82, 22}, {"选择全部权限", 476, 432, 104, 22},
        {"关闭全部权限", 580, 432, 104, 22}, {"添加行", 230, 248, 104, 25},      {"删除行", 356, 248, 104, 25},
    };
    for (const Place& b : buttons) {
      uikit::DuiButton* button = p->DrawnButton(b.text);
      ASSERT_NE(button, nullptr) << b.text;
      // Comparing the four numbers as one vector makes a failure print the whole rectangle.
      EXPECT_EQ((std::vector<int>{button->Left(), button->Top(), button->Width(), button->Height()}),
                (std::vector<int>{b.x, b.y, b.w, b.h}))
          << b.text;
    }
    // Each list's label stands right above it; the title in the caption band.
    const Place labels[] = {{"操作员权限设置", 16, 6, 300, 24},
                            {"操作员分组", 32, 34, 184, 20},
                            {"分组姓名表", 230, 34, 230, 20},
                            {"姓名对应核算单位表", 230, 280, 230, 20},
                            {"分组权限表", 476, 34, 208, 20}};
    for (const Place& l : labels) {
      uikit::DuiLabel* label = p->DrawnLabel(l.text);
      ASSERT_NE(label, nullptr) << l.text;
      EXPECT_EQ((std::vector<int>{label->Left(), label->Top()}), (std::vector<int>{l.x, l.y})) << l.text;
    }
    // A drawn button acts when clicked: 关闭全部权限 clears every right.
    auto& rights = form.Grid(operators::kRightsGrid)->model();
    // The right must be on beforehand, or the "0" after the click would prove nothing.
    ASSERT_EQ(rights.text(17, 1), "1");
    p->ClickButton("关闭全部权限");
    EXPECT_EQ(rights.text(17, 1), "0");
    EXPECT_TRUE(platform::forms::GrabWindow(form.Window(), shots + "/e2e_permission_window.png"));

    // The key goes to a grid, not to the window, so Esc has to work from inside a child control.
    // The form is gone afterwards, which is why the check asks by name and no longer touches form
    // or p.
    testsupport::SendKey(form.Control(operators::kRightsGrid), Qt::Key_Escape);
    EXPECT_FALSE(platform::forms::FormIsLoaded(operators::kPermissionWindowName)) << "Esc leaves the window";
  });
  OpenPermissions();
  EXPECT_TRUE(seen);
  // The rights were cleared and not saved, yet leaving by Esc brought up no message.
  EXPECT_TRUE(driver->messages.empty());

  // The next opening takes the skin switched to meanwhile; the close button leaves it.
  window->SwitchSkin(5);
  // Reset so that the first opening cannot satisfy the check for the second.
  seen = false;
  driver->DriveForm(operators::kPermissionWindowName, [&](platform::forms::Form& form) {
    seen = true;
    operators::PermissionWindow* p = operators::PermissionWindow::Active();
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(ShowsSkin(p->Host(), Skin(5)));
    EXPECT_TRUE(testsupport::ClickCloseButton(form.Window()));
    EXPECT_FALSE(platform::forms::FormIsLoaded(operators::kPermissionWindowName)) << "the close button leaves it";
  });
  OpenPermissions();
  EXPECT_TRUE(seen);
}

TEST_F(OperatorWindows, UnitWindowIsDrawnByTheKitItsPreviewCanBeUsedAndItIsLeftByEscOrItsCloseButton) {
  const std::string shots = testsupport::OutputFolder("operators");
  window->SwitchSkin(3);
  int opened = 0;
  // The two clicks come one after the other because the first returns only when the unit window
  // has closed. Each click runs the unit window's work below once, and opened tells the two runs
  // apart.
  driver->DriveForm(operators::kPermissionWindowName, [&](platform::forms::Form&) {
    operators::PermissionWindow::Active()->ClickButton("核算单位设置");
    operators::PermissionWindow::Active()->ClickButton("核算单位设置");
  });
  driver->DriveForm(operators::kUnitWindowName, [&](platform::forms::Form& form) {
    ++opened;
    uikit::DuiWindow* host = operators::ActiveUnitWindowHost();
    ASSERT_NE(host, nullptr);
    EXPECT_EQ(host->CaptionFlags, uikit::CaptionIcon | uikit::CaptionTitle | uikit::CaptionClose);
    EXPECT_TRUE(ShowsSkin(*host, Skin(3)));
    EXPECT_EQ(form.Caption(), "设置核算单位");
    // The second opening only tries the close button; the preview and Esc belong to the first.
    if (opened == 2) {
      EXPECT_TRUE(testsupport::ClickCloseButton(form.Window()));
      EXPECT_FALSE(platform::forms::FormIsLoaded(operators::kUnitWindowName)) << "the close button leaves it";
      return;
    }
    EXPECT_TRUE(platform::forms::GrabWindow(form.Window(), shots + "/e2e_unit_window.png"));

    // 打印: the preview of the unit list belongs to the modal unit window, so it can be used.
    form.Click("按钮3");
    // Searching among the window's children is itself the ownership check: a preview with another
    // parent would not be found.
    const auto previews = form.Window()->findChildren<platform::report::ReportPreviewWindow*>();
    ASSERT_EQ(previews.size(), 1) << "the preview is owned by the unit window";
    platform::report::ReportPreviewWindow* preview = previews.front();
    EXPECT_TRUE(e2e::ComesOnScreen(preview));
    // Although owned by the unit window, the preview is a top-level window of its own, not a panel
    // embedded in it.
    EXPECT_TRUE(preview->isWindow());
    EXPECT_EQ(preview->SheetCount(), 1);
    EXPECT_TRUE(platform::forms::GrabWindow(preview, shots + "/e2e_unit_list_preview.png"));
    // The preview is closed and its events handled first, so the Esc that follows concerns the
    // unit window alone.
    preview->close();
    platform::forms::ProcessEvents();

    testsupport::SendKey(form.Window(), Qt::Key_Escape);
    EXPECT_FALSE(platform::forms::FormIsLoaded(operators::kUnitWindowName)) << "Esc leaves the window";
  });
  OpenPermissions();
  EXPECT_EQ(opened, 2);
}

// Units renamed and deleted in 核算单位设置 are rewritten in the lists on display;
// rows, unit lists and rights not saved yet stay as they were.
TEST_F(OperatorWindows, PermissionWindowKeepsUnsavedRowsOverUnitSettings) {
  // Counts the visits to 核算单位设置: the first adds a unit, the second renames one and deletes the
  // other.
  int unitSession = 0;
  driver->DriveForm(operators::kUnitWindowName, [&](platform::forms::Form& units) {
    auto& grid = units.Grid(operators::kUnitTableGrid)->model();
    ++unitSession;
    if (unitSession == 1) {  // a unit 1002 is added
      units.SetText("代码编辑框", "1002");
      units.SetText("名称编辑框", "分公司");
      units.Click("按钮23");
      return;
    }
    // 演示单位 is renamed, 分公司 deleted.
    ASSERT_EQ(grid.rowCount(), 3);
    // The buttons act on the current row, so it is set before each click. Row 0 is the heading,
    // row 1 holds 演示单位 and row 2 holds 分公司; deleting the latter takes the count from 3 to 2.
    grid.setCurrent(1, 0);
    units.SetText("代码编辑框", "1001");
    units.SetText("名称编辑框", "演示总部");
    units.Click("按钮2");
    grid.setCurrent(2, 0);
    units.Click("按钮24");
    EXPECT_EQ(grid.rowCount(), 2);
  });
  driver->DriveForm(operators::kUnitImportWindowName, [&](platform::forms::Form& import) {
    // Ticks every unit offered, which after the first visit means two.
    for (int i = 0; i < import.ListCount("选择列表框1"); ++i) import.SetListItemChecked("选择列表框1", i, true);
    import.Click("添加钮");
  });
  driver->DriveForm(operators::kPermissionWindowName, [&](platform::forms::Form& form) {
    operators::PermissionWindow* p = operators::PermissionWindow::Active();
    // These models are read before and after both visits to the unit window; the permission window
    // stays open throughout, so the references remain valid.
    auto& names = form.Grid(operators::kNameGrid)->model();
    auto& unitGrid = form.Grid(operators::kUnitGrid)->model();
    auto& rights = form.Grid(operators::kRightsGrid)->model();
    // The heading row and yyy, so the row added below becomes row 2.
    ASSERT_EQ(names.rowCount(), 2) << "yyy";
    p->ClickButton("核算单位设置");  // adds 分公司
    p->ClickButton("添加行");
    p->EditNameCell(2, 0, "张三");
    // The import goes to the selected name, so 张三 must be selected before 导入单位 is clicked.
    p->SelectNameRow(2);
    p->ClickButton("导入单位");  // both units for 张三
    // The heading and two units.
    ASSERT_EQ(unitGrid.rowCount(), 3);
    // Changes the rights without saving. If the next visit reloaded them from the table, the "0"
    // checks below would fail.
    p->ClickButton("关闭全部权限");

    p->ClickButton("核算单位设置");  // renames 演示单位, deletes 分公司
    ASSERT_EQ(names.rowCount(), 3) << "the unsaved row stays";
    EXPECT_EQ(names.text(2, 0), "张三");
    EXPECT_EQ(rights.text(2, 1), "0") << "rights not saved stay as set";
    EXPECT_EQ(rights.text(17, 1), "0");
    ASSERT_EQ(unitGrid.rowCount(), 2) << "分公司 is gone from 张三's units";
    EXPECT_EQ(unitGrid.text(1, 0), "演示总部");
    EXPECT_EQ(unitGrid.text(1, 1), "1001");
    // Moving to yyy shows that a name which was not selected during the rename has the new unit
    // name too.
    p->SelectNameRow(1);
    ASSERT_EQ(unitGrid.rowCount(), 2);
    EXPECT_EQ(unitGrid.text(1, 0), "演示总部") << "yyy's list, rewritten in the table, shows the same";
  });
  OpenPermissions();
  // Fails if either visit did not take place, since the checks inside it would then have been
  // skipped.
  EXPECT_EQ(unitSession, 2);
}

}  // namespace
