// Moving the main window by its drawn caption and sizing it by its borders with a held drag
// of the real pointer, on a bare X server (the program moves the window) and under a window
// manager: the window moves, or its pulled edge follows, by the pointer's motion from that
// drag's own press, from the moment the drag starts until its release; a window opened by a
// click on a tile in between leaves nothing behind for the next drag. Screenshots into
// build/test-output/e2e.
#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <QPoint>
#include <QRect>
#include <QWidget>
#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string>

#include "app/main_window.h"
#include "core/program_lifetime.h"
#include "documents/document_window.h"
#include "ledgers/general_ledger_window.h"
#include "platform/forms/form.h"
#include "platform/forms/modal.h"
#include "platform/forms/runtime.h"
#include "platform/win/win.h"
#include "program/x_session.h"
#include "screen_checks.h"
#include "support/event_waits.h"
#include "support/test_support.h"
#include "support/window_closing.h"
#include "uikit/caption_button.h"
#include "uikit/dui_button.h"
#include "uikit/dui_image_button.h"
#include "uikit/dui_window.h"
#include "uikit/message_box.h"

namespace {

using e2e::BecomesTrue;

class WindowDrag : public e2e::ScreenProgramTest {
 protected:
  bool Manager() const { return x.WindowManagerRuns(); }

  // Where the X server shows the main window's corner.
  std::optional<QPoint> Corner() const {
    e2e::TopWindow known;
    known.id = MainWidget()->winId();
    const std::optional<e2e::TopWindow> now = x.Current(known);
    if (!now) return std::nullopt;
    return QPoint(now->x, now->y);
  }

  bool CornerBecomes(QPoint expected) const {
    return BecomesTrue([&] { return Corner() == expected; });
  }

  // The main window out of its maximised state, smaller than the work area with room around
  // it, as a user drags it.
  void RestoreMainWindow() {
    QWidget* window = MainWidget();
    const uikit::DuiCaptionButton* button = testsupport::DrawnCaptionButton(window, uikit::CaptionMaximize);
    ASSERT_NE(button, nullptr) << "no maximise button";
    platform::forms::Delay(300);
    ClickDrawnOnScreen(window, *button);
    ASSERT_TRUE(BecomesTrue([&] {
      const std::optional<QPoint> corner = Corner();
      return corner && window->width() < x.WorkArea().width;
    })) << "not restored";
    platform::forms::Delay(300);
  }

  // A point of the main window's drawn caption that no control covers.
  QPoint CaptionPoint() const { return MainWidget()->mapToGlobal(QPoint(MainWidget()->width() / 3, 12)); }

  // Presses the caption, moves the held pointer by `motion` in steps of at most 8 pixels and
  // releases it; once the pointer has gone past the drag distance the window's corner must be
  // where the press point under the pointer puts it, at every step.
  void DragCaptionBy(QPoint motion, const std::string& when) {
    SCOPED_TRACE(when);
    const std::optional<QPoint> start = Corner();
    ASSERT_TRUE(start);
    const QPoint press = CaptionPoint();
    x.MovePointer(press.x(), press.y());
    x.Press();
    const int steps = std::max(std::abs(motion.x()), std::abs(motion.y())) / 8 + 1;
    bool moving = false;
    for (int k = 1; k <= steps; ++k) {
      const QPoint moved(motion.x() * k / steps, motion.y() * k / steps);
      x.MovePointer(press.x() + moved.x(), press.y() + moved.y());
      moving = moving || moved.manhattanLength() >= 20;  // well past any drag distance
      if (moving)
        EXPECT_TRUE(CornerBecomes(*start + moved))
            << "the window does not follow the pointer at " << moved.x() << "," << moved.y() << ": its corner is at "
            << Corner().value_or(QPoint()).x() - start->x() << "," << Corner().value_or(QPoint()).y() - start->y();
      else
        platform::forms::Delay(30);
    }
    x.Release();
    EXPECT_TRUE(CornerBecomes(*start + motion)) << "moved by " << Corner().value_or(QPoint()).x() - start->x() << ","
                                                << Corner().value_or(QPoint()).y() - start->y();
    // The released pointer goes on: the window stays.
    x.MovePointer(press.x() + motion.x() + 50, press.y() + motion.y() + 30);
    ASSERT_TRUE(e2e::AfterTheProgramAndTheManagerAnswer(x)) << "the window manager answers no request";
    EXPECT_EQ(Corner(), *start + motion) << "the window went on with the pointer after the release";
    SaveScreen("drag_" + when);
  }

