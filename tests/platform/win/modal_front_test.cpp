// A modal window waiting over its owner comes to the front when the owner is activated, in
// the state the user left it: restored stays restored; minimised, it comes back as it went
// down.
#include "platform/win/modal_front.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QGuiApplication>
#include <QObject>
#include <QWidget>
#include <QWindow>
#include <functional>

#include "platform/win/win.h"
#include "support/event_waits.h"

namespace {

using platform::win::SC_MAXIMIZE;
using platform::win::SC_RESTORE;
using platform::win::SendMessage;
using platform::win::WindowFromWidget;
using platform::win::WM_SYSCOMMAND;

TEST(ModalInFront, TheWaitingWindowComesToTheFrontInTheStateTheUserLeftIt) {
  QWidget owner;
  owner.resize(800, 600);
  owner.show();
  QWidget waiting;
  waiting.setGeometry(170, 85, 400, 300);
  waiting.showMaximized();  // as a module window opens
  ASSERT_TRUE(testsupport::PumpUntil([&] { return waiting.isVisible(); }));
  const platform::win::ModalInFront front(&waiting);
  // The owner activated (a click on it), then the waiting window back in front with the keyboard.
  bool ownerHadIt = false;
  QObject::connect(qApp, &QGuiApplication::focusWindowChanged, &owner,
                   [&](QWindow* now) { ownerHadIt = ownerHadIt || (now && now == owner.windowHandle()); });
  const auto ownerActivated = [&] {
    ownerHadIt = false;
    owner.activateWindow();
    return testsupport::PumpUntil(
        [&] { return ownerHadIt && QApplication::activeWindow() == &waiting && !waiting.isMinimized(); });
  };

  // The user's restore, as its caption button, a caption double click or its system menu asks it.
  SendMessage(WindowFromWidget(&waiting), WM_SYSCOMMAND, SC_RESTORE, 0);
  ASSERT_FALSE(waiting.isMaximized());
  ASSERT_TRUE(ownerActivated()) << "the waiting window did not come to the front";
  EXPECT_FALSE(waiting.isMaximized()) << "restored, it came back maximised";

  waiting.showMinimized();
  ASSERT_TRUE(ownerActivated()) << "the waiting window did not come back from minimised";
  EXPECT_FALSE(waiting.isMaximized()) << "minimised restored, it came back maximised";

  SendMessage(WindowFromWidget(&waiting), WM_SYSCOMMAND, SC_MAXIMIZE, 0);
  ASSERT_TRUE(waiting.isMaximized());
  waiting.showMinimized();
  ASSERT_TRUE(ownerActivated()) << "the waiting window did not come back from minimised";
  EXPECT_TRUE(waiting.isMaximized()) << "minimised maximised, it came back restored";
}

}  // namespace
