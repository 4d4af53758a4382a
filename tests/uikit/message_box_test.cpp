/*
 * Opens kit message boxes through ShowMessageBox and checks their return codes, layout, look and
 * effect on the owner. A scoped modal handler takes the place of the modal wait, so a test can
 * send input to the live box before ShowMessageBox returns. The fixture's Show finds that box with
 * ActiveMessageBox and passes it to a drive routine, which has to close the box by its own input.
 * The helpers reach the box's controls through the window object stored as a property on its
 * handle. Checks on the open box belong in the drive routine, and checks on the result follow the
 * call.
 */
#include "uikit/message_box.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPixmap>
#include <QWidget>

#include "kit_fixture.h"
#include "platform/forms/modal.h"
#include "support/test_support.h"
#include "uikit/caption_button.h"
#include "uikit/draw_primitives.h"
#include "uikit/dui_button.h"
#include "uikit/dui_label.h"

using namespace platform::win;
using namespace uikit;
using platform::forms::ModalAnswer;
using platform::forms::ModalKind;
using platform::forms::ModalRequest;
using platform::forms::ScopedModalHandler;

namespace kittest {
namespace {

DuiWindow* MessageBoxWindow(HWND box) { return static_cast<DuiWindow*>(GetProp(box, "addr_wnd")); }

// Picks the controls of type T by dynamic_cast, in the order of the window's record. A window
// without the property gives an empty list, and a record with a null object is skipped. The
// pointers are borrowed from the box, so use them only while it is open.
template <typename T>
std::vector<T*> ControlsOf(HWND box) {
  std::vector<T*> found;
  if (DuiWindow* window = MessageBoxWindow(box))
    for (const DuiControlRecord& record : window->Record()->Controls)
      if (auto* control = dynamic_cast<T*>(record.Object)) found.push_back(control);
  return found;
}

// The caption must match exactly. Some callers use the result without a null check, so they must
// ask for a caption that the opened set has.
DuiButton* MessageButtonCaptioned(HWND box, const std::string& caption) {
  for (DuiButton* button : ControlsOf<DuiButton>(box))
    if (button->Text() == caption) return button;
  return nullptr;
}

// Sends the move, press and release to the middle of the rectangle, in the box's own coordinates.
// Fractions are cut off: x 10 with width 21 gives 20.
void ClickInRect(HWND box, const KitRect& r) {
  const LPARAM p = MAKELPARAM(int(r.x + r.width / 2), int(r.y + r.height / 2));
  SendMessage(box, WM_MOUSEMOVE, 0, p);
  SendMessage(box, WM_LBUTTONDOWN, MK_LBUTTON, p);
  SendMessage(box, WM_LBUTTONUP, 0, p);
}

class MessageBoxTest : public KitTest {
 protected:
  // Opens a box whose modal wait runs the given routine on the box window.
  int Show(HWND owner, const std::string& text, int set, int icon, std::function<void(HWND)> drive,
           MessageBoxRoutine routine = {}) {
    // The handler lives only as long as this call, so a Show nested inside drive puts the outer
    // handler back when it returns.
    ScopedModalHandler handler([this, drive](const ModalRequest& request) {
      EXPECT_EQ(request.kind, ModalKind::KitMessageBox);
      lastRequest = request;
      // The box exists only while ShowMessageBox is running, so its handle has to be fetched here
      // and not before the call.
      drive(ActiveMessageBox(*kit));
      return ModalAnswer{-100};  // matches no button: only what drive did counts
    });
    return ShowMessageBox(*kit, owner, text, set, "提示：", icon, routine, false);
  }
  // A copy of the latest request, kept so that a test can read it after the box has closed. A
  // nested Show overwrites it.
  ModalRequest lastRequest;
};

// One button of one set. The code goes with the caption and not with the place: 取消 returns 1 in
// sets 1, 3 and 5, while the right button of set 4 is 否 and returns 6.
struct ButtonCase {
  int set;
  const char* caption;
  int position;  // 0 right, 1 middle, 2 left
  int code;
};

TEST_F(MessageBoxTest, EveryButtonOfEverySetClosesTheBoxWithItsCode) {
  const ButtonCase cases[] = {
      {0, "确认", 0, 0}, {1, "取消", 0, 1}, {1, "确认", 1, 0}, {2, "放弃", 0, 2}, {2, "重试", 1, 3},
      {2, "忽略", 2, 4}, {3, "取消", 0, 1}, {3, "否", 1, 6},   {3, "是", 2, 5},   {4, "否", 0, 6},
      {4, "是", 1, 5},   {5, "取消", 0, 1}, {5, "重试", 1, 3},
  };
  // Distances from the right edge of the 320 wide box to the left edge of a button, 75 apart. They
  // put the buttons at x 237, 162 and 87.
  const int offsets[3] = {83, 158, 233};
  for (const ButtonCase& c : cases) {
    SCOPED_TRACE(std::string("set ") + std::to_string(c.set) + " " + c.caption);
    const int result = Show(nullptr, "短文本", c.set, 0, [&](HWND box) {
      // A failed ASSERT leaves only this lambda. The handler then still returns its answer, and
      // the result check below still runs.
      ASSERT_NE(box, nullptr);
      DuiButton* button = MessageButtonCaptioned(box, c.caption);
      ASSERT_NE(button, nullptr);
      EXPECT_EQ(button->Left(), 320 - offsets[c.position]);
      EXPECT_EQ(button->Top(), 150 - 36);
      ClickInRect(box, button->GetRect());
    });
    EXPECT_EQ(result, c.code);
  }
}

// Here the handler's answer is itself a button code. An answer that finds no button closes the box
// with 1, as set 4 does when answered 1.
TEST_F(MessageBoxTest, AHandlerAnswerPressesTheButtonWithThatCode) {
  const struct {
    int set, answer, expected;
  } cases[] = {{3, 6, 6}, {2, 4, 4}, {0, 0, 0}, {4, 1, 1} /* no 取消 in set 4: closed, 1 */, {9, 0, 1}};
  for (const auto& c : cases) {
    ScopedModalHandler handler([&](const ModalRequest&) { return ModalAnswer{c.answer}; });
    EXPECT_EQ(ShowMessageBox(*kit, nullptr, "问题", c.set, "提示：", 0, {}, false), c.expected)
        << "set " << c.set << " answer " << c.answer;
  }
}

// Set 4 has only 否 and 是, so the expected 1 is the code for closing the box and cannot come from a
// button.
TEST_F(MessageBoxTest, EscCloseButtonAndAltF4GiveCancelAndFreeTheOwner) {
  DuiWindow& owner = AttachedWindow(400, 300, {}, SkinBytes(400, 300));
  const HWND ownerHwnd = owner.Record()->Hwnd;
  const std::vector<std::pair<const char*, std::function<void(HWND)>>> ways = {
      {"Esc", [](HWND box) { SendMessage(box, WM_KEYDOWN, VK_ESCAPE, 0); }},
      {"close button",
       [](HWND box) {
         for (DuiCaptionButton* button : ControlsOf<DuiCaptionButton>(box))
           if (button->Style() == 4) ClickInRect(box, button->GetRect());
       }},
      {"Alt+F4", [](HWND box) { SendMessage(box, WM_SYSKEYDOWN, 0x73, 0); }},
      {"system menu close", [](HWND box) { SendMessage(box, WM_SYSCOMMAND, SC_CLOSE, 0); }},
  };
  for (const auto& item : ways) {
    // Plain references rather than structured bindings, which lambdas may capture only from clang 16 on.
    const char* name = item.first;
    const std::function<void(HWND)>& way = item.second;
    SCOPED_TRACE(name);
    bool ownerWasDisabled = false;
    const int result = Show(ownerHwnd, "是否继续?", 4, 32, [&](HWND box) {
      // Has to be read while the box is open, because the owner is enabled again by the time Show
      // returns.
      ownerWasDisabled = !IsWindowEnabled(ownerHwnd);
      way(box);
    });
    EXPECT_EQ(result, 1);
    EXPECT_TRUE(ownerWasDisabled);
    EXPECT_TRUE(IsWindowEnabled(ownerHwnd));
  }
}

// The expected codes are those of position 0 in the button table: 确认, 取消, 否 and 放弃.
TEST_F(MessageBoxTest, EnterPressesTheRightButton) {
  for (const auto& [set, expected] : std::vector<std::pair<int, int>>{{0, 0}, {3, 1}, {4, 6}, {2, 2}}) {
    const int result = Show(nullptr, "文本", set, 0, [](HWND box) { SendMessage(box, WM_KEYDOWN, VK_RETURN, 0); });
    EXPECT_EQ(result, expected) << "set " << set;
  }
}

TEST_F(MessageBoxTest, AShortTextKeepsTheBoxSizeAndPlacesLabelAndIcon) {
  // With icon 64 the label starts 55 pixels further right, at 85 instead of 30, and is 200 wide
  // instead of 260.
  const struct {
    int icon;
    KitRect label;
  } cases[] = {{64, KitRect{85, 47, 200, 50}}, {0, KitRect{30, 47, 260, 50}}};
  for (const auto& c : cases) {
    int routineWidth = 0, routineHeight = 0, routineCalls = 0;
    // Starts as true so that the check after the call fails if the routine never ran.
    bool visibleInRoutine = true;
    Show(
        nullptr, "一行", 0, c.icon,
        [&](HWND box) {
          RECT r{};
          GetWindowRect(box, &r);
          EXPECT_EQ(r.right - r.left, 320);
          EXPECT_EQ(r.bottom - r.top, 150);
          const auto labels = ControlsOf<DuiLabel>(box);
          ASSERT_EQ(labels.size(), 1u);
          EXPECT_EQ(labels[0]->GetRect(), c.label);
          EXPECT_EQ(GetWindowText(box), "提示：");
          const QImage back = DCImage(MessageBoxWindow(box)->Record()->BackDC)->copy();
          // This point is 6 right of and 20 below the icon's corner. White has equal red and blue,
          // so a bare face cannot pass the blue test.
          const QColor centre = back.pixelColor(36, 60);
          if (c.icon == 64) {
            EXPECT_GT(centre.blue(), centre.red() + 60) << "the information icon at (30, 40)";
          } else {
            EXPECT_GT(centre.red(), 150);  // the white face, no icon
          }
          SendMessage(box, WM_KEYDOWN, VK_RETURN, 0);
        },
        [&](HWND box, int w, int h) {
          ++routineCalls;
          routineWidth = w;
          routineHeight = h;
          visibleInRoutine = IsWindowVisible(box);
        });
    EXPECT_EQ(routineCalls, 1);
    EXPECT_EQ(routineWidth, 320);
    EXPECT_EQ(routineHeight, 150);
    EXPECT_FALSE(visibleInRoutine);
  }
}

TEST_F(MessageBoxTest, ALongOrMultiLineTextWidensAndHeightensTheBox) {
  const std::string wide = "这是一段非常非常长的提示文字，它比标签的宽度要宽得多，所以消息框必须变宽";
  const std::string tall = "第一行\n第二行\n第三行\n第四行\n第五行";
  for (const std::string& text : {wide, tall}) {
    // The routine fills these before drive runs, so drive can compare them with the finished box.
    int routineWidth = 0, routineHeight = 0;
    Show(
        nullptr, text, 0, 16,
        [&](HWND box) {
          KitRect bounds;
          // The expected sizes come from measuring the text with the box's own graphics, so they
          // hold for whatever font metrics are in use.
          ASSERT_TRUE(MeasureString(MessageBoxWindow(box)->Record()->FrameGraphics, text, kit->DefaultKitFont, nullptr,
                                    KitRect{}, bounds));
          const auto labels = ControlsOf<DuiLabel>(box);
          ASSERT_EQ(labels.size(), 1u);
          const KitRect label = labels[0]->GetRect();
          // A text wider than 200 sets the width: 300 measured gives a box of 420 and a label of
          // 310.
          if (bounds.width > 200) {
            EXPECT_EQ(routineWidth, Trunc(bounds.width + 120));
            EXPECT_EQ(label.width, float(Trunc(bounds.width + 10)));
          } else {
            EXPECT_EQ(routineWidth, 320);
          }
          // Height works the same way above 50: 80 measured gives a box of 180 and a label of 85.
          if (bounds.height > 50) {
            EXPECT_EQ(routineHeight, Trunc(bounds.height + 100));
            EXPECT_EQ(label.height, float(Trunc(bounds.height + 5)));
          }
          EXPECT_EQ(label.y, bounds.height < 30 ? 47.0f : 43.0f);
          RECT r{};
          GetWindowRect(box, &r);
          EXPECT_EQ(r.right - r.left, routineWidth);
          // Buttons stand where the final width puts them.
          EXPECT_EQ(MessageButtonCaptioned(box, "确认")->Left(), routineWidth - 83);
          SendMessage(box, WM_KEYDOWN, VK_ESCAPE, 0);
        },
        [&](HWND, int w, int h) {
          routineWidth = w;
          routineHeight = h;
        });
    EXPECT_TRUE(routineWidth > 320 || routineHeight > 150);
  }
}

TEST_F(MessageBoxTest, TheBoxBorrowsACopyOfItsOwnersSkinUnlessTheOwnerIsSkinOnly) {
  DuiWindow& skinned = AttachedWindow(400, 300, {}, SkinBytes(400, 300));
  AttachOptions skinOnly;
  skinOnly.FrameStyle = 1;
  DuiWindow& plain = AttachedWindow(400, 300, skinOnly, SkinBytes(400, 300));
  Show(skinned.Record()->Hwnd, "文本", 0, 0, [&](HWND box) {
    DuiWindow* window = MessageBoxWindow(box);
    ASSERT_NE(window->SkinImage(), nullptr);
    EXPECT_NE(window->SkinImage(), skinned.SkinImage()) << "a copy, not the owner's image";
    EXPECT_EQ(window->FrameStyleValue, skinned.FrameStyleValue);
    EXPECT_EQ(window->ThemeColour, skinned.ThemeColour);
    SendMessage(box, WM_KEYDOWN, VK_ESCAPE, 0);
  });
  // Checked after the box is gone, since closing it must not release the owner's image.
  EXPECT_NE(skinned.SkinImage(), nullptr) << "the owner keeps its own skin";
  Show(plain.Record()->Hwnd, "文本", 0, 0, [&](HWND box) {
    DuiWindow* window = MessageBoxWindow(box);
    EXPECT_EQ(window->SkinImage(), nullptr);
    EXPECT_EQ(window->ThemeColour, 0xFF8800u);
    SendMessage(box, WM_KEYDOWN, VK_ESCAPE, 0);
  });
}

// The second box is opened from inside the first one's drive routine, so both are open at once.
// Their codes differ, 3 for 重试 and 5 for 是, which shows that neither result reaches the other
// call.
TEST_F(MessageBoxTest, ASecondBoxOpenedWhileTheFirstShowsLeavesTheFirstIntact) {
  int inner = -1;
  HWND firstBox = nullptr;
  const int outer = Show(nullptr, "第一个", 3, 0, [&](HWND box) {
    firstBox = box;
    inner = Show(nullptr, "第二个", 2, 0, [&](HWND second) {
      EXPECT_NE(second, box);
      ClickInRect(second, MessageButtonCaptioned(second, "重试")->GetRect());
    });
    // Show() replaced the handler for the inner box only; drive the first again.
    ASSERT_TRUE(IsWindow(box));
    // Once the inner box has closed, the active box must be the first one again.
    EXPECT_EQ(ActiveMessageBox(*kit), box);
    ClickInRect(box, MessageButtonCaptioned(box, "是")->GetRect());
  });
  EXPECT_EQ(inner, 3);
  EXPECT_EQ(outer, 5);
  EXPECT_FALSE(IsWindow(firstBox));
  EXPECT_EQ(ActiveMessageBox(*kit), nullptr);
}

// The box takes the keyboard when it opens, and when it closes the window and the
// widget in it that had the keyboard have it again.
TEST_F(MessageBoxTest, TheBoxTakesTheKeyboardAndGivesItBackWhereItWas) {
  QWidget owner;
  owner.resize(300, 200);
  new QLineEdit(&owner);
  // The second of two fields gets the focus, so giving it to the owner's first field would not
  // pass.
  auto* typing = new QLineEdit(&owner);
  typing->move(0, 40);
  owner.show();
  owner.activateWindow();
  typing->setFocus();
  Pump(30);
  ASSERT_EQ(QApplication::focusWidget(), typing);
  QWidget* boxWidget = nullptr;
  Show(WindowFromWidget(&owner), "保存成功", 0, 0, [&](HWND box) {
    Pump(30);
    boxWidget = WidgetFromWindow(box);
    EXPECT_EQ(QApplication::activeWindow(), boxWidget) << "the box did not take the keyboard";
    SendMessage(box, WM_KEYDOWN, VK_RETURN, 0);
  });
  Pump(30);
  // Compared with null only, to show that drive ran; the widget may no longer exist here.
  EXPECT_NE(boxWidget, nullptr);
  EXPECT_EQ(QApplication::activeWindow(), &owner);
  EXPECT_EQ(QApplication::focusWidget(), typing);
}

TEST_F(MessageBoxTest, TheRequestNamesTheButtonsAndTitle) {
  Show(nullptr, "内容", 3, 0, [](HWND box) { SendMessage(box, WM_KEYDOWN, VK_ESCAPE, 0); });
  EXPECT_EQ(lastRequest.text, "内容");
  EXPECT_EQ(lastRequest.title, "提示：");
  // The choices run from right to left, in the order of positions 0, 1 and 2.
  EXPECT_EQ(lastRequest.choices, (std::vector<std::string>{"取消", "否", "是"}));
}

TEST_F(MessageBoxTest, ScreenshotOfAMessageBox) {
  DuiWindow& owner = AttachedWindow(480, 320, {}, SkinBytes(480, 320));
  ShowWindow(owner.Record()->Hwnd, SW_SHOW);
  Show(owner.Record()->Hwnd, "数据已经保存成功。\n是否现在备份到其他文件夹?", 3, 32, [&](HWND box) {
    Pump(30);
    const QPixmap shot = WidgetFromWindow(box)->grab();
    EXPECT_TRUE(shot.save(QString::fromStdString(testsupport::OutputFolder("uikit") + "/message_box.png")));
    SendMessage(box, WM_KEYDOWN, VK_ESCAPE, 0);
  });
}

}  // namespace
}  // namespace kittest
