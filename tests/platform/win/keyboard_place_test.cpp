// Previews, boxes and modal dialogs take the keyboard when they show and give it
// back to the window and widget that had it, or had just asked for it, when they go.
#include "platform/win/keyboard_place.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <optional>
#include <ostream>
#include <string>

#include "platform/win/modal_front.h"
#include "support/event_waits.h"

namespace {

struct TypingWindow {
  explicit TypingWindow(bool show = true) {
    window.resize(300, 200);
    new QLineEdit(&window);
    typing = new QLineEdit(&window);
    typing->move(0, 40);
    typing->setFocus();
    if (!show) return;
    window.show();
    window.activateWindow();
  }
  bool HasKeyboard() const { return QApplication::activeWindow() == &window && QApplication::focusWidget() == typing; }
  QWidget window;
  QLineEdit* typing = nullptr;
};

TEST(KeyboardPlace, APreviewTakesTheKeyboardWhileItShows) {
  TypingWindow main;
  ASSERT_TRUE(testsupport::PumpUntil([&] { return main.HasKeyboard(); }));
  QWidget preview;
  preview.resize(200, 100);
  platform::win::TakeKeyboardWhileShown(&preview);
  for (int round = 0; round < 2; ++round) {  // every time it shows
    SCOPED_TRACE(round);
    preview.show();
    EXPECT_TRUE(testsupport::PumpUntil([&] { return QApplication::activeWindow() == &preview; }))
        << "the preview has no keyboard";
    preview.close();
    EXPECT_TRUE(testsupport::PumpUntil([&] { return main.HasKeyboard(); })) << "the keyboard did not come back";
  }
}

TEST(KeyboardPlace, ADialogRunsWithTheKeyboardAndGivesItBack) {
  TypingWindow main;
  ASSERT_TRUE(testsupport::PumpUntil([&] { return main.HasKeyboard(); }));
  QDialog dialog(&main.window);
  bool hadKeyboard = false;
  QTimer::singleShot(0, [&] {
    hadKeyboard = testsupport::PumpUntil([&] { return QApplication::activeWindow() == &dialog; });
    dialog.accept();
  });
  EXPECT_EQ(platform::win::RunDialog(dialog), QDialog::Accepted);
  EXPECT_TRUE(hadKeyboard);
  EXPECT_TRUE(testsupport::PumpUntil([&] { return main.HasKeyboard(); })) << "the keyboard did not come back";
}

// A box opens with the keyboard and closes again, giving it back where `before` says.
bool ABoxComesAndGoes(const platform::win::KeyboardPlace& before) {
  QWidget box;
  box.resize(200, 100);
  box.show();
  platform::win::TakeKeyboard(&box);
  const bool tookIt = testsupport::PumpUntil([&] { return QApplication::activeWindow() == &box; });
  box.hide();
  return before.GiveBack() && tookIt;
}

// A window asks for the keyboard and a box opens before the window system answered: the box
// gives the keyboard back to the window that asked, to the widget in it that had it. Once the
// keyboard was seen to move since the request, the active window is where it is.
TEST(KeyboardPlace, ABoxOpenedRightAfterARequestGivesTheKeyboardToTheWindowThatAsked) {
  TypingWindow main;
  ASSERT_TRUE(testsupport::PumpUntil([&] { return main.HasKeyboard(); }));
  TypingWindow asking;
  ASSERT_TRUE(testsupport::PumpUntil([&] { return asking.HasKeyboard(); }));
  platform::win::TakeKeyboard(&main.window);
  ASSERT_TRUE(testsupport::PumpUntil([&] { return main.HasKeyboard(); }));

  platform::win::TakeKeyboard(&asking.window);  // no event read since
  EXPECT_TRUE(platform::win::HoldsKeyboard(&asking.window));
  EXPECT_TRUE(ABoxComesAndGoes(platform::win::KeyboardPlace::Now()));
  EXPECT_TRUE(testsupport::PumpUntil([&] { return asking.HasKeyboard(); })) << "not back in the window that asked";

  // The user turns to the main window: that is where the keyboard is.
  main.window.activateWindow();
  ASSERT_TRUE(testsupport::PumpUntil([&] { return main.HasKeyboard(); }));
  EXPECT_FALSE(platform::win::HoldsKeyboard(&asking.window));
  EXPECT_TRUE(ABoxComesAndGoes(platform::win::KeyboardPlace::Now()));
  EXPECT_TRUE(testsupport::PumpUntil([&] { return main.HasKeyboard(); })) << "not back in the main window";
}

// A window asks for the keyboard before it is on the screen, and the user clicks another
// window meanwhile (the window manager gives that one the keyboard): the window asked for
// shows without taking the keyboard back or coming up over the window clicked.
TEST(KeyboardPlace, AWindowClickedWhileAnotherAwaitsTheScreenKeepsTheKeyboard) {
  TypingWindow main;
  ASSERT_TRUE(testsupport::PumpUntil([&] { return main.HasKeyboard(); }));
  QWidget late;
  late.resize(200, 100);
  late.show();
  platform::win::TakeKeyboard(&late);
  ASSERT_FALSE(late.windowHandle()->isExposed()) << "the window was on the screen at once: nothing awaited";

  QTest::mouseClick(main.typing, Qt::LeftButton);
  main.window.activateWindow();
  ASSERT_TRUE(testsupport::PumpUntil([&] { return late.windowHandle()->isExposed(); }));
  EXPECT_TRUE(testsupport::PumpUntil([&] { return main.HasKeyboard(); }));
  testsupport::AfterARoundTrip();
  EXPECT_TRUE(main.HasKeyboard()) << "the window that showed late took the keyboard from the one clicked";
}

// Keys typed right after a window asked for the keyboard, before the window system gave it
// that window, reach the window the keyboard is still in; they land in the window that asked,
// whole and in order: at once when it is on the screen, as it gets there when it is not yet,
// also when it waits as a modal window that blocks the window they reached. A press on the
// window left before the one asking is on the screen turns the user back to it: the keys go
// there, none kept back.
struct TypedAheadCase {
  const char* name;
  bool modal;     // the window asking waits as a modal one
  bool late;      // it asks as it shows, before it is on the screen
  bool turnAway;  // the user presses in the window left before the asking one shows
  const char* asking;
  const char* left;
};

void PrintTo(const TypedAheadCase& c, std::ostream* out) { *out << c.name; }

class KeysTypedAhead : public testing::TestWithParam<TypedAheadCase> {};

TEST_P(KeysTypedAhead, LandWhereTheKeyboardWasAskedFor) {
  const TypedAheadCase& c = GetParam();
  TypingWindow main;
  ASSERT_TRUE(testsupport::PumpUntil([&] { return main.HasKeyboard(); }));
  TypingWindow asking(!c.late);
  if (!c.late) {
    ASSERT_TRUE(testsupport::PumpUntil([&] { return asking.HasKeyboard(); }));
    platform::win::TakeKeyboard(&main.window);
    ASSERT_TRUE(testsupport::PumpUntil([&] { return main.HasKeyboard(); }));
  } else {
    asking.window.show();
  }

  platform::win::TakeKeyboard(&asking.window);  // no event read since
  std::optional<platform::win::ModalInFront> front;
  if (c.modal) front.emplace(&asking.window);
  if (c.late) {
    ASSERT_FALSE(asking.window.windowHandle()->isExposed()) << "on the screen at once: nothing awaited";
  }
  QTest::keyClicks(main.typing, "90");
  if (c.turnAway) QTest::mouseClick(main.typing, Qt::LeftButton);
  QTest::keyClicks(main.typing, "74");
  EXPECT_TRUE(testsupport::PumpUntil([&] { return asking.window.windowHandle()->isExposed(); }));
  testsupport::AfterARoundTrip();
  EXPECT_EQ(asking.typing->text().toStdString(), c.asking);
  EXPECT_EQ(main.typing->text().toStdString(), c.left);
}

INSTANTIATE_TEST_SUITE_P(KeyboardPlace, KeysTypedAhead,
                         testing::Values(TypedAheadCase{"BesideOnTheScreen", false, false, false, "9074", ""},
                                         TypedAheadCase{"ModalOnTheScreen", true, false, false, "9074", ""},
                                         TypedAheadCase{"BesideOnItsWay", false, true, false, "9074", ""},
                                         TypedAheadCase{"ModalOnItsWay", true, true, false, "9074", ""},
                                         TypedAheadCase{"TurnedAwayFromBeforeItShows", false, true, true, "", "9074"}),
                         [](const testing::TestParamInfo<TypedAheadCase>& info) {
                           return std::string(info.param.name);
                         });

TEST(KeyboardPlace, AGoneWindowGetsNothingBack) {
  platform::win::KeyboardPlace place;
  {
    TypingWindow main;
    ASSERT_TRUE(testsupport::PumpUntil([&] { return main.HasKeyboard(); }));
    place = platform::win::KeyboardPlace::Now();
  }
  EXPECT_FALSE(place.GiveBack());
}

}  // namespace
