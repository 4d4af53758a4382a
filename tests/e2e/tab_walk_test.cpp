// Windows walked by the keyboard as a hand does: each opened by real clicks from the main
// window, then Tab pressed round the window and Shift+Tab back (XTEST keys). Every control
// a user works, the drawn buttons and lists included, is reached once with its focus
// shown, no grid keeps the keyboard, and the walk comes back to where it began.
#include "tab_walk.h"

#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QMenu>
#include <QPoint>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "app/main_menu.h"
#include "app/main_window.h"
#include "platform/forms/form.h"
#include "platform/forms/modal.h"
#include "platform/forms/runtime.h"
#include "platform/forms/unasked_close.h"
#include "platform/grid/grid_control.h"
#include "platform/grid/grid_model.h"
#include "platform/print/print_dialog.h"
#include "program/x_session.h"
#include "screen_checks.h"
#include "support/test_support.h"
#include "support/window_closing.h"
#include "uikit/caption_button.h"
#include "uikit/dui_button.h"
#include "uikit/dui_image_button.h"

namespace {

using e2e::BecomesTrue;
using platform::forms::Form;

enum class Opener { Tile, Link, ToolsMenu, SettingsMenu, RosterLink };

struct WalkedWindow {
  const char* name;  // the window's caption
  Opener opener;
  int number = 0;                          // the tile's or link's number on the main window
  std::vector<std::string> menuPath = {};  // the menu's items to the one that opens it
  const char* rosterLink = "";
};

void PrintTo(const WalkedWindow& window, std::ostream* out) { *out << window.name; }

Form* ShownFormCaptioned(const std::string& caption) {
  for (Form* form : platform::forms::OpenForms())
    if (form->Caption() == caption && e2e::ShownOnScreen(form->Window())) return form;
  return nullptr;
}

// Windows opened by real clicks from the main window.
class TabWalkOpening : public e2e::ScreenProgramTest {
 protected:
  void Settle(int ms = 150) const { platform::forms::Delay(ms); }

  // The window's walk, once it is on the screen with the keyboard.
  void Walk(Form& form) {
    walked = true;
    QWidget* window = form.Window();
    ASSERT_TRUE(BecomesTrue([&] { return e2e::KeyboardIn(x, window); })) << form.Caption() << " has no keyboard";
    Settle(300);
    EXPECT_EQ(e2e::CheckTabWalk(x, window, form.Caption()), "");
    SaveScreen(std::string("tab_walk_") + form.Caption());
  }

  QPoint OnMain(const uikit::DuiControl& control) const {
    const uikit::KitRect r = control.GetRect();
    return MainWidget()->mapToGlobal(QPoint(int(r.x + r.width / 2), int(r.y + r.height / 2)));
  }

