// Popup menus of the forms take the kit look while a documents window or box
// is open, and the default style before and after.
#include "uikit/menu_skin.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QMenu>
#include <QPixmap>
#include <QTimer>
#include <functional>
#include <optional>

#include "kit_fixture.h"
#include "platform/forms/form.h"
#include "platform/forms/modal.h"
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
    definition.menus = {MenuDefinition("mnuEdit", "编辑",  "", false,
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
    if (!screenshot.empty())
      image.save(QString::fromStdString(testsupport::OutputFolder("uikit") + "/" + screenshot));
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

// What a popup menu looked like: skinned or not, and its font.
struct MenuLook {
  bool skinned = false;
  QFont font;
};

// Shows a menu through `show` (which may block in the menu's own loop or
// return at once) and waits until the menu is really open, however long the
// machine takes; then notes its look and closes it. Nothing when no menu
// opened within a few seconds.
std::optional<MenuLook> LookOfMenuShownBy(const std::function<void()>& show) {
  std::optional<MenuLook> look;
  QTimer poll;
  poll.setInterval(5);
  QObject::connect(&poll, &QTimer::timeout, [&look] {
    auto* open = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (look || !open || !open->isVisible()) return;
    look = MenuLook{dynamic_cast<KitMenuStyle*>(open->style()) != nullptr, open->font()};
    open->close();
  });
  poll.start();
  show();
  QElapsedTimer clock;
  clock.start();
  while (!look && clock.elapsed() < 5000) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  poll.stop();
  // A menu that never opened from a non-blocking show must not stay behind.
  if (QApplication::activePopupWidget()) QApplication::activePopupWidget()->close();
  return look;
}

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
    const std::optional<MenuLook> look = LookOfMenuShownBy(c.show);
    ASSERT_TRUE(look) << c.name << ": no menu opened";
    EXPECT_EQ(look->skinned, c.skinned) << c.name;
    if (c.skinned) {
      EXPECT_EQ(look->font.pixelSize(), 12) << c.name;
      EXPECT_EQ(look->font.family().toStdString(), GetFontFamilyName(documents->DefaultKitFont)) << c.name;
    }
  }

  // With the documents window gone, the same menu shows plain again.
  DestroyWindow(own.Record()->Hwnd);
  const std::optional<MenuLook> look =
      LookOfMenuShownBy([&] { TrackPopupMenu(popup, 0, 50, 50, 0, plainWindow, nullptr); });
  ASSERT_TRUE(look) << "no menu opened";
  EXPECT_FALSE(look->skinned);
  DestroyMenu(popup);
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
