// Popup menus of the program, Qt's own included, take the kit look while a
// documents window or box is open, and the default style before and after.
#include "uikit/menu_skin.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <functional>
#include <optional>

#include "kit_fixture.h"
#include "platform/forms/form.h"
#include "platform/forms/modal.h"
#include "platform/report/report_viewer.h"
#include "support/popup_menus.h"
#include "support/test_support.h"
#include "uikit/kit_groups.h"
#include "uikit/message_box.h"
#include "uikit/system_menu.h"

using namespace platform::win;
using namespace uikit;
using platform::forms::FormDefinition;
using platform::forms::MenuDefinition;

namespace kittest {
namespace {

class MenuSkinTest : public KitTest {
 protected:
  void SetUp() override {
    KitTest::SetUp();
    documents = std::make_unique<KitInstance>("documents", DocumentsGroupSettings());
    documents->DuiModuleInit();
    FormDefinition definition;
    definition.name = "frmMenuHost";
    definition.menus = {
        MenuDefinition("mnuEdit", "编辑", "", false,
                       {MenuDefinition("mnuNew", "新建(&N)", "Ctrl+N"), MenuDefinition("mnuSave", "保存(&S)", "Ctrl+S"),
                        MenuDefinition("", "-"), MenuDefinition("mnuLock", "锁定", "", true),
                        MenuDefinition("mnuMore", "更多", "", false, {MenuDefinition("mnuPrint", "打印")}),
                        MenuDefinition("mnuOff", "作废")})};
    form = std::make_unique<platform::forms::Form>(definition);
    form->SetMenuChecked("mnuLock", true);
    form->SetMenuEnabled("mnuOff", false);
    for (QMenu* m : form->Window()->findChildren<QMenu*>())
      if (m->title() == QStringLiteral("编辑")) menu = m;
    ASSERT_NE(menu, nullptr);
  }
  void TearDown() override {
    form.reset();
    KitTest::TearDown();
    documents.reset();
  }

  // Shows the menu with its first item highlighted; returns what it looks like.
  QImage ShowMenu(const std::string& screenshot = {}) {
    menu->popup(QPoint(100, 100));
    menu->setActiveAction(menu->actions().first());
    Pump(20);
    const QImage image = menu->grab().toImage();
    if (!screenshot.empty()) image.save(QString::fromStdString(testsupport::OutputFolder("uikit") + "/" + screenshot));
    menu->close();
    return image;
  }
  // The kit look draws a grey icon column: left of the text a plain item is
  // darker than its text area.
  static bool HasIconColumn(const QImage& image, int itemY) {
    return qGray(image.pixel(12, itemY)) + 15 < qGray(image.pixel(image.width() - 10, itemY));
  }
  bool Skinned() const { return dynamic_cast<KitMenuStyle*>(menu->style()) != nullptr; }

  DuiWindow& DocumentsWindow() {
    HWND hwnd = NewHostWindow(400, 300);
    windows.push_back(std::make_unique<DuiWindow>(*documents));
    windows.back()->Attach(hwnd, SkinBytes(400, 300));
    return *windows.back();
  }

