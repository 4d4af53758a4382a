// Opening and closing forms, modal waits answered by a handler, the message
// loop and the end of the program.
#include "platform/forms/runtime.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPoint>
#include <QRect>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>

#include "platform/forms/dialogs.h"
#include "platform/forms/form_impl.h"
#include "platform/forms/modal.h"
#include "platform/forms/owned_windows.h"
#include "platform/win/win.h"
#include "sample_form.h"
#include "support/event_waits.h"
#include "support/test_support.h"

using namespace platform::forms;

namespace {

// Keeps events running for at least this long. It suits checks that something does not happen,
// where there is no condition to wait for; the 5 limits one round of event handling to about that
// many milliseconds.
void PumpFor(int ms) {
  QElapsedTimer t;
  t.start();
  while (t.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

// Forms that are opened live on the heap, because the runtime deletes them after they close. The
// deletion waits for the event loop, so a test must not use a form pointer once events have run
// after its close.
class FormRuntime : public ::testing::Test {
 protected:
  void TearDown() override {
    // A form a failed test left open closes without its handlers.
    for (Form* f : OpenForms()) {
      // Without this a handler that refuses to close, or one that captured locals of the finished
      // test, would still be called.
      f->On("", EventKind::QueryClose, nullptr);
      CloseForm(f);
    }
    // Lets what the closing queued run before the next test starts.
    QCoreApplication::processEvents();
  }
};

TEST_F(FormRuntime, ModelessFormLifecycle) {
  std::vector<std::string> log;
  auto* form = new Form(formtest::SampleFormDefinition("登录"));
  // Records whether the window is already visible when the event comes; the expected log holds
  // plain "created", so the event precedes the showing.
  form->On("", EventKind::Created,
           [&](Event&) { log.push_back(form->Window()->isVisible() ? "created-visible" : "created"); });
  bool refuse = true;
  form->On("", EventKind::QueryClose, [&](Event& e) {
    log.push_back("query");
    e.cancel = refuse;
  });
  form->On("", EventKind::Destroyed, [&](Event&) { log.push_back("destroyed"); });
  ASSERT_TRUE(OpenForm(form, nullptr, false));
  EXPECT_TRUE(form->Window()->isVisible());
  EXPECT_TRUE(FormIsLoaded("登录"));
  // On the stack, since an open that is refused does not take the form over.
  Form second(formtest::SampleFormDefinition("登录"));
  EXPECT_FALSE(OpenForm(&second, nullptr, false)) << "one form of a name at a time";
  EXPECT_FALSE(CloseForm(form)) << "query-close refused";
  EXPECT_TRUE(FormIsLoaded("登录"));
  refuse = false;
  EXPECT_TRUE(CloseForm(form));
  EXPECT_FALSE(FormIsLoaded("登录"));
  EXPECT_EQ(FindForm("登录"), nullptr);
  // Two queries, one for the refused close and one for the accepted one, but a single destroyed
  // event.
  EXPECT_EQ(log, (std::vector<std::string>{"created", "query", "query", "destroyed"}));
  QCoreApplication::processEvents();  // the runtime deletes the form
}

TEST_F(FormRuntime, ModalFormIsDrivenByTheHandlerAndReturnsAfterClosing) {
  auto* form = new Form(formtest::SampleFormDefinition("修改密码"));
  std::string saved;
  // The handler's click below runs this inside OpenForm: it takes the text, then closes the form,
  // which lets the modal open return.
  form->On("按钮1", EventKind::Click, [&](Event&) {
    saved = form->Text("编辑框1");
    CloseForm(form);
  });
  bool handlerSawModal = false;
  // Stands in for the user during the modal wait. OpenForm has already loaded and shown the form
  // when it calls this, so the form can be filled in and clicked like a live one.
  ScopedModalHandler handler([&](const ModalRequest& r) {
    if (r.kind == ModalKind::Form) {
      handlerSawModal = r.form == form && r.form->IsModal() && r.form->Window()->isVisible();
      r.form->SetText("编辑框1", "新密码");
      r.form->Click("按钮1");
    }
    return ModalAnswer{};
  });
  // Blocks until the form has closed, so the checks after it see the finished result.
  ASSERT_TRUE(OpenForm(form, nullptr, true));
  EXPECT_TRUE(handlerSawModal);
  EXPECT_EQ(saved, "新密码");
  EXPECT_FALSE(FormIsLoaded("修改密码"));
}

TEST_F(FormRuntime, ModalFormLeftOpenByTheHandlerIsClosedAfterIt) {
  auto* form = new Form(formtest::SampleFormDefinition("科目设置"));
  bool destroyed = false;
  form->On("", EventKind::QueryClose, [](Event& e) { e.cancel = true; });  // not asked
  form->On("", EventKind::Destroyed, [&](Event&) { destroyed = true; });
  // Returns without touching the form, which leaves the closing to OpenForm; the refusing
  // query-close handler above would keep the form open if it were asked.
  ScopedModalHandler handler([](const ModalRequest&) { return ModalAnswer{}; });
  OpenForm(form, nullptr, true);
  EXPECT_TRUE(destroyed);
  EXPECT_FALSE(FormIsLoaded("科目设置"));
}

TEST_F(FormRuntime, FormClosingItselfWhileLoadingIsNeverShown) {
  auto* form = new Form(formtest::SampleFormDefinition("打印宿主"));
  // Closes the form from inside its own opening, before it has been shown.
  form->On("", EventKind::Created, [&](Event&) { CloseForm(form); });
  bool asked = false;
  ScopedModalHandler handler([&](const ModalRequest&) {
    asked = true;
    return ModalAnswer{};
  });
  // Still true, because the form did load; the modal handler is not called as there is nothing
  // left to wait for.
  EXPECT_TRUE(OpenForm(form, nullptr, true));
  EXPECT_FALSE(asked);
  EXPECT_FALSE(FormIsLoaded("打印宿主"));
}

TEST_F(FormRuntime, FormClosingItselfInCreatedNeitherShowsNorCrashesHoweverOpened) {
  enum class How { Modeless, Modal, Hidden };
  // The same name is used in each round, so a form left registered by one round would make the
  // next open fail.
  for (How how : {How::Modeless, How::Modal, How::Hidden}) {
    auto* form = new Form(formtest::SampleFormDefinition("凭证打印宿主"));
    bool shown = false, destroyed = false;
    form->On("", EventKind::Created, [&](Event&) { CloseForm(form); });
    form->On("", EventKind::Destroyed, [&](Event&) {
      // The window still exists during the destroyed event, so its visibility can be read here.
      shown = form->Window()->isVisible();
      destroyed = true;
    });
    bool opened = how == How::Hidden ? LoadFormHidden(form, nullptr) : OpenForm(form, nullptr, how == How::Modal);
    EXPECT_TRUE(opened);
    EXPECT_TRUE(destroyed);
    EXPECT_FALSE(shown);
    EXPECT_FALSE(FormIsLoaded("凭证打印宿主"));
    // processEvents alone does not deliver deferred deletions outside a running event loop, so
    // they are sent explicitly. The form has to go within its round because its handlers refer to
    // variables of that round.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
  }
}

TEST_F(FormRuntime, FormLoadedHiddenIsShownAndHiddenLater) {
  auto* owner = new Form(formtest::SampleFormDefinition("报表编辑"));
  OpenForm(owner, nullptr, false);
  auto* form = new Form(formtest::SampleFormDefinition("表格属性"));
  std::vector<std::string> log;
  form->On("", EventKind::Created, [&](Event&) { log.push_back("created"); });
  // Its close button only hides it.
  form->On("", EventKind::QueryClose, [&](Event& e) {
    e.cancel = true;
    HideForm(form);
  });
  // Loading hidden fires the created event and registers the name, but leaves the window invisible
  // until ShowForm.
  EXPECT_TRUE(LoadFormHidden(form, owner));
  EXPECT_EQ(log, std::vector<std::string>{"created"});
  EXPECT_TRUE(FormIsLoaded("表格属性"));
  EXPECT_FALSE(form->Window()->isVisible());
  EXPECT_FALSE(OpenForm(form, owner, false)) << "already loaded";
  form->SetText("编辑框1", "30");
  EXPECT_TRUE(ShowForm(form));
  EXPECT_TRUE(form->Window()->isVisible());
  // False because the handler cancels the close; the same handler has hidden the window, so the
  // form stays loaded with its contents.
  EXPECT_FALSE(CloseForm(form));
  EXPECT_FALSE(form->Window()->isVisible());
  EXPECT_TRUE(FormIsLoaded("表格属性"));
  EXPECT_TRUE(ShowForm(form));
  EXPECT_EQ(form->Text("编辑框1"), "30") << "what the user entered stays";
  EXPECT_FALSE(ShowForm(nullptr));
  // It goes with its owner.
  form->On("", EventKind::QueryClose, nullptr);
  CloseForm(owner);
  EXPECT_FALSE(FormIsLoaded("表格属性"));
  EXPECT_FALSE(FormIsLoaded("报表编辑"));
}

TEST_F(FormRuntime, OwnedFormsCloseWithTheirOwner) {
  auto* owner = new Form(formtest::SampleFormDefinition("主窗口"));
  auto* owned = new Form(formtest::SampleFormDefinition("花名册编辑"));
  bool ownedAsked = false;
  owned->On("", EventKind::QueryClose, [&](Event&) { ownedAsked = true; });
  OpenForm(owner, nullptr, false);
  OpenForm(owned, owner, false);
  // Ownership does not embed it: the owned form keeps a top-level window of its own.
  EXPECT_TRUE(owned->Window()->isWindow());
  CloseForm(owner);
  EXPECT_FALSE(FormIsLoaded("花名册编辑"));
  EXPECT_FALSE(ownedAsked) << "owned windows go with their owner unasked";
}

// A window opened over its owner's caption buttons (the top band's right end) moves below
// the band when the work area has room, else to their left; one clear of them stays.
TEST(OwnersCaptionButtons, AWindowOpenedOverThemMovesClearOfThem) {
  const QRect area(0, 0, 1440, 870);
  const QRect owner(200, 135, 1040, 700);  // its buttons: x 1040..1239, y 135..166
  struct Case {
    const char* what;
    QRect window;
    QPoint expected;
  };
  // Worked numbers: the owner covers x 200..1239 and the band ends at y 166. In the first case 167
  // + 670 = 837 fits into 870, so just y changes. In the second 167 + 860 = 1027 does not fit, so
  // the window goes left to 1040 - 1000 = 40. In the third 1040 - 1300 is negative, so it stays.
  // The last two cases start exactly one pixel past the band and past the owner's right edge.
  const Case cases[] = {
      {"centred over the buttons, room below", {208, 100, 1024, 670}, {208, 167}},
      {"too tall for below, room at the left", {220, 5, 1000, 860}, {40, 5}},
      {"too tall and too wide: left where it is", {0, 5, 1300, 860}, {0, 5}},
      {"over the caption band, left of the buttons", {300, 120, 500, 400}, {300, 120}},
      {"below the band already", {900, 167, 500, 400}, {900, 167}},
      {"right of the owner", {1240, 135, 100, 100}, {1240, 135}},
  };
  for (const Case& c : cases) EXPECT_EQ(ClearOfOwnersCaptionButtons(c.window, owner, area), c.expected) << c.what;
}

TEST_F(FormRuntime, AnOwnedFormOpensClearOfItsOwnersCaptionButtons) {
  auto* owner = new Form(formtest::SampleFormDefinition("主窗口"));
  OpenForm(owner, nullptr, false);
  // Set after opening, so that wherever the owner first appeared does not matter; the frame is
  // read afterwards for the same reason.
  owner->Window()->setGeometry(100, 100, 600, 400);
  FormDefinition definition = formtest::SampleFormDefinition("设置核算单位");
  const QRect ownerFrame = owner->Window()->frameGeometry();
  // With a width of 200 the form reaches from 300 to 101 pixels left of the owner's right edge, so
  // it overlaps the buttons without covering all of them.
  definition.x = ownerFrame.right() - 300;
  definition.y = ownerFrame.top();
  definition.width = 200;
  definition.height = 100;
  auto* owned = new Form(definition);
  OpenForm(owned, owner, false);
  EXPECT_EQ(owned->Window()->frameGeometry().top(), ownerFrame.top() + kOwnerCaptionBand);
  // Takes the owned form with it.
  CloseForm(owner);
}

// A form takes the keyboard when it opens; one closing with it gives it to its owner, else
// to the open window that had it last. A form closed without the keyboard leaves it be.
TEST_F(FormRuntime, TheKeyboardGoesToAnOpenedFormAndBackBelowWhenItCloses) {
  // Activation arrives through events, so this keeps pumping until the form's window is active or
  // the guard time has run out. It returns the final state instead of failing, which lets each
  // caller give its own message.
  auto active = [](Form* form) {
    QElapsedTimer t;
    t.start();
    while (QApplication::activeWindow() != form->Window() && t.elapsed() < testsupport::kWaitGuardMs) PumpFor(10);
    return QApplication::activeWindow() == form->Window();
  };
  auto* main = new Form(formtest::SampleFormDefinition("主窗口"));
  auto* other = new Form(formtest::SampleFormDefinition("差旅费专项管理"));
  auto* owned = new Form(formtest::SampleFormDefinition("财务单据"));
  ASSERT_TRUE(OpenForm(main, nullptr, false));
  EXPECT_TRUE(active(main));
  ASSERT_TRUE(OpenForm(owned, main, false));
  EXPECT_TRUE(active(owned));
  // Opened last and without an owner, so it is the window that had the keyboard just before owned
  // gets it back.
  ASSERT_TRUE(OpenForm(other, nullptr, false));
  EXPECT_TRUE(active(other)) << "opened without the keyboard";

  // The owned window had it last but one: its owner, not the window with it before, takes it.
  platform::win::SetForegroundWindow(owned->Handle());
  ASSERT_TRUE(active(owned));
  CloseForm(owned);
  EXPECT_TRUE(active(main)) << "not given to the owner";

  // Without an owner: the one that had it before.
  platform::win::SetForegroundWindow(other->Handle());
  ASSERT_TRUE(active(other));
  platform::win::SetForegroundWindow(main->Handle());
  ASSERT_TRUE(active(main));
  platform::win::SetForegroundWindow(other->Handle());
  ASSERT_TRUE(active(other));
  auto* last = new Form(formtest::SampleFormDefinition("数据备份与恢复"));
  ASSERT_TRUE(OpenForm(last, nullptr, false));
  ASSERT_TRUE(active(last));
  CloseForm(last);
  EXPECT_TRUE(active(other)) << "not given to the window that had it last";

  // Closed without the keyboard: it stays where it is.
  platform::win::SetForegroundWindow(main->Handle());
  ASSERT_TRUE(active(main));
  CloseForm(other);
  // The check below would pass at once, so a wrongly moved keyboard is first given time to show.
  PumpFor(50);
  EXPECT_TRUE(active(main));
  CloseForm(main);
}

TEST_F(FormRuntime, TimerControlRunsWhileItsIntervalIsNotZero) {
  auto* form = new Form(formtest::SampleFormDefinition("忙"));
  int ticks = 0;
  form->On("时钟1", EventKind::Timer, [&](Event&) { ++ticks; });
  OpenForm(form, nullptr, false);
  EXPECT_EQ(form->TimerInterval("时钟1"), 0);
  // An interval of 0 means stopped, so running the events for a while must bring no tick.
  PumpFor(30);
  EXPECT_EQ(ticks, 0);
  form->SetTimerInterval("时钟1", 10);
  EXPECT_EQ(form->TimerInterval("时钟1"), 10);
  testsupport::PumpUntil([&] { return ticks > 0; });
  EXPECT_GT(ticks, 0);
  form->SetTimerInterval("时钟1", 0);
  // Counted after stopping; the 40 ms that follow would fit several ticks at the old interval of
  // 10.
  int stopped = ticks;
  PumpFor(40);
  EXPECT_EQ(ticks, stopped);
  CloseForm(form);
}

TEST_F(FormRuntime, KitAttachedToAFormHearsCloseAndDestroy) {
  using namespace platform::win;
  // Static because the window procedure is a plain function pointer and its lambda can capture
  // nothing. The list is cleared at the start since statics outlast a single run of the test.
  static std::vector<UINT> heard;
  static WNDPROC previous = nullptr;
  heard.clear();
  auto* form = new Form(formtest::SampleFormDefinition("主窗口"));
  OpenForm(form, nullptr, false);
  HWND hwnd = form->Handle();
  ASSERT_TRUE(IsWindow(hwnd));
  // SetWindowLongPtr returns the procedure it replaces. Each message must be passed on to that
  // one, or the form would not get the close and destroy messages it needs to end itself.
  previous = reinterpret_cast<WNDPROC>(SetWindowLongPtr(
      hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(+[](HWND h, UINT m, WPARAM w, LPARAM l) -> LRESULT {
        if (m == WM_CLOSE || m == WM_DESTROY) heard.push_back(m);
        return CallWindowProc(previous, h, m, w, l);
      })));
  CloseForm(form);
  // Exactly one of each and in this order, so an attached procedure can still act on the close
  // before the window goes.
  EXPECT_EQ(heard, (std::vector<UINT>{WM_CLOSE, WM_DESTROY}));
  EXPECT_FALSE(IsWindow(hwnd));
  EXPECT_FALSE(FormIsLoaded("主窗口"));
}

TEST_F(FormRuntime, CharactersTheKitPassesOnReachTheFormsOwnEvent) {
  using namespace platform::win;
  auto* form = new Form(formtest::SampleFormDefinition("操作员登录"));
  std::string typed;
  // Collects the text of characters that get past the attached procedure.
  form->On("", EventKind::Char, [&](Event& e) { typed += e.text; });
  OpenForm(form, nullptr, false);
  static WNDPROC previous = nullptr;
  static int keyDowns = 0;
  keyDowns = 0;
  HWND hwnd = form->Handle();
  previous = reinterpret_cast<WNDPROC>(SetWindowLongPtr(
      hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(+[](HWND h, UINT m, WPARAM w, LPARAM l) -> LRESULT {
        if (m == WM_KEYDOWN) ++keyDowns;
        // Returning without calling the previous procedure swallows the key, so 'B' is counted as
        // a key down but yields no character.
        if (m == WM_KEYDOWN && w == 'B') return 0;  // kept by the kit
        return CallWindowProc(previous, h, m, w, l);
      })));
  for (auto [key, text] : {std::pair{Qt::Key_O, "o"}, std::pair{Qt::Key_B, "b"}, std::pair{Qt::Key_C, "c"}}) {
    QKeyEvent e(QEvent::KeyPress, key, Qt::NoModifier, text);
    // Sent directly to the window, so the result does not depend on which window has the keyboard.
    QCoreApplication::sendEvent(form->Window(), &e);
  }
  EXPECT_EQ(keyDowns, 3) << "the attached procedure sees every key first";
  EXPECT_EQ(typed, "oc");
  CloseForm(form);
}

TEST_F(FormRuntime, KitAttachedToAFormSeesMouseMovesOverTheClientArea) {
  using namespace platform::win;
  static std::vector<LPARAM> moves;
  moves.clear();
  auto* form = new Form(formtest::SampleFormDefinition("主窗口"));
  OpenForm(form, nullptr, false);
  HWND hwnd = form->Handle();
  // Hands messages on to DefWindowProc and not to the earlier procedure; the form's own mouse
  // events checked further down must arrive all the same.
  SetWindowLongPtr(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(+[](HWND h, UINT m, WPARAM w, LPARAM l) -> LRESULT {
                     if (m == WM_MOUSEMOVE) moves.push_back(l);
                     return DefWindowProc(h, m, w, l);
                   }));
  QWidget* client = form->impl()->client;  // the area below the menu bar
  QPointF local(300, 300);                 // no control there
  QMouseEvent move(QEvent::MouseMove, local, client->mapToGlobal(local), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
  QCoreApplication::sendEvent(client, &move);
  // Fatal on failure, because the next check reads the first entry.
  ASSERT_EQ(moves.size(), 1u);
  // The event is sent in client coordinates but the message must count from the window's corner,
  // so the expected point is moved by the client area's offset. The x value goes into the low word
  // and y into the high word.
  QPoint inWindow = client->mapTo(form->Window(), QPoint(300, 300));
  EXPECT_EQ(moves[0], MAKELPARAM(inWindow.x(), inWindow.y())) << "window coordinates";

  int downs = 0, clicks = 0;
  form->On("", EventKind::MouseDown, [&](Event&) { ++downs; });
  form->On("", EventKind::Click, [&](Event&) { ++clicks; });
  QMouseEvent press(QEvent::MouseButtonPress, local, client->mapToGlobal(local), Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
  // Released at the same point as the press, which makes the pair one click.
  QMouseEvent release(QEvent::MouseButtonRelease, local, client->mapToGlobal(local), Qt::LeftButton, Qt::NoButton,
                      Qt::NoModifier);
  QCoreApplication::sendEvent(client, &press);
  QCoreApplication::sendEvent(client, &release);
  EXPECT_EQ(downs, 1) << "the form's own events, once";
  EXPECT_EQ(clicks, 1);
  CloseForm(form);
}

TEST_F(FormRuntime, DestroyingTheWindowHandleEndsTheForm) {
  using namespace platform::win;
  // Modeless: the form goes once the window is gone.
  auto* form = new Form(formtest::SampleFormDefinition("查询"));
  bool destroyed = false;
  form->On("", EventKind::Destroyed, [&](Event&) { destroyed = true; });
  OpenForm(form, nullptr, false);
  DestroyWindow(form->Handle());
  // Destroying the handle bypasses CloseForm, so the form's own end is checked after pending
  // events and then deferred deletions have run.
  QCoreApplication::processEvents();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(destroyed);
  EXPECT_FALSE(FormIsLoaded("查询"));
  // Modal: the wait ends instead of hanging on a window that is gone.
  auto* modal = new Form(formtest::SampleFormDefinition("下载"));
  // Queued before OpenForm blocks, so it fires from within the modal wait. No modal handler is
  // installed here, which makes this a real wait.
  QTimer::singleShot(0, [modal] { DestroyWindow(modal->Handle()); });
  OpenForm(modal, nullptr, true);
  EXPECT_FALSE(FormIsLoaded("下载"));
}

TEST_F(FormRuntime, PopupMenuOffersTheGroupsItemsAndFiresTheChosenOne) {
  auto* form = new Form(formtest::SampleFormDefinition());
  std::string fired;
  // The event names the chosen item, not the group it was picked from.
  form->On("清理", EventKind::Menu, [&](Event& e) { fired = e.control; });
  std::vector<std::string> offered;
  ScopedModalHandler handler([&](const ModalRequest& r) {
    // The choices are the items' names in menu order, not their captions: "备份" and not "数据备份".
    offered = r.choices;
    return ModalAnswer{0, true, "清理"};
  });
  EXPECT_EQ(PopupMenu(form, "工具"), "清理");
  EXPECT_EQ(offered, (std::vector<std::string>{"备份", "清理"}));
  EXPECT_EQ(fired, "清理");
  // An unknown group gives an empty answer.
  EXPECT_EQ(PopupMenu(form, "没有"), "");
  // It was never opened, so the runtime does not own it and the test has to delete it.
  delete form;
}

TEST_F(FormRuntime, EndProgramRunsTheEndRoutineOnceAndEndsTheLoopWithTheCode) {
  int runs = 0;
  // The routine is registered for the whole program and refers to a local of this test, so it is
  // cleared again before the test returns.
  RegisterEndRoutine([&] { ++runs; });
  auto* form = new Form(formtest::SampleFormDefinition("主窗口"));
  // Refuses an ordinary close; ending the program closes the form regardless.
  form->On("", EventKind::QueryClose, [](Event& e) { e.cancel = true; });
  OpenForm(form, nullptr, false);
  // Queued now and run once the loop has started, so the end comes from inside the loop.
  QTimer::singleShot(0, [] { EndProgram(7); });
  EXPECT_EQ(RunMessageLoop(), 7);
  EXPECT_EQ(runs, 1);
  EXPECT_FALSE(FormIsLoaded("主窗口")) << "ending closes every form";
  RegisterEndRoutine(nullptr);
}

TEST_F(FormRuntime, EndingBeforeTheLoopRunsStillEndsIt) {
  int runs = 0;
  RegisterEndRoutine([&] { ++runs; });
  // The code must be remembered until the loop is entered; RunMessageLoop then returns it at once
  // and does not run the end routine a second time.
  EndProgram(3);  // e.g. from the main form's created event, before the loop starts
  EXPECT_EQ(RunMessageLoop(), 3);
  EXPECT_EQ(runs, 1);
  RegisterEndRoutine(nullptr);
}

TEST_F(FormRuntime, DeletingAnOpenFormForgetsIt) {
  auto* form = new Form(formtest::SampleFormDefinition("临时"));
  OpenForm(form, nullptr, false);
  // Deleted directly, without CloseForm. The destructor has to take the form off the open list,
  // otherwise TearDown would reach a deleted object through it.
  delete form;
  EXPECT_FALSE(FormIsLoaded("临时"));
}

TEST_F(FormRuntime, RunProgramTakesOnlyAbsolutePathsAndNoShell) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  // A bare name and a relative path are refused although a touch program may well exist; the third
  // call is absolute but names no program.
  EXPECT_FALSE(RunProgram("touch", {"x"}));
  EXPECT_FALSE(RunProgram("./touch", {"x"}));
  EXPECT_FALSE(RunProgram("/no/such/program"));
  std::string odd = dir.filePath("a;b $(x)").toStdString();  // a shell would split and expand this
  ASSERT_TRUE(RunProgram("/usr/bin/touch", {odd}));
  // The program runs in its own process, so its file may appear after RunProgram has returned; the
  // wait is bounded by the guard time.
  QElapsedTimer t;
  t.start();
  while (!QFile::exists(QString::fromStdString(odd)) && t.elapsed() < testsupport::kWaitGuardMs) PumpFor(10);
  EXPECT_TRUE(QFile::exists(QString::fromStdString(odd)));
  // A shell would have cut the name at the semicolon and the blank; exactly one file shows that it
  // arrived as a single argument.
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 1);
}

TEST_F(FormRuntime, GrabWindowWritesAPng) {
  Form form(formtest::SampleFormDefinition("截图"));
  std::string path = testsupport::OutputFolder("forms") + "/sample_form.png";
  // The form has not been opened or shown, so grabbing must work on a hidden window as well.
  ASSERT_TRUE(GrabWindow(form.Window(), path));
  QImage png(QString::fromStdString(path));
  EXPECT_EQ(png.size(), form.Window()->size());
  EXPECT_FALSE(GrabWindow(static_cast<QWidget*>(nullptr), path));
}

TEST_F(FormRuntime, ClipboardKeepsChineseText) {
  // Mixes Chinese characters with digits, so a conversion that loses either would show.
  SetClipboardText("凭证123");
  EXPECT_EQ(ClipboardText(), "凭证123");
}

}  // namespace
