/*
 * Drives the program through real X server input and checks its windows by what the X server, the
 * window manager and Qt each report. The fixture's SetUp chooses between skipping, failing and
 * running, Start waits for the main window to settle, and TearDown pictures a failed test. The
 * free functions build on each other: BecomesTrue polls a condition, SettlesOnScreen and
 * TopWindowAt ask the server where things stand, ClickWindowPointByHand clicks once both are
 * satisfied, and TakenIn also waits for the release to arrive. Where no X screen with XTEST can be
 * reached, the AsAHand and TakenIn helpers click inside the program instead.
 */
#include "screen_checks.h"

#include <QtGui/qguiapplication_platform.h>
#include <X11/keysym.h>
#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QScreen>
#include <QString>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/program_lifetime.h"
#include "e2e_program.h"
#include "operators/login_window.h"
#include "platform/forms/form.h"
#include "platform/forms/runtime.h"
#include "platform/win/win.h"
#include "program/x_session.h"
#include "support/kit_start.h"
#include "support/test_support.h"
#include "support/window_closing.h"
#include "uikit/caption_button.h"
#include "uikit/dui_button.h"
#include "uikit/dui_control.h"
#include "uikit/dui_image_button.h"
#include "uikit/dui_label.h"
#include "uikit/dui_list.h"
#include "uikit/dui_window.h"
#include "uikit/dui_window_registry.h"
#include "uikit/kit_instance.h"
#include "uikit/message_box.h"

