// The documents group's message box: its own button places, Esc with no
// buttons, a borrowed skin that keeps the box's own theme colour, and the
// modal wait that a program exit still ends.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QPixmap>
#include <QTimer>
#include <QWidget>

#include "control_input.h"
#include "kit_fixture.h"
#include "platform/forms/modal.h"
#include "support/test_support.h"
#include "uikit/caption_button.h"
#include "uikit/dui_button.h"
#include "uikit/kit_groups.h"
#include "uikit/message_box.h"

using namespace platform::win;
using namespace uikit;
using platform::forms::ModalAnswer;
using platform::forms::ModalRequest;
using platform::forms::ScopedModalHandler;

namespace kittest {
namespace {

// Runs message boxes of the documents group and checks their result code, button places, skin and
// wait. Every test but the quit one goes through Show, whose modal handler looks up the open box
// and passes it to a drive callback, so clicks and keys arrive while ShowMessageBox is still on
// the stack. The quit test installs no handler and lets timers act during the real wait. The box's
// kit object comes from a window property, and its buttons from the control records.
DuiWindow* BoxWindow(HWND box) { return static_cast<DuiWindow*>(GetProp(box, "addr_wnd")); }

// Returns the first button whose text equals the caption exactly, or null. The null is a result
// too: one test uses it to show that a box lacks a button.
DuiButton* ButtonCaptioned(HWND box, const std::string& caption) {
  for (const DuiControlRecord& record : BoxWindow(box)->Record()->Controls)
    if (auto* button = dynamic_cast<DuiButton*>(record.Object); button && button->Text() == caption) return button;
  return nullptr;
}

class DocumentsMessageBoxTest : public DocumentsKitTest {
 protected:
  // The callback runs inside ShowMessageBox, so locals it captures by reference are already set
  // when the result comes back.
  int Show(KitInstance& group, HWND owner, const std::string& text, int set, int icon,
           const std::function<void(HWND)>& drive) {
    ScopedModalHandler handler([&](const ModalRequest&) {
      drive(ActiveMessageBox(group));
      ModalAnswer answer;
      answer.button = -100;  // matches no button: only what drive did counts
      return answer;
    });
    return ShowMessageBox(group, owner, text, set, "提示：", icon, {}, false);
  }
};

TEST_F(DocumentsMessageBoxTest, ButtonsStandAtTheDocumentsPlacesAndAnswerWithTheirCodes) {
  struct Case {
    const char* caption;
    int x;
    int code;
  };
  // The places are 80 apart and match the right-edge offsets of the widened box for a width of
  // 320: 320 - 85 = 235 and 320 - 165 = 155.
  const Case cases[] = {{"是", 75, MbYes}, {"否", 155, MbNo}, {"取消", 235, MbCancel}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.caption);
    const int result = Show(*documents, nullptr, "确定要删除这张单据吗?", 3, 32, [&](HWND box) {
      EXPECT_EQ(GetWindowLong(box, GWL_STYLE) & LONG(WS_BORDER), 0);
      DuiButton* button = ButtonCaptioned(box, c.caption);
      // A failed ASSERT leaves only this callback; the handler then still answers -100 and the
      // loop goes on.
      ASSERT_NE(button, nullptr);
      EXPECT_EQ(button->Left(), c.x);
      EXPECT_EQ(button->Top(), 115);
      const KitRect r = button->GetRect();
      ClickAt(box, int(r.x + r.width / 2), int(r.y + r.height / 2));
    });
    EXPECT_EQ(result, c.code);
  }
}

TEST_F(DocumentsMessageBoxTest, AWidenedBoxKeepsItsButtonsAtTheRightEdge) {
  // One long run without a break is meant to need more than the 320 checked below.
  const std::string longText(120, 'W');
  Show(*documents, nullptr, longText, 4, 16, [&](HWND box) {
    RECT r{};
    GetWindowRect(box, &r);
    // The rectangle is in screen coordinates, so only its differences are of use here.
    const int w = r.right - r.left, h = r.bottom - r.top;
    EXPECT_GT(w, 320);
    EXPECT_EQ(ButtonCaptioned(box, "否")->Left(), w - 85);
    EXPECT_EQ(ButtonCaptioned(box, "是")->Left(), w - 165);
    EXPECT_EQ(ButtonCaptioned(box, "否")->Top(), h - 35);
    SendMessage(box, WM_KEYDOWN, VK_ESCAPE, 0);
  });
}

// Both ways run against the same owner, so the second also shows that the first left it usable.
TEST_F(DocumentsMessageBoxTest, ABoxWithoutButtonsClosesByEscOrCaptionButtonAndFreesTheOwner) {
  DuiWindow& owner = AttachedWindow();
  const HWND ownerHwnd = owner.Record()->Hwnd;
  const std::vector<std::pair<const char*, std::function<void(HWND)>>> ways = {
      {"Esc", [](HWND box) { TapKey(box, Qt::Key_Escape); }},
      {"close button",
       [](HWND box) {
         for (const DuiControlRecord& record : BoxWindow(box)->Record()->Controls)
           if (auto* button = dynamic_cast<DuiCaptionButton*>(record.Object); button && button->Style() == 4) {
             const KitRect r = button->GetRect();
             ClickAt(box, int(r.x + r.width / 2), int(r.y + r.height / 2));
           }
       }},
  };
  for (const auto& item : ways) {
    // Plain references rather than structured bindings, which lambdas may capture only from clang 16 on.
    const char* name = item.first;
    const std::function<void(HWND)>& way = item.second;
    SCOPED_TRACE(name);
    // Sampled while the box is open and checked after it has closed, next to the owner's state by
    // then.
    bool ownerWasDisabled = false;
    HWND shown = nullptr;
    const int result = Show(*documents, ownerHwnd, "没有按钮", 9, 0, [&](HWND box) {
      shown = box;
      EXPECT_EQ(ButtonCaptioned(box, "确认"), nullptr);
      ownerWasDisabled = !IsWindowEnabled(ownerHwnd);
      way(box);
      // Events still queued by the key or click run before the window is checked.
      QCoreApplication::processEvents();
      EXPECT_FALSE(IsWindow(box));  // closed by the way itself, not by the handler's answer
    });
    EXPECT_EQ(result, MbCancel);
    EXPECT_TRUE(ownerWasDisabled);
    EXPECT_TRUE(IsWindowEnabled(ownerHwnd));
  }
}

TEST_F(DocumentsMessageBoxTest, TheBoxStretchesACopyOfTheOwnersSkinAndKeepsItsOwnTheme) {
  // Style 1 appears twice with opposite results: an owner of this group with it lends no skin, an
  // owner of the other group does.
  struct Case {
    bool ownerOfThisGroup;
    int ownerFrameStyle;
    bool borrows;
  };
  // A window of another group is not in this group's registry: its frame style counts as 0.
  for (const Case c : {Case{true, 5, true}, Case{true, 1, false}, Case{false, 1, true}}) {
    SCOPED_TRACE(std::to_string(c.ownerOfThisGroup) + " " + std::to_string(c.ownerFrameStyle));
    AttachOptions options;
    options.FrameStyle = c.ownerFrameStyle;
    // Built by hand because the owner's group varies; the fixture's list keeps it alive while the
    // box is shown.
    windows.push_back(std::make_unique<DuiWindow>(c.ownerOfThisGroup ? *documents : *kit));
    DuiWindow& owner = *windows.back();
    owner.Attach(NewHostWindow(), SkinBytes(400, 300), options);
    // The owner's colour must differ from the box's own, or the theme check in the callback could
    // not tell a kept colour from a copied one.
    ASSERT_NE(owner.ThemeColour, 0xFF8800u);  // sampled from the skin: red
    Show(*documents, owner.Record()->Hwnd, "内容", 0, 0, [&](HWND box) {
      DuiWindow* window = BoxWindow(box);
      EXPECT_EQ(window->SkinImage() != nullptr, c.borrows);
      // Borrowing gives the box an image of its own, never the owner's pointer.
      EXPECT_NE(window->SkinImage(), owner.SkinImage());
      EXPECT_EQ(window->ThemeColour, 0xFF8800u);
      EXPECT_EQ(window->FrameStyleValue, 5);  // the owner's is not copied
      EXPECT_EQ(window->Record()->StretchSkin, 1);
      SendMessage(box, WM_KEYDOWN, VK_ESCAPE, 0);
    });
  }
}

// Each group's box must outlast the posted quit and then end with MbCancel when the application
// exits.
TEST_F(DocumentsMessageBoxTest, AQuitMessageLeavesTheBoxOpenButAProgramExitClosesIt) {
  for (KitInstance* group : {kit.get(), documents.get()}) {
    SCOPED_TRACE(group->GroupName());
    DuiWindow& owner = AttachedWindow();
    const HWND ownerHwnd = owner.Record()->Hwnd;
    HWND shown = nullptr;
    bool openAfterQuit = false;
    // No modal handler: the box really waits, and the timers act meanwhile.
    QTimer::singleShot(5, [&] {
      shown = ActiveMessageBox(*group);
      PostQuitMessage(3);
    });
    // Fires after the 5 ms timer, which has to store the box handle first; the gap gives the quit
    // message time to act.
    QTimer::singleShot(30, [&] {
      openAfterQuit = IsWindow(shown);
      QCoreApplication::exit(0);
    });
    const int result = ShowMessageBox(*group, ownerHwnd, "内容", 4, "提示：", 0, {}, false);
    EXPECT_TRUE(openAfterQuit);
    EXPECT_EQ(result, MbCancel);
    EXPECT_NE(shown, nullptr);
    EXPECT_FALSE(IsWindow(shown));
    EXPECT_TRUE(IsWindowEnabled(ownerHwnd));
    // The application's own loop takes the exit too, as the program's would.
    QTimer::singleShot(0, [] { QCoreApplication::exit(0); });
    QCoreApplication::exec();
  }
}

// Checks only that the picture can be saved; how it looks is left to the eye.
TEST_F(DocumentsMessageBoxTest, ScreenshotOfADocumentsBox) {
  DuiWindow& owner = AttachedWindow(480, 320, {}, SkinBytes(480, 320));
  ShowWindow(owner.Record()->Hwnd, SW_SHOW);
  Show(*documents, owner.Record()->Hwnd, "单据已经保存。\n是否继续录入下一张单据?", 3, 32, [&](HWND box) {
    // Lets the box paint before it is grabbed.
    Pump(30);
    const QPixmap shot = WidgetFromWindow(box)->grab();
    EXPECT_TRUE(shot.save(QString::fromStdString(testsupport::OutputFolder("uikit") + "/documents_message_box.png")));
    SendMessage(box, WM_KEYDOWN, VK_ESCAPE, 0);
  });
}

}  // namespace
}  // namespace kittest
