// The window groups as kit instances side by side: each group numbers its own
// windows, and a box of one group over a window of another borrows its skin.
#include <gtest/gtest.h>

#include <QTimer>

#include "control_input.h"
#include "core/program_lifetime.h"
#include "kit_fixture.h"
#include "platform/forms/modal.h"
#include "uikit/dui_button.h"
#include "uikit/message_box.h"
#include "uikit/window_effects.h"

using namespace platform::win;
using namespace uikit;
using core::KitGroup;
using platform::forms::ModalAnswer;
using platform::forms::ModalRequest;
using platform::forms::ScopedModalHandler;

namespace kittest {
namespace {

DuiWindow* GroupBoxWindow(HWND box) { return static_cast<DuiWindow*>(GetProp(box, "addr_wnd")); }

const KitGroup kAllGroups[] = {KitGroup::Ledger,    KitGroup::MainWindow, KitGroup::System,   KitGroup::Travel,
                               KitGroup::Personnel, KitGroup::Payroll,    KitGroup::Documents};

// The program's seven instances, started as at program start.
class KitGroupsTest : public KitTest {
 protected:
  void SetUp() override {
    KitTest::SetUp();
    core::InitializeAll();
    core::StartKitInstances();
  }
  void TearDown() override {
    for (HWND host : hosts)
      if (IsWindow(host)) DestroyWindow(host);
    windows.clear();
    controls.clear();
    core::FinalizeAll();
    KitTest::TearDown();
  }

  DuiWindow& GroupWindow(KitGroup group, AttachOptions options = {}, std::vector<std::uint8_t> skin = {}) {
    HWND hwnd = NewHostWindow(400, 300);
    windows.push_back(std::make_unique<DuiWindow>(core::Kit(group)));
    windows.back()->Attach(hwnd, skin, options);
    return *windows.back();
  }
  TestControl& GroupControl(KitGroup group, DuiWindow& window, const std::string& name) {
    controls.push_back(std::make_unique<TestControl>(core::Kit(group), name, log));
    controls.back()->Create(window.Record()->Hwnd, 20, 40, 50, 20);
    return *controls.back();
  }

  // Shows a box of the group over the owner; the handler sees the box first.
  int ShowBox(KitGroup group, HWND owner, int set, const std::function<void(HWND)>& drive) {
    ScopedModalHandler handler([&](const ModalRequest&) {
      drive(ActiveMessageBox(core::Kit(group)));
      ModalAnswer answer;
      answer.button = -100;  // matches no button: only what drive did counts
      return answer;
    });
    return ShowMessageBox(core::Kit(group), owner, "内容", set, "提示：", 0, {}, false);
  }