namespace e2e {

namespace {

// Whether the pool of scripts/test.sh handed this test a server with a window manager, or any server.
bool HandedADesktop() {
  // Only the presence of a variable counts, not what it holds.
  return std::getenv("CTEST_RESOURCE_GROUP_0_DESKTOPS") != nullptr ||
         std::getenv("CTEST_RESOURCE_GROUP_0_XFCE_DESKTOPS") != nullptr;
}

// A desktop is a display too, so SetUp fails for an unreachable server of either kind.
bool HandedADisplay() { return std::getenv("CTEST_RESOURCE_GROUP_0_DISPLAYS") != nullptr || HandedADesktop(); }

}  // namespace

// GTEST_SKIP and FAIL return from SetUp at once, so everything after the two IsOpen checks can
// count on an open session.
void ScreenProgramTest::SetUp() {
  if (QGuiApplication::platformName() != "xcb") GTEST_SKIP() << "needs an X server (QT_QPA_PLATFORM=xcb)";
  // A display handed out for the test that cannot be reached is a fault of the run, which a
  // skip would hide; a test run by hand on a display without XTEST is skipped.
  const char* display = std::getenv("DISPLAY");
  // Must come before the skip below: both test for a closed session, and the first one reached
  // decides between a failure and a skip.
  if (!x.IsOpen() && HandedADisplay())
    FAIL() << "the display handed out, " << (display ? display : "(none)") << ", could not be opened with XTEST";
  if (!x.IsOpen()) GTEST_SKIP() << "no XTEST on the display";
  // A key or button still held on the display would turn this test's typing into key combinations
  // and its clicks into drags.
  x.ReleaseHeldInput();
  // The manager may still be starting when the test gets its desktop, so its absence is a failure
  // only after the wait.
  if (HandedADesktop() && !BecomesTrue([this] { return x.WindowManagerRuns(); }))
    FAIL() << "the desktop handed out, " << (display ? display : "(none)") << ", shows no window manager";
  // The handler captures this and counts each login window it drives. It keeps the window's id
  // instead of a pointer, so the value can still be compared after the window is gone.
  driver.DriveForm(operators::kLoginWindowName, [this](platform::forms::Form& login) {
    ++logins;
    loginWindow = login.Window()->winId();
    SignInFirstOperator(settings.defaultOperatorPassword);
  });
}

// The picture comes before the base class's TearDown so that it shows the windows as the failure
// left them. The IsOpen check covers a SetUp that failed for want of a connection.
void ScreenProgramTest::TearDown() {
  if (HasFailure() && x.IsOpen()) {
    const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
    QString name = QString("failed_%1_%2").arg(test->test_suite_name(), test->name());
    // Parameterised tests have a slash in their names, which would be read as a folder in the
    // picture's path: "failed_A/B_C/0" becomes "failed_A_B_C_0".
    name.replace('/', '_');
    SaveScreen(name.toStdString());
  }
  ProgramTest::TearDown();
}

// A fatal assertion in the base Start only returns from that function, so it is asked for here
// before the main window is touched. For the same reason a caller must check for fatal failures
// after this call.
void ScreenProgramTest::Start(Books books) {
  ProgramTest::Start(books);
  if (HasFatalFailure()) return;
  ASSERT_TRUE(SettlesOnScreen(x, MainWidget())) << "the main window never settled on the screen";
}

// Needs a started program, since main is followed without a check.
QWidget* ScreenProgramTest::MainWidget() const { return main->Form()->Window(); }

// Gives the form only while the X server lists its window; being registered under the name is not
// enough. The form is looked up afresh on each poll and once more after the wait, so no pointer
// from an earlier poll is returned, and the result is null if the form is not on the screen at the
// end.
platform::forms::Form* ScreenProgramTest::FormOnScreen(const std::string& name, int ms) const {
  const auto shown = [&] {
    platform::forms::Form* form = platform::forms::FindForm(name);
    return form && StackPlace(x, form->Window()) >= 0 ? form : nullptr;
  };
  BecomesTrue([&] { return shown() != nullptr; }, ms);
  return shown();
}

// XTEST keys go to whichever window has the focus, not to a chosen one. The handler therefore
// types nothing until both X and Qt place the keyboard in the login window; otherwise the password
// could land in another window.
void ScreenProgramTest::SignInByKeys() {
  driver.DriveForm(operators::kLoginWindowName, [this](platform::forms::Form& login) {
    ++logins;
    loginWindow = login.Window()->winId();
    const QPointer<QWidget> window = login.Window();
    if (!BecomesTrue([&] { return KeyboardIn(x, window); })) {
      ADD_FAILURE() << "the login window did not take the keyboard";
      return;
    }
    TypeTheSignInFromTheGroupBox(window);
  });
}

// Needs the focus on the first of three boxes. Three rounds of Down and Tab choose an item in each
// and carry the focus on to the password field, where the password and Return follow.
void ScreenProgramTest::TypeTheSignInFromTheGroupBox(const QPointer<QWidget>& login) {
  // Down chooses a box's first item, Tab goes on.
  for (int box = 0; box < 3; ++box) {
    x.Key(XK_Down);
    x.Key(XK_Tab);
  }
  x.Type(settings.defaultOperatorPassword);
  x.Key(XK_Return);
  if (!LeavesScreen(login)) ADD_FAILURE() << "the typed sign-in did not close the login window";
}

// Gives false when no kit box is open, when the box draws no such button, when the keyboard does
// not come to it, or when it is still up after the click. It reports nothing itself; the caller
// explains the failure.
bool ScreenProgramTest::AnswerTheBoxOnTheScreen(const std::string& button) {
  const QPointer<QWidget> box = OpenMessageBox();
  const std::optional<QPoint> place = testsupport::DrawnButtonPlace(box, button);
  if (!box || !place || !BecomesTrue([&] { return KeyboardIn(x, box); })) return false;
  const QPoint at = box->mapToGlobal(*place);
  x.Click(at.x(), at.y());
  return LeavesScreen(box);
}

// Adapts a chooser that looks only at the box's text, so both overloads share one handler.
platform::forms::ModalHandler ScreenProgramTest::BoxesAnsweredOnTheScreen(
    std::function<std::string(const std::string&)> buttonFor, std::vector<std::string>& asked) {
  return BoxesAnsweredOnTheScreen(
      [buttonFor = std::move(buttonFor)](const platform::forms::ModalRequest& r) { return buttonFor(r.text); }, asked);
}

// The returned handler keeps a reference to `asked` and a pointer to the fixture, so both must
// outlive it.
platform::forms::ModalHandler ScreenProgramTest::BoxesAnsweredOnTheScreen(
    std::function<std::string(const platform::forms::ModalRequest&)> buttonFor, std::vector<std::string>& asked) {
  return [this, buttonFor = std::move(buttonFor), &asked](const platform::forms::ModalRequest& r) {
    // Other kinds of request go to the driver; they are neither clicked on the screen nor entered
    // in `asked`.
    if (r.kind != platform::forms::ModalKind::KitMessageBox) return driver.Answer(r);
    // Entered before the click, so a box that could not be answered is still on the list.
    asked.push_back(r.text);
    platform::forms::ModalAnswer answer;
    answer.button = -1;  // answered on the screen; a box still open then closes as 取消
    const std::string button = buttonFor(r);
    if (!AnswerTheBoxOnTheScreen(button)) {
      // The box is looked up again because it may have closed meanwhile. The reasons are tried in
      // the same order as the checks in AnswerTheBoxOnTheScreen, so the first one that holds now
      // is reported.
      const QWidget* box = OpenMessageBox();
      ADD_FAILURE() << "the box " << r.text << " was not answered " << button << " on the screen: "
                    << (!box                                                                ? "no box is open"
                        : !testsupport::DrawnButtonPlace(const_cast<QWidget*>(box), button) ? "it shows no such button"
                        : !KeyboardIn(x, box) ? "it does not have the keyboard"
                                              : "it stayed open after the click; " + PlacesOf(x, box));
    }
    return answer;
  };
}

// Answers the box whose text begins with `said` and sends `typed` straight after the answer,
// without waiting for the box to close. Kit boxes with another text go to the handler made from
// `buttonFor`.
platform::forms::ModalHandler ScreenProgramTest::ReturnThenTyped(
    const std::string& said, const std::string& typed, std::vector<std::string>& asked,
    std::function<std::string(const std::string&)> buttonFor, Answer how) {
  platform::forms::ModalHandler others = BoxesAnsweredOnTheScreen(std::move(buttonFor), asked);
  return [this, said, typed, others, how, &asked](const platform::forms::ModalRequest& r) {
    // rfind with position 0 matches only at the start: for `said` "ab", the text "abc" gives 0 and
    // is taken here, while "xab" gives npos and goes to the others.
    if (r.kind != platform::forms::ModalKind::KitMessageBox || r.text.rfind(said, 0) != 0) return others(r);
    // The other handler enters the boxes it takes itself, so no box is entered twice.
    asked.push_back(r.text);
    platform::forms::ModalAnswer answer;
    answer.button = -1;  // answered on the screen
    const QPointer<QWidget> box = OpenMessageBox();
    if (!box || !BecomesTrue([&] { return KeyboardIn(x, box); })) {
      ADD_FAILURE() << r.text << " never had the keyboard";
      return answer;
    }
    if (how == Answer::ByReturn) {
      x.Key(XK_Return);
    } else {
      const std::optional<QPoint> confirm = testsupport::DrawnButtonPlace(box, "确认");
      if (!confirm) {
        ADD_FAILURE() << r.text << " shows no 确认";
        return answer;
      }
      const QPoint at = box->mapToGlobal(*confirm);
      x.Click(at.x(), at.y());
    }
    // Typed before the wait below on purpose: waiting first would no longer exercise keys that
    // arrive while the box is closing.
    x.Type(typed);
    if (!LeavesScreen(box)) ADD_FAILURE() << "the answer left " << r.text << " open";
    return answer;
  };
}

// Clicks at once, without the settling and covering checks of ClickDrawnByHand, so the window must
// already stand still and uncovered.
void ScreenProgramTest::ClickDrawnOnScreen(const QWidget* window, const uikit::DuiControl& drawn) {
  const QPoint at = ScreenMiddleOf(window, drawn.GetRect());
  x.Click(at.x(), at.y());
}

// A drag that starts and ends on the same point, with a short pause passed in as its callback,
// followed by 150 ms for the program to act on the click.
void ScreenProgramTest::HeldClick(QPoint at) {
  x.Drag(at.x(), at.y(), at.x(), at.y(), [] { platform::forms::Delay(10); });
  platform::forms::Delay(150);
}

// Gives false when the main window draws no tools button as well as when the path could not be
// walked to its end.
bool ScreenProgramTest::ClickToolsMenuItem(const std::vector<std::string>& path) {
  const uikit::DuiCaptionButton* tools = testsupport::DrawnCaptionButton(MainWidget(), kToolsMenuButtonStyle);
  return tools && ClickMenuItem(ScreenMiddleOf(MainWidget(), tools->GetRect()), path);
}

// Walks the menu from a timer set up before the opener is clicked, because an open menu may run
// its own event loop and keep the code after the click waiting. Each tick takes at most one step:
// for {"数据管理", "数据修复"} one tick moves the pointer onto the first item, and a later one finds the
// submenu as the active popup and clicks the second.
bool ScreenProgramTest::ClickMenuItem(QPoint opener, const std::vector<std::string>& path,
                                      const std::string& typedAtOnce) {
  // No handler is set while the menu is walked. The previous one has to be back before the last
  // click, since the item chosen may open a box that needs it.
  platform::forms::ModalHandler handler = platform::forms::SetModalHandler({});
  bool handlerBack = false, clicked = false;
  // Called from several places, but only the first call restores. A later one would overwrite a
  // handler that the clicked item's own code had set since.
  auto putHandlerBack = [&] {
    if (!handlerBack) platform::forms::SetModalHandler(handler);
    handlerBack = true;
  };
  QTimer walker;
  QElapsedTimer clock;
  clock.start();
  std::size_t step = 0;
  QObject::connect(&walker, &QTimer::timeout, [&] {
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    // The time limit also closes a menu left open, so that an event loop run by the menu can end
    // and the function can return.
    if (clock.elapsed() > testsupport::kWaitGuardMs) {
      walker.stop();
      putHandlerBack();
      if (menu) menu->close();
      return;
    }
    if (!menu || step >= path.size()) return;
    QAction* action = nullptr;
    // An item matches by object name or by its text without the mnemonic mark, so "&Open" is found
    // as "Open". The loop does not stop at a match, so the last of several wins.
    for (QAction* a : menu->actions())
      if (a->objectName().toStdString() == path[step] || QString(a->text()).remove('&').toStdString() == path[step])
        action = a;
    // The submenu may not have opened yet; the step stays as it is and the next tick looks again.
    if (!action) return;
    const QPoint at = menu->mapToGlobal(menu->actionGeometry(action).center());
    if (++step < path.size()) {
      x.MovePointer(at.x(), at.y());  // the group's own menu opens under the pointer
      return;
    }
    // Stopped before the click, because HeldClick waits, and a further tick during that wait must
    // not act on the menu again.
    walker.stop();
    putHandlerBack();
    clicked = true;
    // HeldClick's pause would let the program finish opening what was clicked; with text to type
    // at once, a plain click is used so the keys follow directly.
    if (typedAtOnce.empty()) return HeldClick(at);
    x.Click(at.x(), at.y());
    x.Type(typedAtOnce);
  });
  walker.start(100);
  HeldClick(opener);
  // The wait can also end by its own limit, with the walker still running. It is then stopped and
  // the handler put back here, since the walker's code refers to this function's locals.
  BecomesTrue([&] { return !walker.isActive(); });
  walker.stop();
  putHandlerBack();
  platform::forms::Delay(300);
  return clicked;
}

// A window missing from the stack may be closed or merely hidden, so with a manager running its
// iconic state is required too. Without a manager, being unmapped is all there is to see.
bool ScreenProgramTest::MinimisedOnScreen(const QWidget* window) const {
  if (StackPlace(x, window) >= 0) return false;
  return !x.WindowManagerRuns() || x.Iconic(window->winId());
}

bool AfterTheProgramAndTheManagerAnswer(XSession& x) {
  // On a server with no manager the program's own answers are all there is to wait for.
  const bool manager = x.WindowManagerRuns();
  // An answer from one side can set off a new request to the other, so the two are asked in turn
  // several times.
  for (int answer = 0; answer < 3; ++answer) {
    testsupport::AfterARoundTrip();
    if (manager && !x.ManagerAnswers()) return false;
  }
  // The manager answered last in the loop, so the program gets one more turn to take in what that
  // brought.
  testsupport::AfterARoundTrip();
  return true;
}

void ScreenProgramTest::SaveScreen(const std::string& name) const { SaveScreenOf(x, name); }

// The suffix keeps pictures from different kinds of screen apart: "main" becomes "main_bare.png"
// without a manager, "main_desktop.png" under Openbox or a manager that gives no name, and
// "main_xfwm4.png" under one called "Xfwm4".
std::string ScreenPicturePath(const XSession& x, const std::string& name) {
  // Openbox's screens keep the name they always had; those of another manager say which.
  const std::string manager = x.WindowManagerName();
  const std::string kind = !x.WindowManagerRuns() ? "_bare"
                           : manager == "Openbox" || manager.empty()
                               ? "_desktop"
                               : "_" + QString::fromStdString(manager).toLower().toStdString();
  return testsupport::OutputFolder("e2e") + "/" + name + kind + ".png";
}

void SaveScreenOf(const XSession& x, const std::string& name) { x.Screenshot(ScreenPicturePath(x, name)); }

// The rectangle is in the window's coordinates and the result in the screen's. Halves are cut off:
// x 10 with width 25 gives 22.
QPoint ScreenMiddleOf(const QWidget* window, const uikit::KitRect& r) {
  return window->mapToGlobal(QPoint(int(r.x + r.width / 2), int(r.y + r.height / 2)));
}

// A window is registered in the registry of its own kit group, so the groups are searched in turn.
// The first control of the wanted type with exactly that caption is returned, or null; the caller
// does not own it.
template <typename Button>
Button* DrawnButtonOf(const platform::forms::Form& form, const std::string& caption) {
  for (int group = 0; group < core::kKitGroupCount; ++group) {
    const uikit::DuiWindowRegistry& registry = core::Kit(static_cast<core::KitGroup>(group)).Registry;
    const uikit::DuiWindowRecord* record = registry.At(registry.WindowIndexByHandle(form.Handle()));
    if (!record) continue;
    for (const uikit::DuiControlRecord& control : record->Controls)
      if (auto* button = dynamic_cast<Button*>(control.Object); button && button->Text() == caption) return button;
  }
  return nullptr;
}
// The template's body is only here, so callers elsewhere link against these two instances. Another
// button type needs a line of its own.
template uikit::DuiButton* DrawnButtonOf(const platform::forms::Form&, const std::string&);
template uikit::DuiImageButton* DrawnButtonOf(const platform::forms::Form&, const std::string&);

// Finds a screen point inside the window that hits no drawn control and is clear of the program's
// other shown windows; nothing when the window belongs to no kit group or every point tried is
// taken.
std::optional<QPoint> FreePointOf(QWidget* window) {
  const std::optional<core::KitGroup> group = testsupport::KitGroupOfWindow(window);
  if (!group) return std::nullopt;
  uikit::KitInstance& kit = core::Kit(*group);
  const int windowIndex = kit.Registry.WindowIndexByHandle(platform::win::WindowFromWidget(window));
  std::vector<QRect> others;
  // Each of the other windows is grown by 8 pixels on every side, so a point right beside its edge
  // is not chosen.
  for (const QWidget* top : QApplication::topLevelWidgets())
    if (top != window && ShownOnScreen(top)) others.push_back(top->frameGeometry().adjusted(-8, -8, 8, 8));
  // The points lie 40 pixels apart and keep off the edges: a window 200 wide and 150 high is tried
  // at 50, 90 and 130 down and at 20, 60, 100, 140 and 180 across.
  for (int down = 50; down < window->height() - 10; down += 40)
    for (int across = 20; across < window->width() - 10; across += 40) {
      const QPoint global = window->mapToGlobal(QPoint(across, down));
      if (std::any_of(others.begin(), others.end(), [&](const QRect& r) { return r.contains(global); })) continue;
      // The hit test takes the window's own coordinates, while the overlap check above and the
      // result use the screen's.
      if (uikit::HitTestControl(kit, windowIndex, platform::win::MAKELPARAM(across, down)) == 0) return global;
    }
  return std::nullopt;
}

// The condition is tested before the clock, so one that already holds returns without a delay and
// gets at least one look even with a limit of 0. The limit is checked only between looks, so a
// slow condition can overrun it.
bool BecomesTrue(const std::function<bool()>& done, int ms) {
  QElapsedTimer clock;
  clock.start();
  while (!done()) {
    if (clock.elapsed() > ms) return false;
    platform::forms::Delay(10);
  }
  return true;
}

namespace {

// The test's own connection for asking the X server about the program's windows; null where the
// program shows on no X server.
const XSession* AskingSession() {
  // Made at the first call and kept. If it could not be opened then, later calls give null as well
  // and ShownOnScreen goes by Qt's word.
  static const std::unique_ptr<XSession> session =
      QGuiApplication::platformName() == "xcb" ? std::make_unique<XSession>() : nullptr;
  return session && session->IsOpen() ? session.get() : nullptr;
}

// Sends the requests the program has queued for the X server (a map, an unmap) without running
// any of its events.
void SendTheProgramsRequests() {
  auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
  if (x11 != nullptr && x11->connection() != nullptr) xcb_flush(x11->connection());
}

}  // namespace

// Judges the top-level window the widget belongs to, so a hidden child of a shown window counts as
// shown. Null counts as not shown.
bool ShownOnScreen(const QWidget* widget) {
  if (widget == nullptr) return false;
  const QWidget* window = widget->window();
  const XSession* x = AskingSession();
  if (x == nullptr) return window->isVisible();
  // The question goes over a different connection from the program's. Without this flush, a show
  // or hide still queued in the program would be missed.
  SendTheProgramsRequests();
  // Unlike winId, internalWinId does not create a native window merely because it was asked for.
  return x->Viewable(window->internalWinId());
}

bool ComesOnScreen(QWidget* window, int ms) {
  const QPointer<QWidget> watched = window;
  return BecomesTrue([&] { return ShownOnScreen(watched); }, ms);
}

// The guarded pointer turns null if the window is deleted during the wait, which counts as having
// left. In ComesOnScreen the same deletion lets the wait run out and gives false.
bool LeavesScreen(QWidget* window, int ms) {
  const QPointer<QWidget> watched = window;
  return BecomesTrue([&] { return !ShownOnScreen(watched); }, ms);
}

// The place in the server's stacking list, where a higher number is nearer the top. It is -1 for
// null and for a window not in the list, so callers test for 0 or more.
int StackPlace(const XSession& x, const QWidget* window) {
  const std::vector<TopWindow> windows = x.Windows();
  for (std::size_t i = 0; i < windows.size(); ++i)
    if (window && windows[i].id == window->winId()) return static_cast<int>(i);
  return -1;
}

// Both windows must be listed. By the last comparison alone, a window at place 0 would count as
// above an unmapped one at -1.
bool MappedAbove(const XSession& x, const QWidget* upper, const QWidget* lower) {
  const int up = StackPlace(x, upper), low = StackPlace(x, lower);
  return up >= 0 && low >= 0 && up > low;
}

// Installed on the application, the filter sees key events for every object in the program before
// they are delivered.
KeysTaken::KeysTaken(std::vector<int> keys) : keys_(std::move(keys)) {
  QApplication::instance()->installEventFilter(this);
}

// Take `before` from the count ahead of sending the key; taken afterwards, it may already include
// the release being waited for.
bool KeysTaken::Beyond(int before, int ms) const {
  return BecomesTrue([&] { return count_ > before; }, ms);
}

// Auto-repeat releases are left out, so a key held down does not count again for each repeat.
// Returning false lets the event go on to its receiver.
bool KeysTaken::eventFilter(QObject*, QEvent* event) {
  if (event->type() == QEvent::KeyRelease) {
    const auto* key = static_cast<QKeyEvent*>(event);
    if (!key->isAutoRepeat() && std::find(keys_.begin(), keys_.end(), key->key()) != keys_.end()) ++count_;
  }
  return false;
}

// Words for failure messages that set the server's geometry beside Qt's, since a click goes astray
// when the two differ.
std::string PlacesOf(const XSession& x, const QWidget* window) {
  if (window == nullptr) return "no window";
  TopWindow known;
  known.id = window->winId();
  const std::optional<TopWindow> now = x.Current(known);
  const QPoint at = window->mapToGlobal(QPoint(0, 0));
  const auto place = [](int left, int top, int width, int height) {
    return "(" + std::to_string(left) + ", " + std::to_string(top) + ") " + std::to_string(width) + "x" +
           std::to_string(height);
  };
  return "the X server has it " + (now ? place(now->x, now->y, now->width, now->height) : std::string("unmapped")) +
         ", the program at " + place(at.x(), at.y(), window->width(), window->height()) +
         (window->isMaximized() ? " maximised" : "") + (window->isMinimized() ? " minimised" : "");
}

std::string UpOrDownOf(const XSession& x, const QWidget* window) {
  if (window == nullptr) return "gone";
  const int place = StackPlace(x, window);
  std::string states;
  for (const std::string& state : x.NetStates(window->winId())) states += (states.empty() ? "" : " ") + state;
  return (place >= 0 ? "mapped at stack place " + std::to_string(place) : std::string("unmapped")) +
         (x.Iconic(window->winId()) ? ", iconic" : ", not iconic") + ", manager states [" + states + "]" +
         (window->isMinimized() ? ", minimised" : ", not minimised") + " for the program";
}

// Needs two looks in a row with the same geometry from the server, and that geometry equal to
// Qt's. Either test alone is too weak: a window can stand still before Qt has heard of its move,
// or agree with Qt in the middle of moving. If the server reports y 100, then 120, then 120, the
// third look is the first that can pass.
bool SettlesOnScreen(const XSession& x, const QWidget* window, int ms) {
  if (window == nullptr) return false;
  TopWindow known;
  known.id = window->winId();
  std::optional<TopWindow> seen;
  return BecomesTrue(
      [&] {
        const std::optional<TopWindow> now = x.Current(known);
        const QPoint at = window->mapToGlobal(QPoint(0, 0));
        const bool still = now && seen && now->x == seen->x && now->y == seen->y && now->width == seen->width &&
                           now->height == seen->height;
        const bool asThought = now && now->x == at.x() && now->y == at.y() && now->width == window->width() &&
                               now->height == window->height();
        // Stored before the verdict, so a window that disappears between looks empties the record
        // and has to be seen twice again.
        seen = now;
        if (still && asThought) return true;
        platform::forms::Delay(40);
        return false;
      },
      ms);
}

namespace {

// The program's or another client's window the X server shows at that screen point; 0 for none.
unsigned long TopWindowAt(const XSession& x, QPoint at) {
  // Walked from the end because the list runs from the bottom of the stack to the top; the first
  // window containing the point is the one a click would reach.
  const std::vector<TopWindow> windows = x.Windows();
  for (auto w = windows.rbegin(); w != windows.rend(); ++w)
    if (QRect(w->x, w->y, w->width, w->height).contains(at)) return w->id;
  return 0;
}

}  // namespace

namespace {

// A hand's click at a point of the window (in its own coordinates, asked anew while the hand
// waits), once the window settles on the screen and no other window stands over that point;
// with `clicks` 2, two clicks at once, which Qt takes for a double click.
bool ClickWindowPointByHand(XSession& x, const QWidget* window, const std::function<QPoint()>& place, int clicks = 1) {
  // An unsettled window would make mapToGlobal give a stale place, so the point is not worked out
  // before this.
  if (!SettlesOnScreen(x, window)) {
    ADD_FAILURE() << "the window never settled on the screen: " << PlacesOf(x, window);
    return false;
  }
  // These outlive the wait so that the click lands on the very point last found uncovered, and the
  // failure text names the window last found there.
  QPoint at;
  unsigned long top = 0;
  if (!BecomesTrue([&] {
        at = window->mapToGlobal(place());
        top = TopWindowAt(x, at);
        return top == window->winId();
      })) {
    std::string over = "nothing";
    for (const TopWindow& w : x.Windows())
      if (w.id == top) over = "\"" + w.title + "\"";
    ADD_FAILURE() << "the place (" << at.x() << ", " << at.y() << ") of \"" << window->windowTitle().toStdString()
                  << "\" stays under " << over << "; " << PlacesOf(x, window);
    return false;
  }
  if (clicks == 2)
    x.DoubleClick(at.x(), at.y());
  else
    x.Click(at.x(), at.y());
  return true;
}

// The click by a hand where the program shows on an X server with XTEST; false when it does not.
bool OnAScreenToAimAt() {
  // Asked first, so that no X connection is attempted under another Qt platform.
  if (QGuiApplication::platformName() != "xcb") return false;
  const XSession x;
  return x.IsOpen();
}

}  // namespace

// The control's rectangle is read anew on each poll, so one that is laid out again meanwhile is
// clicked where it stands now. The control must live until the click is given.
bool ClickDrawnByHand(XSession& x, const QWidget* window, const uikit::DuiControl& drawn) {
  return ClickWindowPointByHand(x, window, [&] {
    const uikit::KitRect r = drawn.GetRect();
    return QPoint(int(r.x + r.width / 2), int(r.y + r.height / 2));
  });
}

// True means only that the click was given, not that the program has handled it; ClickDrawnTakenIn
// waits for that.
bool ClickDrawnAsAHand(platform::forms::Form& form, const uikit::DuiControl& drawn) {
  if (!OnAScreenToAimAt()) {
    ClickDrawn(form, drawn);  // no screen to aim at
    return true;
  }
  XSession x;
  return ClickDrawnByHand(x, form.Window(), drawn);
}

// The row's place is worked out again on each poll, so a list that moves or scrolls during the
// wait is still hit on the right row.
bool ClickDrawnRowAsAHand(platform::forms::Form& form, uikit::DuiList& list, int row) {
  if (!OnAScreenToAimAt()) {
    ClickDrawnRow(form, list, row);  // no screen to aim at
    return true;
  }
  XSession x;
  return ClickWindowPointByHand(x, form.Window(), [&] { return DrawnRowPlace(list, row); });
}

namespace {

// While it lives, counts the mouse-button releases that reach the window or a widget on it.
class ReleasesOn : public QObject {
 public:
  explicit ReleasesOn(const QWidget* window) : window_(window) {
    QCoreApplication::instance()->installEventFilter(this);
  }
  ~ReleasesOn() override { QCoreApplication::instance()->removeEventFilter(this); }
  ReleasesOn(const ReleasesOn&) = delete;
  ReleasesOn& operator=(const ReleasesOn&) = delete;
  int Count() const { return count_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    // Qt also passes mouse events to its window objects, which are not widgets; the type check
    // leaves those out and makes the cast below valid.
    if (event->type() == QEvent::MouseButtonRelease && watched->isWidgetType() &&
        static_cast<QWidget*>(watched)->window() == window_)
      ++count_;
    return false;
  }

