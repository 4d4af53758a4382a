#pragma once
// What a window test reads off the X server while the program runs: where a window is in
// the stacking, which window has the keyboard, and a wait for either to come true.
#include <QImage>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/forms/modal.h"
#include "program/x_session.h"
#include "program_fixture.h"
#include "support/event_waits.h"
#include "uikit/kit_geometry.h"

class QEvent;
class QWidget;

namespace uikit {
class DuiButton;
class DuiControl;
class DuiImageButton;
class DuiList;
}  // namespace uikit

namespace e2e {

// The style of the main window's caption button that pops up the tools menu (工具帮助).
inline constexpr int kToolsMenuButtonStyle = 32;

// How a hand used to a message box answers it before typing on.
enum class Answer { ByReturn, ByClickOnConfirm };

// A whole-program test read and driven from outside on a real X server (skipped on any
// other platform): the sign-in it meets is answered with the first operator and counted.
class ScreenProgramTest : public ProgramTest {
 protected:
  void SetUp() override;
  // A failed test leaves the screen it failed on, as failed_<suite>_<test>.
  void TearDown() override;
  QWidget* MainWidget() const;
  // From now on the sign-in is typed as a hand does in the login window: the first group,
  // name and unit chosen with the arrow key and Tab, the password typed, Return.
  void SignInByKeys();
  // The keys of that sign-in from the group box on (which has the keyboard), and a wait until
  // the login window has closed.
  void TypeTheSignInFromTheGroupBox(const QPointer<QWidget>& login);
  // Answers the kit's message box on the screen as a hand does, once it has the keyboard: a
  // click on its drawn button with that caption; true once the box is gone.
  bool AnswerTheBoxOnTheScreen(const std::string& button);
  // ProgramTest's start, then a wait until the main window settles on the screen: a hand
  // clicks the window it sees.
  void Start(Books books = {});
  // A real click at the middle of a control the kit draws on the window.
  void ClickDrawnOnScreen(const QWidget* window, const uikit::DuiControl& drawn);
  // A press held while the program takes it in, then the release: a hand's click.
  void HeldClick(QPoint at);
  // An item of the popup menu a click at `opener` opens: the item's groups followed by the
  // pointer and the item clicked. The test's modal handler is set aside while the menu is
  // open (it would answer the menu in place of the hand) and is back before the item is
  // clicked (it answers what the item opens). True when the item was clicked. `typedAtOnce`:
  // keys typed right after the item's click, before the program has taken the click in.
  bool ClickMenuItem(QPoint opener, const std::vector<std::string>& path, const std::string& typedAtOnce = {});
  // The same on the menu of the main window's tools button ("数据管理" and its items).
  bool ClickToolsMenuItem(const std::vector<std::string>& path);
  // The open form of that name once the screen shows its window (a loaded machine may take a
  // while to build one); null when none does within `ms`.
  platform::forms::Form* FormOnScreen(const std::string& name, int ms = testsupport::kWaitGuardMs) const;
  // Whether the window is minimised as the screen shows it: not mapped, and under a window
  // manager also iconic (WM_STATE).
  bool MinimisedOnScreen(const QWidget* window) const;
  // The whole screen saved for a person to look at (SaveScreenOf).
  void SaveScreen(const std::string& name) const;
  // A modal handler for the kit's message boxes answered on the screen as above, with the
  // button `buttonFor` names for each question, the questions kept in `asked` (a box still
  // open once answered closes as 取消); every other request goes to the form driver.
  platform::forms::ModalHandler BoxesAnsweredOnTheScreen(std::function<std::string(const std::string&)> buttonFor,
                                                         std::vector<std::string>& asked);
  // The same, the button chosen from the whole question (its text and the captions it offers).
  platform::forms::ModalHandler BoxesAnsweredOnTheScreen(
      std::function<std::string(const platform::forms::ModalRequest&)> buttonFor, std::vector<std::string>& asked);