  // A window of the group with one focusable control "S" at (20, 40), its callbacks logged.
  struct Fixture {
    DuiWindow& window;
    TestControl& control;
    HWND hwnd;
  };
  Fixture WindowWithControl(KitGroup group, AttachOptions options = {}) {
    DuiWindow& window = GroupWindow(group, options, SkinBytes(400, 300));
    RecordCallbacks(window);
    TestControl& control = GroupControl(group, window, "S");
    return Fixture{window, control, window.Record()->Hwnd};
  }
};

TEST_F(KitGroupsTest, EachGroupNumbersItsOwnWindowsAndRenumbersOnClose) {
  DuiWindow& main = GroupWindow(KitGroup::MainWindow);
  DuiWindow& first = GroupWindow(KitGroup::System);
  DuiWindow& second = GroupWindow(KitGroup::System);
  TestControl& control = GroupControl(KitGroup::System, second, "S");
  RecordCallbacks(second);
  EXPECT_EQ(main.WindowIndex, 1);
  EXPECT_EQ(first.WindowIndex, 1);
  EXPECT_EQ(second.WindowIndex, 2);
  EXPECT_EQ(control.GetWindowIndex(), 2);

  DestroyWindow(first.Record()->Hwnd);
  EXPECT_EQ(core::Kit(KitGroup::System).Registry.Count(), 1);
  EXPECT_EQ(second.WindowIndex, 1);
  EXPECT_EQ(control.GetWindowIndex(), 1);
  EXPECT_EQ(main.WindowIndex, 1);
  EXPECT_EQ(core::Kit(KitGroup::MainWindow).Registry.Count(), 1);

  // The renumbered window's control still answers the mouse and the keys.
  const HWND hwnd = second.Record()->Hwnd;
  log.clear();
  ClickAt(hwnd, 25, 45);
  EXPECT_EQ(Filtered({"cb:click", "S:click"}), (EventLog{"S:click", "cb:click S"}));
  log.clear();
  TapKey(hwnd, Qt::Key_Return);
  EXPECT_EQ(Filtered({"cb:click", "S:click"}), (EventLog{"S:click", "cb:click S"}));
}

// The owner was given a white theme, but composes in its skin's colour from
// the set-up on; the box borrows that colour.
TEST_F(KitGroupsTest, ABoxOverASystemWindowBorrowsItsSkinSquareCornersAndTheme) {
  AttachOptions options;
  options.FrameStyle = 0;
  options.ThemeColour = 0xFFFFFF;
  DuiWindow& owner = GroupWindow(KitGroup::System, options, SkinBytes(400, 300));
  const HWND ownerHwnd = owner.Record()->Hwnd;
  const int result = ShowBox(KitGroup::System, ownerHwnd, 1, [&](HWND box) {
    DuiWindow* window = GroupBoxWindow(box);
    ASSERT_NE(window, nullptr);
    EXPECT_NE(window->SkinImage(), nullptr);
    EXPECT_NE(window->SkinImage(), owner.SkinImage());  // a copy of its own
    EXPECT_EQ(window->FrameStyleValue, 0);
    EXPECT_EQ(window->ThemeColour, owner.ThemeColour);
    EXPECT_NE(window->ThemeColour, 0xFFFFFFu);
    EXPECT_FALSE(IsWindowEnabled(ownerHwnd));
    SendMessage(box, WM_KEYDOWN, VK_ESCAPE, 0);
  });
  EXPECT_EQ(result, MbCancel);
  EXPECT_TRUE(IsWindowEnabled(ownerHwnd));
}

TEST_F(KitGroupsTest, ABoxOverAWindowOfAnotherGroupTakesItsSkinWithSquareCorners) {
  struct Case {
    KitGroup boxGroup;
    int ownerFrameStyle;
    bool borrows;
    int boxFrameStyle;
  };
  // The owner's frame style is read in the box's own registry, where a window
  // of another group is not found and counts as 0.
  const Case cases[] = {{KitGroup::System, 5, true, 5},
                        {KitGroup::System, 1, false, 5},
                        {KitGroup::MainWindow, 5, true, 0},
                        {KitGroup::MainWindow, 1, true, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(int(c.boxGroup)) + " " + std::to_string(c.ownerFrameStyle));
    AttachOptions options;
    options.FrameStyle = c.ownerFrameStyle;
    options.ThemeColour = 0xFFFFFF;
    DuiWindow& owner = GroupWindow(KitGroup::System, options, SkinBytes(400, 300));
    ShowBox(c.boxGroup, owner.Record()->Hwnd, 0, [&](HWND box) {
      DuiWindow* window = GroupBoxWindow(box);
      EXPECT_EQ(window->SkinImage() != nullptr, c.borrows);
      EXPECT_EQ(window->FrameStyleValue, c.boxFrameStyle);
      EXPECT_EQ(window->ThemeColour, c.borrows ? owner.ThemeColour : 0xFF8800u);
      SendMessage(box, WM_KEYDOWN, VK_ESCAPE, 0);
    });
  }
}

TEST_F(KitGroupsTest, AControlMadeForAnotherGroupsWindowStaysOutOfIt) {
  DuiWindow& window = GroupWindow(KitGroup::System);
  const size_t captionParts = window.Record()->Controls.size();
  TestControl& stray = GroupControl(KitGroup::Travel, window, "T");
  EXPECT_EQ(stray.GetWindowIndex(), 0);
  EXPECT_EQ(stray.GetId(), 0);
  EXPECT_EQ(window.Record()->Controls.size(), captionParts);
}

TEST_F(KitGroupsTest, EnterPressesTheRightMostButton) {
  struct Case {
    int set;
    const char* rightMost;
    int code;
  };
  const Case cases[] = {{0, "确认", MbConfirm}, {1, "取消", MbCancel}, {4, "否", MbNo}};
  DuiWindow& owner = GroupWindow(KitGroup::System);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.set);
    std::string focused;
    const int result = ShowBox(KitGroup::System, owner.Record()->Hwnd, c.set, [&](HWND box) {
      const DuiWindow* window = GroupBoxWindow(box);
      const auto& records = window->Record()->Controls;
      if (window->FocusIndex >= 1 && window->FocusIndex <= int(records.size()))
        if (auto* button = dynamic_cast<DuiButton*>(records[window->FocusIndex - 1].Object)) focused = button->Text();
      TapKey(box, Qt::Key_Return);
    });
    EXPECT_EQ(focused, c.rightMost);
    EXPECT_EQ(result, c.code);
  }
}

// The host-window rules that set the documents group apart, over all seven
// groups: each rule is the kit's in six groups and the documents group's own.
TEST_F(KitGroupsTest, ActivationRaisesFocusEventsExceptInTheDocumentsGroup) {
  for (KitGroup group : kAllGroups) {
    SCOPED_TRACE(core::Kit(group).GroupName());
    auto [window, control, hwnd] = WindowWithControl(group);
    ClickAt(hwnd, 25, 45);
    ASSERT_NE(window.FocusIndex, 0);
    log.clear();
    SendMessage(hwnd, WM_ACTIVATE, WA_INACTIVE, 0);
    SendMessage(hwnd, WM_ACTIVATE, WA_ACTIVE, 0);
    const EventLog kit{"S:paint(2)", "cb:lost S", "S:paint(-1)", "cb:gained S"};
    // The documents group leaves the focused control and its callbacks alone.
    EXPECT_EQ(Filtered({"S:paint", "cb:"}), group == KitGroup::Documents ? EventLog{} : kit);
    EXPECT_NE(window.FocusIndex, 0);
    DestroyWindow(hwnd);
  }
}

