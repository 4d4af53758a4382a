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

#include "support/event_waits.h"

namespace {

struct TypingWindow {
  TypingWindow() {
    window.resize(300, 200);
    new QLineEdit(&window);
    typing = new QLineEdit(&window);
    typing->move(0, 40);
    window.show();
    window.activateWindow();
    typing->setFocus();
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