  // The kit's boxes answered on the screen: the one whose text begins with `said` as a hand used
  // to it answers, by Return (or a click on its 确认) with `typed` typed at once after it; the
  // others by a click on the button `buttonFor` names. Each question is kept in `asked`.
  platform::forms::ModalHandler ReturnThenTyped(const std::string& said, const std::string& typed,
                                                std::vector<std::string>& asked,
                                                std::function<std::string(const std::string&)> buttonFor,
                                                Answer how = Answer::ByReturn);

  XSession x;
  int logins = 0;
  unsigned long loginWindow = 0;  // the X window of the last login window met
};

// The screen point of the middle of a control the kit draws at `r` on `window`.
QPoint ScreenMiddleOf(const QWidget* window, const uikit::KitRect& r);

// The drawn button of the form's window (Button: a plain button or an image button) with that
// caption; null when it has none.
template <typename Button>
Button* DrawnButtonOf(const platform::forms::Form& form, const std::string& caption);
extern template uikit::DuiButton* DrawnButtonOf(const platform::forms::Form&, const std::string&);
extern template uikit::DuiImageButton* DrawnButtonOf(const platform::forms::Form&, const std::string&);

// A screen point of a drawn window a hand may click to bring it forward: on no control it
// draws and under no other window of the program; none when other windows cover it all.
std::optional<QPoint> FreePointOf(QWidget* window);

// Lets the window events run until `done`, or until `ms` milliseconds (the shared guard) have gone by.
bool BecomesTrue(const std::function<bool()>& done, int ms = testsupport::kWaitGuardMs);

// The whole screen saved for a person to look at, as test-output/e2e/<name>_bare.png,
// <name>_desktop.png under openbox or <name>_<manager>.png under another (_xfwm4), so
// the runs of one test on each kind of server keep their own pictures.
void SaveScreenOf(const XSession& x, const std::string& name);
// The path SaveScreenOf saves that name at, for another picture of the screen.
std::string ScreenPicturePath(const XSession& x, const std::string& name);

// Whether the X server shows the top-level window that holds `widget`: mapped and viewable (under
// a window manager, in a mapped frame), asked once the program's requests have reached the server.
// False for none. Where the program shows on no X server, Qt's visibility is all there is to ask.
bool ShownOnScreen(const QWidget* widget);
// Waits until the X server shows the window; false when it never does within `ms`.
bool ComesOnScreen(QWidget* window, int ms = testsupport::kWaitGuardMs);
// Waits until the window has left the screen: deleted, or its X window unmapped or destroyed;
// false when it is still shown after `ms`. The window may be deleted while it waits.
bool LeavesScreen(QWidget* window, int ms = testsupport::kWaitGuardMs);

// The window's place in the X server's stacking of mapped top-level windows, the bottom
// one 0; -1 when it is not mapped.
int StackPlace(const XSession& x, const QWidget* window);

bool MappedAbove(const XSession& x, const QWidget* upper, const QWidget* lower);

// Whether a hand can aim at the window: mapped, where the program thinks it is, and still
// there a moment later (a window manager places and frames a window after it maps, and a
// loaded machine shows that late). Waits at most `ms`.
bool SettlesOnScreen(const XSession& x, const QWidget* window, int ms = testsupport::kWaitGuardMs);
// Returns once everything the last step set off has been answered: the program's answers to
// what it read (a way back waits for marks of its own before it asks the manager) and the
// manager's to those, a few times over. A window that stays as it is now has stayed so by
// every event that could move it, not by a spell of time; false when the manager never answers.
// Where no manager runs, round trips alone.
bool AfterTheProgramAndTheManagerAnswer(XSession& x);
// A hand's click at the middle of a control the kit draws on the window, once the window settles
// on the screen and no other window stands over that place (a window just opened, or a box on its
// way out, would take the click); false, with a failure added that says where the window stands
// and what covers the place, when it never comes to that.
bool ClickDrawnByHand(XSession& x, const QWidget* window, const uikit::DuiControl& drawn);
// The same for a test that also runs where the program shows on no X server (offscreen): there,
// with no screen to aim at, the click goes to the window as Qt's events at the drawn place
// (ClickDrawn). The click is taken in later: the caller waits for what it opens.
bool ClickDrawnAsAHand(platform::forms::Form& form, const uikit::DuiControl& drawn);
// Row `row` (from 0) of a drawn list of the form's window, scrolled into view and clicked, the
// same way.
bool ClickDrawnRowAsAHand(platform::forms::Form& form, uikit::DuiList& list, int row);
// The same clicks, waited for until the window has taken the click in (its release handled, and
// what that release asked of the program done); false, with a failure added, when it never does.
bool ClickDrawnTakenIn(platform::forms::Form& form, const uikit::DuiControl& drawn);
bool ClickDrawnRowTakenIn(platform::forms::Form& form, uikit::DuiList& list, int row);
// A hand's click at a point of the form's window (in its own coordinates), or with `clicks` 2
// two clicks at once that Qt takes for a double click, waited for in the same way.
bool ClickWindowPointTakenIn(platform::forms::Form& form, QPoint at, int clicks = 1);
// Waits until the window has the keyboard, as the X server and Qt both have it, where the program
// shows on an X server: a hand's click sent before (just after a sign-in, under a window manager)
// may be lost. True at once where there is no screen; false, with a failure added, when it never does.
bool KeyboardComesTo(const QWidget* window);
// ClickDrawnTakenIn once the keyboard has come to the form's window.
bool ClickDrawnOnceTheKeyboardComes(platform::forms::Form& form, const uikit::DuiControl& drawn);
// The form of that name a click on a drawn control of `form` opens (ClickDrawnAsAHand), once it
// is open; null when none opens within the shared guard.
platform::forms::Form* OpenByHand(platform::forms::Form& form, const uikit::DuiControl& drawn, const std::string& name);
// A hand's click on the window's drawn minimise button, once the window settles on the screen;
// false, with a failure added, when it has no such button or never settles.
bool ClickMinimiseButtonByHand(XSession& x, QWidget* window);
// Whether the window is up or down, as the X server, the window manager and the program each
// have it, for a failure's message.
std::string UpOrDownOf(const XSession& x, const QWidget* window);
// Where the X server has the window and where the program thinks it is, for a failure's message.
std::string PlacesOf(const XSession& x, const QWidget* window);

// The window stands exactly on the screen's work area, as the X server places it.
bool FillsWorkArea(const XSession& x, const QWidget* window);

// The window manager holds the window maximised both ways (_NET_WM_STATE).
bool MaximisedForTheManager(const XSession& x, const QWidget* window);

// While it lives, counts the keys of `keys` (Qt::Key_Escape, ...) whose release reached the
// program: a key sent is taken in (its press handled, whatever it did) once it counts.
class KeysTaken : public QObject {
 public:
  explicit KeysTaken(std::vector<int> keys);
  int Count() const { return count_; }
  // Waits until more than `before` were taken in, at most `ms`.
  bool Beyond(int before, int ms = testsupport::kWaitGuardMs) const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  std::vector<int> keys_;
  int count_ = 0;
};

// The kit's message box on the screen now, of whichever kit group; null when none.
QWidget* OpenMessageBox();

// The X server and Qt both give the keyboard to that top-level window.
bool KeyboardIn(const XSession& x, const QWidget* window);

// Where the keyboard is, for a failure's message: the X focus, the manager's active window
// and Qt's focus window, each named by its title.
std::string KeyboardPlaceOf(const XSession& x);

// The screen's pixels of a rectangle of the window (in its own coordinates), as the X server
// shows them.
QImage ScreenPixelsOf(const QWidget* window, const QRect& area);

// The labels the kit keeps hidden on the window whose places on the screen show something
// other than the window's background there: a hidden label still drawn. The pixels of the
// visible drawn controls and widgets over such a place are left out (a place wholly under
// them is not judged). Each is named by its place and the text it holds.
std::vector<std::string> HiddenLabelsOnScreen(const QWidget* window);

}  // namespace e2e