  // Printing needs a printer: a print dialog that still comes is cancelled.
  const platform::print::ScopedPrintDialogRunner noPrinting{[](QPrinter&, QWidget*) { return false; }};
  bool walked = false;
};

class TabWalk : public TabWalkOpening, public testing::WithParamInterface<WalkedWindow> {
 protected:
  void SetUp() override {
    TabWalkOpening::SetUp();
    if (IsSkipped()) return;
    // A window a click opens modally is walked while it waits.
    driver.drive = [this](Form& form) {
      if (form.Caption() == GetParam().name) Walk(form);
    };
  }
};

class TabWalkKeys : public TabWalkOpening {};

TEST_P(TabWalk, TabReachesEveryControlOnceAndComesRound) {
  ASSERT_NO_FATAL_FAILURE(Start());
  ASSERT_TRUE(BecomesTrue([&] { return e2e::KeyboardIn(x, MainWidget()); }));
  Settle(300);
  const WalkedWindow& wanted = GetParam();
  switch (wanted.opener) {
    case Opener::Tile: HeldClick(OnMain(main->Tile(wanted.number))); break;
    case Opener::Link: HeldClick(OnMain(main->Link(wanted.number))); break;
    case Opener::SettingsMenu: ClickMenuItem(OnMain(main->Link(7)), wanted.menuPath); break;
    case Opener::ToolsMenu: {
      const uikit::DuiCaptionButton* tools = testsupport::DrawnCaptionButton(MainWidget(), e2e::kToolsMenuButtonStyle);
      ASSERT_NE(tools, nullptr);
      ClickMenuItem(OnMain(*tools), wanted.menuPath);
      break;
    }
    case Opener::RosterLink: {
      HeldClick(OnMain(main->Tile(4)));
      ASSERT_TRUE(BecomesTrue([] { return ShownFormCaptioned("花名册") != nullptr; }));
      QWidget* roster = ShownFormCaptioned("花名册")->Window();
      // The hand aims once the roster stands where the program has it, in front of the main window.
      ASSERT_TRUE(BecomesTrue([&] { return e2e::MappedAbove(x, roster, MainWidget()); }));
      ASSERT_TRUE(e2e::SettlesOnScreen(x, roster)) << e2e::PlacesOf(x, roster);
      const std::optional<QPoint> link = testsupport::DrawnButtonPlace(roster, wanted.rosterLink);
      ASSERT_TRUE(link) << "花名册 draws no " << wanted.rosterLink;
      HeldClick(roster->mapToGlobal(*link));
      break;
    }
  }
  // A window opened beside the main window is walked here.
  if (!walked) {
    ASSERT_TRUE(BecomesTrue([&] { return walked || ShownFormCaptioned(wanted.name) != nullptr; }))
        << wanted.name << " did not open";
    if (!walked) Walk(*ShownFormCaptioned(wanted.name));
  }
  for (Form* form : platform::forms::OpenForms())
    if (form != main->Form()) platform::forms::CloseFormUnasked(form);
  Settle();
}

// A drawn button reached by Tab is pressed by Return and by Space as by a click: in
// 操作员权限设置 关闭全部权限 unticks every right, 选择全部权限 ticks them again.
TEST_F(TabWalkKeys, ReturnAndSpacePressTheDrawnButtonTabReached) {
  ASSERT_NO_FATAL_FAILURE(Start());
  ASSERT_TRUE(BecomesTrue([&] { return e2e::KeyboardIn(x, MainWidget()); }));
  Settle(300);
  bool worked = false;
  auto work = [&](Form& form) {
    worked = true;
    QWidget* window = form.Window();
    ASSERT_TRUE(BecomesTrue([&] { return e2e::KeyboardIn(x, window); }));
    platform::grid::GridControl* rights = form.Grid("权限表");
    ASSERT_NE(rights, nullptr);
    // The rights' ticks, in the rows that carry one.
    auto ticks = [&] {
      std::string all;
      for (int row = 1; row < rights->model().rowCount(); ++row) all += rights->model().text(row, 1);
      return all;
    };
    // Tab until the drawn button of that caption has the keyboard.
    auto tabTo = [&](const std::string& caption) {
      const std::optional<QPoint> place = testsupport::DrawnButtonPlace(window, caption);
      if (!place) return false;
      for (int press = 0; press < 60; ++press) {
        const e2e::TabStop at = e2e::KeyboardStop(x, window);
        if (at.drawnId != 0 && at.place.contains(*place)) return true;
        x.Key(XK_Tab);
        Settle(60);
      }
      return false;
    };
    const std::string before = ticks();
    ASSERT_NE(before.find('1'), std::string::npos) << "the operator's group has no right ticked";
    ASSERT_TRUE(tabTo("关闭全部权限")) << "Tab never reached 关闭全部权限";
    x.Key(XK_Return);
    EXPECT_TRUE(BecomesTrue([&] { return ticks().find('1') == std::string::npos; })) << "Return pressed nothing";
    ASSERT_TRUE(tabTo("选择全部权限")) << "Tab never reached 选择全部权限";
    x.Key(XK_space);
    EXPECT_TRUE(BecomesTrue([&] { return ticks() == before; })) << "Space pressed nothing";
  };
  driver.drive = [&](Form& form) {
    if (form.Caption() == "操作员权限设置") work(form);
  };
  HeldClick(OnMain(main->Link(10)));
  if (!worked) {
    ASSERT_TRUE(BecomesTrue([&] { return worked || ShownFormCaptioned("操作员权限设置") != nullptr; }));
    if (!worked) work(*ShownFormCaptioned("操作员权限设置"));
  }
  for (Form* form : platform::forms::OpenForms())
    if (form != main->Form()) platform::forms::CloseFormUnasked(form);
  Settle();
}

INSTANTIATE_TEST_SUITE_P(
    Windows, TabWalk,
    testing::Values(WalkedWindow{"数据备份与恢复", Opener::ToolsMenu, 0, {"数据管理", "数据备份"}},
                    WalkedWindow{"操作员权限设置", Opener::Link, 10}, WalkedWindow{"辅助报表", Opener::Link, 5},
                    WalkedWindow{"上年初始化", Opener::SettingsMenu, 0, {"余额初始化"}},
                    WalkedWindow{"人事栏目设计", Opener::RosterLink, 0, {}, "设置栏目"},
                    WalkedWindow{"财务单据", Opener::Tile, 6}, WalkedWindow{"总分类账", Opener::Link, 1},
                    WalkedWindow{"三栏明细账", Opener::Link, 2}, WalkedWindow{"报表管理", Opener::Link, 4}),
    [](const testing::TestParamInfo<WalkedWindow>& info) { return std::to_string(info.index); });

}  // namespace