  // 财务单据 opened by a click on its tile (单据中心) and closed by its drawn close button.
  void OpenAndCloseDocuments() {
    ClickDrawnOnScreen(MainWidget(), main->Tile(6));
    ASSERT_TRUE(BecomesTrue([] {
      platform::forms::Form* documents = documents::OpenDocumentsForm();
      return documents && e2e::ShownOnScreen(documents->Window());
    })) << "单据中心 opened no window";
    QWidget* documentsWindow = documents::OpenDocumentsForm()->Window();
    platform::forms::Delay(300);
    const uikit::DuiCaptionButton* close = testsupport::DrawnCaptionButton(documentsWindow, uikit::CaptionClose);
    ASSERT_NE(close, nullptr);
    ClickDrawnOnScreen(documentsWindow, *close);
    ASSERT_TRUE(BecomesTrue([] { return documents::OpenDocumentsForm() == nullptr; })) << "财务单据 did not close";
    platform::forms::Delay(300);
  }

  // The main window's rectangle as the X server shows it.
  std::optional<QRect> Shown() const {
    e2e::TopWindow known;
    known.id = MainWidget()->winId();
    const std::optional<e2e::TopWindow> now = x.Current(known);
    if (!now) return std::nullopt;
    return QRect(now->x, now->y, now->width, now->height);
  }

  // The left or right sizing border pressed halfway down, pulled by `pull` pixels across in
  // steps of 2 and released: that edge follows the pointer from its own press, the other stays.
  void PullBorder(bool left, int pull, const std::string& when) {
    SCOPED_TRACE(when);
    platform::forms::Delay(300);
    const std::optional<QRect> start = Shown();
    ASSERT_TRUE(start);
    // Inside the drawn border: the window's outer few pixels are its transparent shadow, cut
    // away where no compositing manager draws them.
    const QPoint press(left ? start->left() + 6 : start->right() - 5, start->top() + start->height() / 2);
    QRect expected = *start;
    if (left)
      expected.setLeft(start->left() + pull);
    else
      expected.setRight(start->right() + pull);
    x.MovePointer(press.x(), press.y());
    x.Press();
    const int steps = std::abs(pull) / 2;
    for (int k = 1; k <= steps; ++k) {
      x.MovePointer(press.x() + pull * k / steps, press.y());
      platform::forms::Delay(30);
    }
    x.Release();
    std::optional<QRect> now;
    EXPECT_TRUE(BecomesTrue([&] {
      now = Shown();
      return now == expected;
    })) << "from "
        << start->x() << "," << start->y() << " " << start->width() << "x" << start->height() << " to "
        << (now ? now->x() : -1) << "," << (now ? now->y() : -1) << " " << (now ? now->width() : -1) << "x"
        << (now ? now->height() : -1);
    // The released pointer goes on: the window stays.
    x.MovePointer(press.x() + pull + 40, press.y() + 30);
    ASSERT_TRUE(e2e::AfterTheProgramAndTheManagerAnswer(x)) << "the window manager answers no request";
    EXPECT_EQ(Shown(), expected) << "the border went on with the pointer after the release";
    SaveScreen("border_" + when);
  }

  // Whether the window stands maximised on the work area, as the X server, the window manager
  // and the program each have it.
  bool StandsMaximised(const QWidget* window) const {
    return e2e::FillsWorkArea(x, window) && window->isMaximized() &&
           (!Manager() || e2e::MaximisedForTheManager(x, window));
  }