 private:
  // Only compared, never followed, so it may outlive the window if the click closes it.
  const QWidget* window_;
  int count_ = 0;
};

// The click `click` gives, waited for until its release has reached the window and been handled.
bool TakenIn(platform::forms::Form& form, const std::function<bool()>& click) {
  // Has to exist before the click, or a release handled while the click is being given would go
  // uncounted.
  const ReleasesOn releases(form.Window());
  if (!click()) return false;
  // The filter counts a release before its handling; the wait sees the count once the handling
  // is over, and the events it posts run next.
  if (!BecomesTrue([&] { return releases.Count() > 0; })) {
    // A modal window, a popup and a mouse grabber can each keep a click from its window, so the
    // failure names all three.
    const QWindow* modal = QGuiApplication::modalWindow();
    const QWidget* popup = QApplication::activePopupWidget();
    const QWidget* grabber = QWidget::mouseGrabber();
    ADD_FAILURE() << "the click never reached \"" << form.Window()->windowTitle().toStdString()
                  << "\"; Qt's modal window: " << (modal ? modal->title().toStdString() : "none")
                  << ", popup: " << (popup ? popup->windowTitle().toStdString() : "none")
                  << ", mouse grabber: " << (grabber ? grabber->metaObject()->className() : "none");
    return false;
  }
  platform::forms::ProcessEvents();
  return true;
}

}  // namespace

bool ClickDrawnTakenIn(platform::forms::Form& form, const uikit::DuiControl& drawn) {
  return TakenIn(form, [&] { return ClickDrawnAsAHand(form, drawn); });
}

bool ClickDrawnRowTakenIn(platform::forms::Form& form, uikit::DuiList& list, int row) {
  return TakenIn(form, [&] { return ClickDrawnRowAsAHand(form, list, row); });
}

// Without an X screen this is true at once, because clicks are then given inside the program and
// do not depend on the focus.
bool KeyboardComesTo(const QWidget* window) {
  if (!OnAScreenToAimAt()) return true;
  const XSession x;
  if (BecomesTrue([&] { return KeyboardIn(x, window); })) return true;
  ADD_FAILURE() << "the keyboard never came to \"" << window->windowTitle().toStdString() << "\": it is at "
                << KeyboardPlaceOf(x);
  return false;
}

// If the keyboard never comes, no click is given and the failure has already been reported.
bool ClickDrawnOnceTheKeyboardComes(platform::forms::Form& form, const uikit::DuiControl& drawn) {
  return KeyboardComesTo(form.Window()) && ClickDrawnTakenIn(form, drawn);
}

// On a screen only the value 2 is treated specially, as a double click; any other value gives one
// click. Without a screen, that many separate clicks are given.
bool ClickWindowPointTakenIn(platform::forms::Form& form, QPoint at, int clicks) {
  return TakenIn(form, [&] {
    if (!OnAScreenToAimAt()) {
      for (int i = 0; i < clicks; ++i) ClickWindowAt(form, at.x(), at.y());  // no screen to aim at
      return true;
    }
    XSession x;
    return ClickWindowPointByHand(
        x, form.Window(), [&] { return at; }, clicks);
  });
}

// Waits until a form of that name is registered, not until it is on the screen. A form already
// open under the name is returned without waiting.
platform::forms::Form* OpenByHand(platform::forms::Form& form, const uikit::DuiControl& drawn,
                                  const std::string& name) {
  if (!ClickDrawnAsAHand(form, drawn)) return nullptr;
  BecomesTrue([&] { return platform::forms::FindForm(name) != nullptr; });
  return platform::forms::FindForm(name);
}

bool ClickMinimiseButtonByHand(XSession& x, QWidget* window) {
  if (!testsupport::MinimiseButtonPlace(window)) {
    ADD_FAILURE() << "no drawn minimise button";
    return false;
  }
  // Asked where it stands once the window has settled: a window maximised after it opened
  // draws its caption buttons anew at the right of its new width.
  return ClickWindowPointByHand(x, window,
                                [&] { return testsupport::MinimiseButtonPlace(window).value_or(QPoint(-1, -1)); });
}

// All four values must match exactly; a window one pixel short does not fill the area.
bool FillsWorkArea(const XSession& x, const QWidget* window) {
  TopWindow known;
  known.id = window->winId();
  const std::optional<TopWindow> now = x.Current(known);
  const TopWindow area = x.WorkArea();
  return now && now->x == area.x && now->y == area.y && now->width == area.width && now->height == area.height;
}

// The two states are separate, and a window stretched in only one direction carries just one of
// them.
bool MaximisedForTheManager(const XSession& x, const QWidget* window) {
  const std::vector<std::string> states = x.NetStates(window->winId());
  auto has = [&](const char* name) { return std::find(states.begin(), states.end(), name) != states.end(); };
  return has("_NET_WM_STATE_MAXIMIZED_VERT") && has("_NET_WM_STATE_MAXIMIZED_HORZ");
}

// The kit groups are asked in order and the first active box is returned; null when no group has
// one.
QWidget* OpenMessageBox() {
  for (int group = 0; group < core::kKitGroupCount; ++group)
    if (platform::win::HWND box = uikit::ActiveMessageBox(core::Kit(core::KitGroup(group))))
      return platform::win::WidgetFromWindow(box);
  return nullptr;
}

// Both views are needed: the server can move the focus before Qt has handled the event, and Qt's
// word alone does not tell where the server sends keys. Null gives false, so a closed window can
// be passed.
bool KeyboardIn(const XSession& x, const QWidget* window) {
  return window && x.FocusedWindow() == window->winId() && QGuiApplication::focusWindow() == window->windowHandle();
}

// Puts the server's, the manager's and Qt's view of the focus side by side, as KeyboardIn fails
// whenever the first and the last disagree.
std::string KeyboardPlaceOf(const XSession& x) {
  const auto named = [](unsigned long id) -> std::string {
    if (id == 0) return "none";
    for (const QWidget* top : QApplication::topLevelWidgets())
      if (top->internalWinId() == id) return "\"" + top->windowTitle().toStdString() + "\"";
    return "window " + std::to_string(id) + " (not a top-level window of the program)";
  };
  const QWindow* qt = QGuiApplication::focusWindow();
  return "the X focus on " + named(x.FocusedWindow()) + ", the manager's active window " + named(x.ActiveWindow()) +
         ", Qt's focus window " + (qt ? "\"" + qt->title().toStdString() + "\"" : std::string("none"));
}

// Window 0 stands for the whole screen, so the picture includes whatever lies over the window,
// which rendering the widget would not show.
QImage ScreenPixelsOf(const QWidget* window, const QRect& area) {
  const QPoint at = window->mapToGlobal(area.topLeft());
  QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
  return screen->grabWindow(0, at.x(), at.y(), area.width(), area.height()).toImage();
}

namespace {

// A colour on the screen as the kit's background holds it (0x00BBGGRR), within a step of
// rounding on each channel.
bool SameColour(QRgb screen, platform::win::COLORREF background) {
  // Red is in the lowest byte: 0x00102030 gives red 48, green 32 and blue 16. A screen red of 56
  // still matches that; 57 does not.
  const int r = int(background & 0xFF), g = int((background >> 8) & 0xFF), b = int((background >> 16) & 0xFF);
  return std::abs(qRed(screen) - r) <= 8 && std::abs(qGreen(screen) - g) <= 8 && std::abs(qBlue(screen) - b) <= 8;
}

// Records without a background surface are passed over, so the caller may read pixels from BackDC
// of whatever it gets.
const uikit::DuiWindowRecord* KitRecordOf(const QWidget* window) {
  const platform::win::HWND handle = platform::win::WindowFromWidget(const_cast<QWidget*>(window));
  for (int group = 0; group < core::kKitGroupCount; ++group) {
    const uikit::DuiWindowRegistry& registry = core::Kit(static_cast<core::KitGroup>(group)).Registry;
    if (const uikit::DuiWindowRecord* record = registry.At(registry.WindowIndexByHandle(handle)))
      if (record->BackDC) return record;
  }
  return nullptr;
}

QRect Place(const uikit::KitRect& r) { return QRect(int(r.x), int(r.y), int(r.width), int(r.height)); }

}  // namespace

// Describes each hidden label that still shows on the screen. Its place on the screen is compared
// with the kit's background, point by point, leaving out points that something visible may cover.
// The list is empty for null and for a window without a kit background.
std::vector<std::string> HiddenLabelsOnScreen(const QWidget* window) {
  std::vector<std::string> shown;
  const uikit::DuiWindowRecord* record = window ? KitRecordOf(window) : nullptr;
  if (record == nullptr) return shown;
  // What may lie over a hidden label: the visible drawn controls and the window's widgets.
  std::vector<QRect> over;
  // A control counts as covering only when it is visible and the lowest bit of its Enabled value
  // is set.
  for (const uikit::DuiControlRecord& control : record->Controls)
    if (control.Object && control.Object->Visible() != 0 && (control.Enabled & 1)) over.push_back(Place(control.Rect));
  // The widgets that draw: every visible one but the form's client area, which lets the kit's
  // drawing through.
  for (const QWidget* child : window->findChildren<QWidget*>()) {
    // A widget inside the window: the X server knows only the window, Qt whether the widget shows.
    if (!child->isVisible() || child->isWindow() || child->objectName() == "client") continue;
    over.push_back(QRect(child->mapTo(window, QPoint(0, 0)), child->size()));
  }
  for (const uikit::DuiControlRecord& control : record->Controls) {
    auto* label = dynamic_cast<uikit::DuiLabel*>(control.Object);
    if (label == nullptr || label->Visible() != 0) continue;
    // Cut to the window, since points beyond its edge would show other windows and have no
    // background to compare with.
    const QRect place = Place(control.Rect).intersected(window->rect());
    if (place.isEmpty()) continue;
    const QImage screen = ScreenPixelsOf(window, place);
    int judged = 0, differing = 0;
    for (int y = place.top(); y <= place.bottom(); ++y)
      for (int x = place.left(); x <= place.right(); ++x) {
        const QPoint point(x, y);
        if (std::any_of(over.begin(), over.end(), [&](const QRect& r) { return r.contains(point); })) continue;
        ++judged;
        // The screen picture starts at the label's corner while the background uses the window's
        // coordinates: with the place's left at 30, x 34 is column 4 of the picture.
        if (!SameColour(screen.pixel(x - place.left(), y - place.top()), platform::win::GetPixel(record->BackDC, x, y)))
          ++differing;
      }
    // A label's strokes cover far more than a fiftieth of its place.
    if (judged > 0 && differing * 50 > judged)
      shown.push_back("the hidden label at (" + std::to_string(place.x()) + ", " + std::to_string(place.y()) + ") " +
                      std::to_string(place.width()) + "x" + std::to_string(place.height()) + " \"" + label->Text() +
                      "\" (" + std::to_string(differing) + " of " + std::to_string(judged) +
                      " pixels not the background)");
  }
  return shown;
}

}  // namespace e2e
