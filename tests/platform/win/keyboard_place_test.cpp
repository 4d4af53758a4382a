// Previews and modal dialogs take the keyboard when they show and give it back
// to the window and widget that had it when they go.
#include "platform/win/keyboard_place.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QTimer>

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