TEST_F(KitGroupsTest, MouseInputWhileTheWindowIsBusyReachesControlsOnlyInTheDocumentsGroup) {
  for (KitGroup group : kAllGroups) {
    SCOPED_TRACE(core::Kit(group).GroupName());
    auto [window, control, hwnd] = WindowWithControl(group);
    log.clear();
    window.Composing = 1;
    ClickAt(hwnd, 25, 45);
    window.Composing = 0;
    EXPECT_EQ(Filtered({"cb:click"}), group == KitGroup::Documents ? EventLog{"cb:click S"} : EventLog{});
    DestroyWindow(hwnd);
  }
}

TEST_F(KitGroupsTest, ATimerThatNamesNoControlIsKilledOnlyInTheDocumentsGroup) {
  constexpr UINT_PTR kOwnTimer = 5;
  for (KitGroup group : kAllGroups) {
    SCOPED_TRACE(core::Kit(group).GroupName());
    auto [window, control, hwnd] = WindowWithControl(group);
    int ticks = 0;
    window.SetMessageHook([&](HWND, UINT message, WPARAM wParam, LPARAM) -> LRESULT {
      if (message == WM_TIMER && wParam == kOwnTimer) ++ticks;
      return -1;
    });
    SetTimer(hwnd, kOwnTimer, 10, nullptr);
    // A timer beside it, as fast, shows when the window's would have ticked again.
    int besideTicks = 0;
    QTimer beside;
    QObject::connect(&beside, &QTimer::timeout, [&] { ++besideTicks; });
    beside.start(10);
    const bool killed = group == KitGroup::Documents;
    EXPECT_TRUE(PumpUntil([&] { return killed ? ticks >= 1 && besideTicks >= 4 : ticks >= 3; }));
    KillTimer(hwnd, kOwnTimer);
    window.SetMessageHook();
    if (killed) {
      EXPECT_EQ(ticks, 1);
    }
    DestroyWindow(hwnd);
  }
}

TEST_F(KitGroupsTest, AWindowWithoutAnIconShowsTheClassIconExceptInTheDocumentsGroup) {
  for (KitGroup group : kAllGroups) {
    SCOPED_TRACE(core::Kit(group).GroupName());
    DuiWindow& window = GroupWindow(group);
    const HWND hwnd = window.Record()->Hwnd;
    EXPECT_EQ(WindowIcon(core::Kit(group), hwnd) != nullptr, group != KitGroup::Documents);
    // An icon of the window's own shows in every group.
    SendMessage(hwnd, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(GetClassIcon("DuiHost", false)));
    EXPECT_NE(WindowIcon(core::Kit(group), hwnd), nullptr);
    DestroyWindow(hwnd);
  }
}

// During the fade-in and the close effect the kit holds the window busy: a
// click is dropped and a control repaint waits. The documents group's effects
// leave the window as responsive as ever.
TEST_F(KitGroupsTest, EffectsHoldTheWindowBusyExceptInTheDocumentsGroup) {
  for (KitGroup group : kAllGroups) {
    SCOPED_TRACE(core::Kit(group).GroupName());
    const bool documents = group == KitGroup::Documents;
    auto [window, control, hwnd] = WindowWithControl(group);
    log.clear();
    int busyDuringFade = -1;
    bool repainted = false;
    QTimer::singleShot(40, [&, hwnd = hwnd, &window = window] {
      busyDuringFade = window.Composing;
      const size_t before = log.size();
      RedrawRect(window.Kit(), window.WindowIndex, KitRect{0, 0, 400, 300}, true);
      repainted = log.size() > before;
      ClickAt(hwnd, 25, 45);
    });
    window.ShowWithEffect(1);
    EXPECT_EQ(busyDuringFade, documents ? 0 : 1);
    EXPECT_EQ(repainted, documents);
    EXPECT_EQ(Filtered({"cb:click"}), documents ? EventLog{"cb:click S"} : EventLog{});

    int busyDuringClose = -1;
    window.SetCloseEffect(CloseEffectFade);
    QTimer::singleShot(40, [&, &window = window] { busyDuringClose = window.Composing; });
    SendMessage(hwnd, WM_CLOSE, 0, 0);
    EXPECT_EQ(busyDuringClose, documents ? 0 : 1);
    EXPECT_EQ(window.Composing, 0);
    if (IsWindow(hwnd)) DestroyWindow(hwnd);
  }
}

}  // namespace
}  // namespace kittest
