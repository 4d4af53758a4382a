// A second copy of the built program started on the same data folder is refused with its box;
// once a hand answers that box (Return with the keyboard on it), the running copy's front window
// has the keyboard again and a typed key reaches it. Without a window manager nothing else would
// give the keyboard back: it would stay on the root, with no window.
#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QObject>
#include <QPointer>
#include <QTemporaryDir>
#include <QWidget>
#include <QWindow>
#include <chrono>
#include <fstream>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>

#include "app/main_window.h"
#include "documents/document_window.h"
#include "documents/travel_window.h"
#include "platform/forms/form.h"
#include "platform/forms/runtime.h"
#include "platform/win/keyboard_place.h"
#include "program/program_run.h"
#include "program/x_session.h"
#include "screen_checks.h"
#include "uikit/dui_button.h"
#include "uikit/dui_control.h"
#include "uikit/dui_image_button.h"

namespace {

using e2e::BecomesTrue;

// Notes the top-level window each key press goes to.
class KeyPressWatch : public QObject {
 public:
  KeyPressWatch() { qApp->installEventFilter(this); }
  ~KeyPressWatch() override { qApp->removeEventFilter(this); }
  KeyPressWatch(const KeyPressWatch&) = delete;
  KeyPressWatch& operator=(const KeyPressWatch&) = delete;

  QPointer<QWidget> lastWindow;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::KeyPress && watched->isWidgetType())
      lastWindow = static_cast<QWidget*>(watched)->window();
    return false;
  }
};

// Whether that X window is one of this process's own top-level windows.
bool OwnWindow(unsigned long id) {
  for (const QWidget* w : QApplication::topLevelWidgets())
    if (w->testAttribute(Qt::WA_WState_Created) && w->winId() == id) return true;
  return false;
}

