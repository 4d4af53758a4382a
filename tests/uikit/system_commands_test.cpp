// Minimise and restore, Alt+F4 and sizing with the keyboard on kit windows,
// driven by real input through the window layer.
#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QWidget>

#include "control_input.h"
#include "kit_fixture.h"
#include "uikit/caption_button.h"

using namespace platform::win;
using namespace uikit;

namespace kittest {
namespace {

// Delivers a press and a release straight to the widget behind hwnd, without the event queue. The
// press alone may close the window, as Alt+F4 does, so the handle is tested again before the
// release looks up its widget.
void PressKey(HWND hwnd, int qtKey, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  QKeyEvent press(QEvent::KeyPress, qtKey, modifiers);
  QCoreApplication::sendEvent(WidgetFromWindow(hwnd), &press);
  QKeyEvent release(QEvent::KeyRelease, qtKey, modifiers);
  if (IsWindow(hwnd)) QCoreApplication::sendEvent(WidgetFromWindow(hwnd), &release);
}

class SystemCommandsTest : public KitTest {
 protected:
  // Clears sizes only after the window is shown and the queue has run, so a test sees just the
  // sizes its own steps cause. The callback writes to the fixture's vector, which every window
  // made here shares.
  DuiWindow& ShownWindow() {
    DuiWindow& window = AttachedWindow(400, 300, {}, SolidBytes(400, 300, QColor(200, 210, 220)));
    window.SetOnSized([this](int width, int height) { sizes.push_back(QSize(width, height)); });
    ShowWindow(window.Record()->Hwnd, SW_SHOW);
    Pump(20);
    sizes.clear();
    return window;
  }
  QSize SizeOf(HWND hwnd) const { return WidgetFromWindow(hwnd)->size(); }
  std::vector<QSize> sizes;
};

TEST_F(SystemCommandsTest, TheMinimiseButtonMinimisesAndARestoreLaysTheWindowOutAgain) {
  DuiWindow& window = ShownWindow();
  const HWND hwnd = window.Record()->Hwnd;
  DuiCaptionButton* minimise = nullptr;
  for (auto& button : window.CaptionButtons)
    if (button->Style() == 16) minimise = button.get();
  ASSERT_NE(minimise, nullptr);
  const KitRect r = minimise->GetRect();
  ClickAt(hwnd, int(r.x + r.width / 2), int(r.y + r.height / 2));
  Pump(40);
  EXPECT_TRUE(IsIconic(hwnd)) << "the window is not brought straight back";
  EXPECT_FALSE(WidgetFromWindow(hwnd)->isVisible());

  // Shown again without a restore (as after switching the operator) it stays minimised.
  ShowWindow(hwnd, SW_HIDE);
  ShowWindow(hwnd, SW_SHOW);
  Pump(20);
  EXPECT_TRUE(IsIconic(hwnd));

  // The single 400 x 300 expected below must come from this restore. The minimise and the hide and
  // show before it may not report a size of their own, or the vector would hold more entries.
  SendMessage(hwnd, WM_SYSCOMMAND, SC_RESTORE, 0);
  Pump(20);
  EXPECT_FALSE(IsIconic(hwnd));
  EXPECT_TRUE(WidgetFromWindow(hwnd)->isVisible());
  EXPECT_EQ(sizes, (std::vector<QSize>{QSize(400, 300)})) << "the restored window is laid out and composed";
}

TEST_F(SystemCommandsTest, AltF4ClosesThroughTheWindowsClosePath) {
  // Effect 0 closes at once, while effect 1 first plays its frames, hence the longer pump of 600
  // below.
  for (const int effect : {0, 1}) {
    DuiWindow& window = ShownWindow();
    const HWND hwnd = window.Record()->Hwnd;
    window.SetCloseEffect(effect);
    std::vector<UINT> seen;
    window.SetMessageHook([&seen](HWND, UINT message, WPARAM wParam, LPARAM) -> LRESULT {
      // The low four bits of a WM_SYSCOMMAND wParam are used by the system, so they are masked off
      // before the comparison with SC_CLOSE. The hook returns -1 to let the message go on; without
      // that the window would not close.
      if (message == WM_CLOSE || (message == WM_SYSCOMMAND && (wParam & 0xFFF0) == SC_CLOSE)) seen.push_back(message);
      return -1;
    });
    PressKey(hwnd, Qt::Key_F4, Qt::AltModifier);
    Pump(effect ? 600 : 30);
    EXPECT_EQ(seen, (std::vector<UINT>{WM_SYSCOMMAND, WM_CLOSE})) << "effect " << effect;
    EXPECT_FALSE(IsWindow(hwnd)) << "effect " << effect;
  }
}

TEST_F(SystemCommandsTest, SizingWithTheKeyboardKeepsOnEnterAndGoesBackOnEsc) {
  DuiWindow& window = ShownWindow();
  const HWND hwnd = window.Record()->Hwnd;
  // The cases run in order on one window, each starting at the size the last one left. An arrow
  // key moves an edge by 8 pixels: two Right and one Down turn 400 x 300 into 416 x 308. Escape
  // brings the second case back to that size, and one Left kept with Enter gives 408 x 308.
  const struct {
    std::vector<int> keys;
    QSize expected;
  } cases[] = {
      {{Qt::Key_Right, Qt::Key_Right, Qt::Key_Down, Qt::Key_Return}, QSize(416, 308)},
      {{Qt::Key_Left, Qt::Key_Up, Qt::Key_Up, Qt::Key_Escape}, QSize(416, 308)},
      {{Qt::Key_Left, Qt::Key_Enter}, QSize(408, 308)},
  };
  for (const auto& c : cases) {
    SendMessage(hwnd, WM_SYSCOMMAND, SC_SIZE, 0);
    for (int key : c.keys) PressKey(hwnd, key);
    EXPECT_EQ(SizeOf(hwnd), c.expected);
  }
  EXPECT_EQ(sizes.back(), QSize(408, 308)) << "each step reaches the window as a size";
  PressKey(hwnd, Qt::Key_Right);
  EXPECT_EQ(SizeOf(hwnd), QSize(408, 308)) << "after Enter the arrows are ordinary keys again";
}

// The code above the kit sees the window's system commands as typed events
// and may carry one out itself.
TEST_F(SystemCommandsTest, SystemCommandsReachTheWindowsRoutineFirst) {
  DuiWindow& window = ShownWindow();
  const KitWindowRef ref(window);
  std::vector<KitSystemCommand> seen;
  // Returning true means the routine has dealt with the command, so the kit does not maximise.
  // Minimise and restore return false and are carried out as usual.
  window.SetOnSystemCommand([&seen](KitSystemCommand command) {
    seen.push_back(command);
    return command == KitSystemCommand::Maximize;  // kept for itself: nothing happens
  });
  ref.Maximize();
  EXPECT_FALSE(ref.IsMaximized());
  SendMessage(window.Record()->Hwnd, WM_SYSCOMMAND, SC_MINIMIZE, 0);
  EXPECT_TRUE(ref.IsMinimized());
  ref.Restore();
  EXPECT_FALSE(ref.IsMinimized());
  // The refused maximise is listed too, because the routine is asked before anything happens.
  // Calls through KitWindowRef and a raw WM_SYSCOMMAND arrive at the same routine.
  EXPECT_EQ(seen, (std::vector<KitSystemCommand>{KitSystemCommand::Maximize, KitSystemCommand::Minimize,
                                                 KitSystemCommand::Restore}));
}

}  // namespace
}  // namespace kittest