  std::unique_ptr<KitInstance> documents;
  std::unique_ptr<platform::forms::Form> form;
  QMenu* menu = nullptr;
};

TEST_F(MenuSkinTest, MenusTakeTheKitLookOnlyWhileADocumentsWindowIsOpen) {
  // A window of another group changes nothing.
  AttachedWindow();
  ShowMenu();
  EXPECT_FALSE(Skinned());
  EXPECT_FALSE(PopupMenuSkinActive());

  DuiWindow& window = DocumentsWindow();
  EXPECT_TRUE(PopupMenuSkinActive());
  const QImage skinned = ShowMenu("popup_menu_skinned.png");
  EXPECT_TRUE(Skinned());
  const int secondItemY = menu->actionGeometry(menu->actions().at(1)).center().y();
  EXPECT_TRUE(HasIconColumn(skinned, secondItemY));
  // The highlighted item is drawn in the kit's blue.
  const QRgb hot = skinned.pixel(skinned.width() / 2, menu->actionGeometry(menu->actions().first()).top() + 3);
  EXPECT_GT(qBlue(hot), qRed(hot) + 80);

  // Submenus follow the same switch.
  QMenu* sub = menu->actions().at(4)->menu();
  ASSERT_NE(sub, nullptr);
  sub->popup(QPoint(200, 100));
  Pump(10);
  EXPECT_NE(dynamic_cast<KitMenuStyle*>(sub->style()), nullptr);
  sub->close();

  DestroyWindow(window.Record()->Hwnd);
  EXPECT_FALSE(PopupMenuSkinActive());
  const QImage plain = ShowMenu("popup_menu_plain.png");
  EXPECT_FALSE(Skinned());
  EXPECT_FALSE(HasIconColumn(plain, menu->actionGeometry(menu->actions().at(1)).center().y()));
}

TEST_F(MenuSkinTest, ADocumentsMessageBoxAloneSwitchesTheSkinOn) {
  bool skinnedWhileShowing = false;
  platform::forms::ScopedModalHandler handler([&](const platform::forms::ModalRequest&) {
    ShowMenu();
    skinnedWhileShowing = Skinned();
    SendMessage(ActiveMessageBox(*documents), WM_KEYDOWN, VK_ESCAPE, 0);
    platform::forms::ModalAnswer answer;
    answer.button = -100;
    return answer;
  });
  ShowMessageBox(*documents, nullptr, "内容", 0, "提示：", 0, {}, false);
  EXPECT_TRUE(skinnedWhileShowing);
  ShowMenu();
  EXPECT_FALSE(Skinned());
}

// Whether a menu that showed was drawn by the kit.
bool DrawnByKit(const testsupport::MenuSeen& seen) { return dynamic_cast<const KitMenuStyle*>(seen.style) != nullptr; }

// Menus of the window layer (TrackPopupMenu) and the kit's system menus follow
// the same switch; the system menu of a documents window keeps the plain look.
TEST_F(MenuSkinTest, EveryWayOfShowingAMenuFollowsTheSkin) {
  DuiWindow& other = AttachedWindow();
  DuiWindow& own = DocumentsWindow();
  const HWND plainWindow = NewHostWindow(200, 100);
  HMENU popup = CreatePopupMenu();
  AppendMenu(popup, MF_STRING, 101, "复制(&C)");
  AppendMenu(popup, MF_STRING, 102, "粘贴(&P)");

  const struct {
    const char* name;
    std::function<void()> show;
    bool skinned;
  } cases[] = {
      {"TrackPopupMenu", [&] { TrackPopupMenu(popup, 0, 50, 50, 0, plainWindow, nullptr); }, true},
      {"system menu of another group's window", [&] { ShowSystemMenu(other.Record()->Hwnd, 60, 60); }, true},
      {"system menu of a documents window", [&] { ShowSystemMenu(own.Record()->Hwnd, 60, 60); }, false},
  };
  for (const auto& c : cases) {
    const std::optional<testsupport::MenuSeen> look = testsupport::MenuShownBy(c.show);
    ASSERT_TRUE(look) << c.name << ": no menu opened";
    EXPECT_EQ(DrawnByKit(*look), c.skinned) << c.name;
    if (c.skinned) {
      EXPECT_EQ(look->font.pixelSize(), 12) << c.name;
      EXPECT_EQ(look->font.family().toStdString(), GetFontFamilyName(documents->DefaultKitFont)) << c.name;
    }
  }

  // With the documents window gone, the same menu shows plain again.
  DestroyWindow(own.Record()->Hwnd);
  const std::optional<testsupport::MenuSeen> look =
      testsupport::MenuShownBy([&] { TrackPopupMenu(popup, 0, 50, 50, 0, plainWindow, nullptr); });
  ASSERT_TRUE(look) << "no menu opened";
  EXPECT_FALSE(DrawnByKit(*look));
  DestroyMenu(popup);
}

// The menus Qt builds itself (a text box's context menu, a tool button's
// drop-down such as the report viewer's 导出) follow the same switch as the
// program's own, and Qt's items read in Chinese.
TEST_F(MenuSkinTest, MenusQtBuildsItselfFollowTheSkinAndReadInChinese) {
  QWidget host;
  host.resize(460, 420);
  auto* layout = new QVBoxLayout(&host);
  auto* line = new QLineEdit(QStringLiteral("备用金"), &host);
  auto* text = new QTextEdit(QStringLiteral("差旅费"), &host);
  auto* plain = new QPlainTextEdit(QStringLiteral("办公费"), &host);
  auto* spin = new QSpinBox(&host);
  auto* viewer = new platform::report::ReportViewer(&host);
  viewer->ShowTools(true);
  for (QWidget* w : std::initializer_list<QWidget*>{line, text, plain, spin, viewer}) layout->addWidget(w);
  host.show();
  Pump(20);
  auto* exportButton = viewer->findChild<QToolButton*>(QStringLiteral("导出"));
  ASSERT_NE(exportButton, nullptr);

  const struct {
    const char* name;
    std::function<void()> show;
    const char* item;  // one of Qt's items, in Chinese; none for the program's own
  } cases[] = {
      {"QLineEdit", [&] { testsupport::RightClick(line); }, "复制(&C)\tCtrl+C"},
      {"QTextEdit", [&] { testsupport::RightClick(text->viewport()); }, "粘贴(&P)\tCtrl+V"},
      {"QPlainTextEdit", [&] { testsupport::RightClick(plain->viewport()); }, "全选\tCtrl+A"},
      {"QSpinBox", [&] { testsupport::RightClick(spin); }, "删除"},
      {"report viewer 导出", [&] { exportButton->showMenu(); }, nullptr},
  };
  const auto showAll = [&](bool skinned, const char* screenshot) {
    for (const auto& c : cases) {
      const std::optional<testsupport::MenuSeen> look = testsupport::MenuShownBy(c.show);
      ASSERT_TRUE(look) << c.name << ": no menu opened";
      EXPECT_EQ(DrawnByKit(*look), skinned) << c.name;
      if (!c.item) continue;
      EXPECT_TRUE(look->texts.contains(QString::fromUtf8(c.item)))
          << c.name << ": " << look->texts.join('|').toStdString();
      for (const QString& t : look->texts)
        EXPECT_FALSE(testsupport::HasLatinWord(t)) << c.name << ": " << t.toStdString();
      if (skinned && screenshot && c.name == std::string("QLineEdit"))
        look->image.save(QString::fromStdString(testsupport::OutputFolder("uikit") + "/" + screenshot));
    }
  };

  showAll(false, nullptr);
  DuiWindow& window = DocumentsWindow();
  showAll(true, "text_box_menu_skinned.png");
  DestroyWindow(window.Record()->Hwnd);
  showAll(false, nullptr);
}

// A kit instance kept in a static outlives the skin's own state at program
// exit; taking itself off the skin's list then must touch nothing freed
// (checked by the sanitizer build).
TEST(MenuSkinAtExit, AnInstanceDestroyedAtExitLeavesQuietly) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        static std::unique_ptr<KitInstance> kit;
        kit = std::make_unique<KitInstance>("documents", DocumentsGroupSettings());
        kit->DuiModuleInit();
        std::exit(0);
      },
      testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace kittest