// What the second copy wrote before the test's folder goes.
std::string LogText(const std::string& path) {
  std::ifstream in(path);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

class SecondStart : public e2e::ScreenProgramTest {
 public:
  // The front window of each case: the main window itself, or 差旅专管 opened by a click on its link.
  QWidget* MainInFront() { return MainWidget(); }
  QWidget* TravelInFront() {
    ClickDrawnOnScreen(MainWidget(), main->Link(9));
    platform::forms::Form* form = nullptr;
    BecomesTrue([&] {
      form = platform::forms::FindForm(documents::kTravelWindowName);
      return form && e2e::StackPlace(x, form->Window()) >= 0;
    });
    return form ? form->Window() : nullptr;
  }
  // 财务单据, owned by the main window, opened by a click on its tile.
  QWidget* DocumentsInFront() {
    platform::forms::Form* form = e2e::OpenByHand(*main->Form(), main->Tile(6), documents::kDocumentsWindowName);
    return form ? form->Window() : nullptr;
  }
};

struct FrontCase {
  const char* name;
  QWidget* (SecondStart::*open)();
};

void PrintTo(const FrontCase& c, std::ostream* os) { *os << c.name; }

class TheKeyboardAfterARefusedSecondStart : public SecondStart, public testing::WithParamInterface<FrontCase> {};

TEST_P(TheKeyboardAfterARefusedSecondStart, ReturnsToTheRunningCopysFrontWindow) {
  SignInByKeys();
  ASSERT_NO_FATAL_FAILURE(Start());
  ASSERT_EQ(logins, 1);
  platform::win::TakeKeyboard(MainWidget());
  ASSERT_TRUE(BecomesTrue([&] { return e2e::KeyboardIn(x, MainWidget()); }));
  const QPointer<QWidget> front = (this->*GetParam().open)();
  ASSERT_NE(front, nullptr) << "the front window did not open";
  ASSERT_TRUE(BecomesTrue([&] { return e2e::KeyboardIn(x, front); })) << "the front window has no keyboard";

  QTemporaryDir home;
  ASSERT_TRUE(home.isValid());
  const std::string log = home.path().toStdString() + "/second.log";
  e2e::ProgramRun second(TAVRIN_BIN_DIR "/tavrin", folder.path(), home.path().toStdString(), log);
  ASSERT_TRUE(second.Started());
  // The second copy's box takes the keyboard: a window of the other process that the manager
  // (if any) holds as a client. A manager's own window may hold the keyboard a moment as it
  // hands it on; a key sent there reaches no box.
  std::optional<unsigned long> box;
  BecomesTrue([&] {
    const unsigned long focused = x.FocusedWindow();
    const unsigned long client = focused != 0 ? x.ClientOf(x.TopLevelOf(focused)) : 0;
    if (client != 0 && !OwnWindow(client) && x.Viewable(client)) box = client;
    return box.has_value();
  });
  // A hand reads the box before it answers (and the screenshot shows it drawn, not black).
  platform::forms::Delay(400);
  SaveScreen(std::string("second_start_box_over_") + GetParam().name);
  ASSERT_TRUE(box.has_value()) << "the second copy's box never had the keyboard; its log: " << log;
  x.Key(XK_Return);
  ASSERT_TRUE(BecomesTrue([&] { return !second.Running(); }))
      << "the answered second copy did not end; its box was window " << *box << ", the keyboard "
      << e2e::KeyboardPlaceOf(x) << "; its log: " << LogText(log);

  EXPECT_TRUE(BecomesTrue([&] { return e2e::KeyboardIn(x, front); }))
      << "the keyboard went elsewhere than the running copy's front window: " << e2e::KeyboardPlaceOf(x)
      << (front == MainWidget()                      ? ""
          : e2e::MappedAbove(x, front, MainWidget()) ? "; the front window is above the main window"
                                                     : "; the front window is not above the main window");
  KeyPressWatch watch;
  x.Key(XK_Shift_L);
  EXPECT_TRUE(BecomesTrue([&] { return watch.lastWindow == front; })) << "a typed key did not reach it";
  SaveScreen(std::string("second_start_answered_") + GetParam().name);
}

INSTANTIATE_TEST_SUITE_P(Fronts, TheKeyboardAfterARefusedSecondStart,
                         testing::Values(FrontCase{"MainWindow", &SecondStart::MainInFront},
                                         FrontCase{"Travel", &SecondStart::TravelInFront}),
                         [](const testing::TestParamInfo<FrontCase>& info) { return info.param.name; });

// A window manager moves the keyboard on its own as a window goes (xfwm4 to the main window
// when a box closes, also just after the program asked for its window in front): the program
// passes it on to the window it asked for, which stands above the main window, and a typed key
// reaches it. The documents window is owned by the main window, the travel window is not. The
// user's own turn to the main window (its task-bar entry) raises it, and the keyboard stays there.
class TheKeyboardAfterTheManagersOwnMove : public SecondStart, public testing::WithParamInterface<FrontCase> {};

TEST_P(TheKeyboardAfterTheManagersOwnMove, GoesOnToTheWindowInFront) {
  if (!x.WindowManagerRuns()) GTEST_SKIP() << "a window manager's own move";
  SignInByKeys();
  ASSERT_NO_FATAL_FAILURE(Start());
  const QPointer<QWidget> front = (this->*GetParam().open)();
  ASSERT_NE(front, nullptr) << "the front window did not open";
  ASSERT_TRUE(BecomesTrue([&] { return e2e::KeyboardIn(x, front) && e2e::MappedAbove(x, front, MainWidget()); }))
      << "the front window opened without the keyboard; " << e2e::KeyboardPlaceOf(x);
  // The program asks for its window in front again, as after a box or another copy's request.
  platform::win::TakeKeyboard(front);
  x.FocusAsWindowManager(MainWidget()->winId());
  EXPECT_TRUE(BecomesTrue([&] { return e2e::KeyboardIn(x, front) && e2e::MappedAbove(x, front, MainWidget()); }))
      << "the keyboard stayed where the manager put it: " << e2e::KeyboardPlaceOf(x);
  KeyPressWatch watch;
  x.Key(XK_Shift_L);
  EXPECT_TRUE(BecomesTrue([&] { return watch.lastWindow == front; })) << "a typed key did not reach it";
  SaveScreen(std::string("manager_move_passed_on_to_") + GetParam().name);
  if (front->windowHandle()->transientParent() == MainWidget()->windowHandle()) return;

  x.ActivateAsTaskBar(MainWidget()->winId());
  EXPECT_TRUE(BecomesTrue([&] { return e2e::KeyboardIn(x, MainWidget()) && e2e::MappedAbove(x, MainWidget(), front); }))
      << "the main window's task-bar entry; " << e2e::KeyboardPlaceOf(x);
  watch.lastWindow = nullptr;
  x.Key(XK_Shift_L);
  EXPECT_TRUE(BecomesTrue([&] { return watch.lastWindow == MainWidget(); }))
      << "a typed key did not reach the main window";
}

INSTANTIATE_TEST_SUITE_P(Fronts, TheKeyboardAfterTheManagersOwnMove,
                         testing::Values(FrontCase{"Travel", &SecondStart::TravelInFront},
                                         FrontCase{"Documents", &SecondStart::DocumentsInFront}),
                         [](const testing::TestParamInfo<FrontCase>& info) { return info.param.name; });

}  // namespace