  // The maximised window's outermost rows and columns pressed and dragged 30 pixels by the held
  // pointer in steps of 3, each released: it neither moves nor sizes, and stays maximised.
  void DragEdgesOfMaximised(QWidget* window, const std::string& name) {
    SCOPED_TRACE(name);
    ASSERT_TRUE(e2e::SettlesOnScreen(x, window));
    ASSERT_TRUE(BecomesTrue([&] { return StandsMaximised(window); }))
        << name << " is not maximised: " << e2e::PlacesOf(x, window);
    const QRect r = window->geometry();  // the rows the program draws
    struct Edge {
      const char* name;
      QPoint press, pull;
    } edges[] = {{"bottom", QPoint(r.left() + r.width() / 2, r.bottom()), QPoint(0, 30)},
                 {"bottom_upwards", QPoint(r.left() + r.width() / 3, r.bottom()), QPoint(0, -30)},
                 {"top", QPoint(r.left() + r.width() / 3, r.top()), QPoint(0, 30)},
                 {"left", QPoint(r.left(), r.top() + r.height() / 2), QPoint(30, 0)},
                 {"right", QPoint(r.right(), r.top() + r.height() / 2), QPoint(-30, 0)},
                 {"bottom_right_corner", QPoint(r.right(), r.bottom()), QPoint(-30, -30)}};
    for (const Edge& edge : edges) {
      SCOPED_TRACE(edge.name);
      x.MovePointer(edge.press.x(), edge.press.y());
      x.Press();
      for (int k = 1; k <= 10; ++k) {
        x.MovePointer(edge.press.x() + edge.pull.x() * k / 10, edge.press.y() + edge.pull.y() * k / 10);
        testsupport::AfterARoundTrip();
      }
      x.Release();
      ASSERT_TRUE(e2e::AfterTheProgramAndTheManagerAnswer(x)) << "the window manager answers no request";
      EXPECT_TRUE(StandsMaximised(window)) << name << " moved or sized: " << e2e::PlacesOf(x, window);
      SaveScreen("maximised_" + name + "_" + edge.name);
      if (!StandsMaximised(window)) return;  // the next edges are no longer where they were
    }
  }
};

// A drag of (60, 40) moves the window by (60, 40), before and after 财务单据 was opened by a
// click on its tile and closed; a longer drag follows the pointer all the way.
TEST_F(WindowDrag, TheCaptionMovesTheWindowByThePointersMotion) {
  ASSERT_NO_FATAL_FAILURE(Start());
  QWidget* window = MainWidget();
  ASSERT_TRUE(BecomesTrue([&] { return Corner().has_value() && window->isActiveWindow(); }));
  ASSERT_NO_FATAL_FAILURE(RestoreMainWindow());
  DragCaptionBy(QPoint(60, 40), "first");
  DragCaptionBy(QPoint(100, 100), "long");

  ASSERT_NO_FATAL_FAILURE(OpenAndCloseDocuments());

  DragCaptionBy(QPoint(60, 40), "after_documents");
  DragCaptionBy(QPoint(-60, -40), "back_after_documents");
}

// The caption pressed and held while Alt+F4 asks "是否关闭程序?": the hand lets go while the
// question shows, so the release never reaches the main window, and the question is answered
// 否. A later press on a tile dragged off it is no move of the window, and the next caption
// drag moves it by its own motion.
TEST_F(WindowDrag, APressWhoseReleaseWentToAnotherWindowLeavesNothingArmed) {
  ASSERT_NO_FATAL_FAILURE(Start());
  QWidget* window = MainWidget();
  ASSERT_TRUE(BecomesTrue([&] { return Corner().has_value() && window->isActiveWindow(); }));
  ASSERT_NO_FATAL_FAILURE(RestoreMainWindow());
  bool asked = false, releasedOverTheQuestion = false;
  const platform::forms::ScopedModalHandler question([&](const platform::forms::ModalRequest& r) {
    if (r.kind != platform::forms::ModalKind::KitMessageBox || r.text != "是否关闭程序?") return driver.Answer(r);
    asked = true;
    QWidget* box = platform::win::WidgetFromWindow(uikit::ActiveMessageBox(core::Kit(core::KitGroup::MainWindow)));
    releasedOverTheQuestion = box != nullptr && BecomesTrue([&] { return e2e::StackPlace(x, box) >= 0; });
    x.Release();
    platform::forms::Delay(300);
    platform::forms::ModalAnswer no;
    no.button = uikit::MbNo;
    return no;
  });
  const std::optional<QPoint> start = Corner();
  ASSERT_TRUE(start);
  const QPoint press = CaptionPoint();
  x.MovePointer(press.x(), press.y());
  x.Press();
  x.AltKey(XK_F4);
  ASSERT_TRUE(BecomesTrue([&] { return asked; })) << "Alt+F4 asked nothing";
  EXPECT_TRUE(releasedOverTheQuestion) << "the question was not on the screen when the button went up";
  ASSERT_TRUE(BecomesTrue([&] { return e2e::ShownOnScreen(window) && window->isActiveWindow(); }));
  ASSERT_TRUE(e2e::AfterTheProgramAndTheManagerAnswer(x)) << "the window manager answers no request";
  EXPECT_EQ(Corner(), start) << "the press moved the window";

  const uikit::KitRect tile = main->Tile(6).GetRect();
  const QPoint onTile = window->mapToGlobal(QPoint(int(tile.x + tile.width / 2), int(tile.y + tile.height / 2)));
  x.MovePointer(onTile.x(), onTile.y());
  x.Press();
  for (int k = 1; k <= 6; ++k) x.MovePointer(onTile.x() + 10 * k, onTile.y() + 7 * k);
  ASSERT_TRUE(e2e::AfterTheProgramAndTheManagerAnswer(x)) << "the window manager answers no request";
  EXPECT_EQ(Corner(), start) << "a drag from a tile moved the window by the caption press before it";
  x.Release();
  ASSERT_TRUE(e2e::AfterTheProgramAndTheManagerAnswer(x)) << "the window manager answers no request";
  EXPECT_EQ(Corner(), start);
  EXPECT_EQ(documents::OpenDocumentsForm(), nullptr) << "a press dragged off the tile clicked it";

  DragCaptionBy(QPoint(60, 40), "after_a_release_over_the_question");
}

// A 10 pixel pull of a sizing border of the restored main window changes its width by 10
// pixels, the pulled edge following the pointer and the other staying, before and after
// 财务单据 was opened by a click on its tile and closed.
TEST_F(WindowDrag, ABorderPullSizesTheWindowFromItsOwnPress) {
  ASSERT_NO_FATAL_FAILURE(Start());
  QWidget* window = MainWidget();
  ASSERT_TRUE(BecomesTrue([&] { return Corner().has_value() && window->isActiveWindow(); }));
  ASSERT_NO_FATAL_FAILURE(RestoreMainWindow());
  struct Pull {
    const char* name;
    bool left;
    int by;
  } pulls[] = {{"left_out", true, -10}, {"left_in", true, 10}, {"right_out", false, 10}, {"right_in", false, -10}};
  for (const bool afterDocuments : {false, true}) {
    if (afterDocuments) {
      ASSERT_NO_FATAL_FAILURE(OpenAndCloseDocuments());
    }
    for (const Pull& pull : pulls)
      PullBorder(pull.left, pull.by, std::string(pull.name) + (afterDocuments ? "_after_documents" : ""));
  }
  DragCaptionBy(QPoint(60, 40), "after_border_pulls");
}

// A maximised window stays put: the edge rows and columns of the maximised main window and of
// 总分类账 (which opens maximised) pressed and dragged by a hand neither move nor size them.
TEST_F(WindowDrag, AMaximisedWindowStaysPutUnderADragOfItsEdges) {
  ASSERT_NO_FATAL_FAILURE(Start());
  QWidget* window = MainWidget();
  ASSERT_TRUE(BecomesTrue([&] { return window->isActiveWindow(); }));
  DragEdgesOfMaximised(window, "main");

  bool driven = false;
  driver.DriveForm(ledgers::kGeneralLedgerWindowName, [&](platform::forms::Form& form) {
    driven = true;
    ASSERT_TRUE(BecomesTrue([&] { return e2e::KeyboardIn(x, form.Window()); }));
    DragEdgesOfMaximised(form.Window(), "ledger");
    x.Key(XK_Escape);
  });
  ClickDrawnOnScreen(window, main->Link(1));  // 总分类账
  ASSERT_TRUE(BecomesTrue([&] { return driven; })) << "总分类账 did not open";
  EXPECT_TRUE(BecomesTrue([] { return platform::forms::FindForm(ledgers::kGeneralLedgerWindowName) == nullptr; }));
  driver.DriveForm(ledgers::kGeneralLedgerWindowName, nullptr);
}

}  // namespace
