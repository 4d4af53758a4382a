// Popup menus of the forms take the kit look while a documents window or box
// is open, and the default style before and after.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QPixmap>

#include "kit_fixture.h"
#include "platform/forms/form.h"
#include "platform/forms/modal.h"
#include "support/test_support.h"
#include "uikit/kit_groups.h"
#include "uikit/menu_skin.h"
#include "uikit/message_box.h"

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

}  // namespace
}  // namespace kittest
