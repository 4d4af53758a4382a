// After a refusal that names a box, the keyboard stands in that box with its text selected: the
// next key typed by a hand replaces what was refused, and lands neither on the button that asked
// (where a second Return would only ask again) nor nowhere. Real clicks and keys (XTEST) on a
// bare X server and under a window manager; screenshots go into build/test-output/e2e.
#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QList>
#include <QMessageBox>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QScreen>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/main_window.h"
#include "core/kit_image_buttons.h"
#include "core/kit_period_boxes.h"
#include "core/money.h"
#include "core/sign_in_state.h"
#include "core/typed_period.h"
#include "datamgmt/cleanup_window.h"
#include "documents/document_window.h"
#include "documents/travel_window.h"
#include "e2e_program.h"
#include "form_driver.h"
#include "ledgers/general_ledger_window.h"
#include "ledgers/ledger_window_frame.h"
#include "operators/login_window.h"
#include "platform/forms/form.h"
#include "platform/forms/modal.h"
#include "platform/forms/runtime.h"
#include "platform/grid/grid_control.h"
#include "platform/grid/grid_model.h"
#include "program/x_session.h"
#include "program_fixture.h"
#include "screen_checks.h"
#include "support/event_waits.h"
#include "support/window_closing.h"
#include "uikit/caption_button.h"
#include "uikit/dui_button.h"
#include "uikit/dui_check_box.h"
#include "uikit/dui_edit.h"
#include "uikit/dui_image_button.h"
#include "vouchers/summary_window.h"
#include "vouchers/voucher_commands.h"
#include "vouchers/voucher_kit_surface.h"
#include "vouchers/voucher_layout.h"
#include "vouchers/voucher_line.h"
#include "vouchers/voucher_tables.h"
#include "vouchers/voucher_window.h"

namespace {

using e2e::BecomesTrue;
using platform::forms::Form;

constexpr int kMonthBox = 1, kFirstNumberBox = 2;  // 科目汇总表's 月份 and 从第 .. 号 boxes

class RefusalKeyboard : public e2e::ScreenProgramTest {
 protected:
  void ClickControl(Form& form, const std::string& name) {
    QWidget* control = form.Control(name);
    ASSERT_NE(control, nullptr) << name;
    const QPoint at = control->mapToGlobal(control->rect().center());
    x.Click(at.x(), at.y());
  }

  // The box clicked, its text erased by hand and `text` typed.
  void TypeOver(Form& form, const std::string& box, const std::string& text) {
    ASSERT_NO_FATAL_FAILURE(ClickControl(form, box));
    ASSERT_TRUE(BecomesTrue([&] { return form.Control(box)->hasFocus(); })) << box << " took no keyboard";
    x.Key(XK_End);
    for (std::size_t i = QString::fromStdString(form.Text(box)).size(); i > 0; --i) x.Key(XK_BackSpace);
    x.Type(text);
    ASSERT_TRUE(BecomesTrue([&] { return form.Text(box) == text; })) << box << " shows " << form.Text(box);
  }

  static uikit::DuiButton* DrawnButton(const Form& form, const std::string& caption) {
    return e2e::DrawnButtonOf<uikit::DuiButton>(form, caption);
  }

  // A drawn box of 科目汇总表 clicked, its text chosen whole by hand and `text` typed over it.
  void TypeIntoSummaryBox(Form& form, int box, const std::string& text) {
    const vouchers::SummarySurface surface = vouchers::OpenSummarySurface();
    ASSERT_TRUE(surface.boxes);
    HeldClick(e2e::ScreenMiddleOf(form.Window(), surface.boxes->Drawn(box)->GetRect()));
    ASSERT_TRUE(BecomesTrue([&] { return form.Visible(vouchers::kSummaryEditor); })) << "no editor over box " << box;
    x.Key(XK_a, false, true);
    if (text.empty()) x.Key(XK_BackSpace);
    x.Type(text);
    ASSERT_TRUE(BecomesTrue([&] { return form.Text(vouchers::kSummaryBoxes[box]) == text; }))
        << "box " << box << " holds " << form.Text(vouchers::kSummaryBoxes[box]);
  }

  // The type list clicked open and the type `downs` rows below its first picked by the keys.
  void PickType(Form& form, int downs, const std::string& type) {
    ASSERT_NO_FATAL_FAILURE(ClickControl(form, "单据类型选择框"));
    ASSERT_TRUE(BecomesTrue([&] { return QApplication::activePopupWidget() != nullptr; })) << "no type list";
    x.Key(XK_Home);
    for (int i = 0; i < downs; ++i) x.Key(XK_Down);
    x.Key(XK_Return);
    ASSERT_TRUE(BecomesTrue([&] { return form.Text("单据类型选择框") == type; }))
        << "the type is " << form.Text("单据类型选择框");
  }

  // 财务单据 opened by a click on its tile; null when it does not open or takes no keyboard.
  Form* OpenDocumentsByHand() {
    ClickDrawnOnScreen(MainWidget(), main->Tile(6));
    Form* form = FormOnScreen(documents::kDocumentsWindowName);
    if (form == nullptr || !BecomesTrue([&] { return e2e::KeyboardIn(x, form->Window()); })) return nullptr;
    return form;
  }

  // The voucher window opened by a hand's click on 会计凭证, `work` done in it.
  void InVoucherWindow(const std::function<void(Form&)>& work) {
    bool ran = false;
    driver.DriveForm(vouchers::kVoucherWindowName, [&](Form& form) {
      ran = true;
      work(form);
    });
    ClickDrawnOnScreen(MainWidget(), main->Tile(1));  // 会计凭证
    EXPECT_TRUE(BecomesTrue([&] { return ran; })) << "the voucher window did not open";
    driver.DriveForm(vouchers::kVoucherWindowName, nullptr);
  }

  // A sign-in met: once the login window has the keyboard, the first group, name and unit chosen
  // by the keys, and on to the password box.
  void OnToThePassword(const QPointer<QWidget>& login) {
    ++logins;
    ASSERT_TRUE(BecomesTrue([&] { return e2e::KeyboardIn(x, login); })) << "the login window took no keyboard";
    for (int box = 0; box < 3; ++box) {
      x.Key(XK_Down);
      x.Key(XK_Tab);
    }
  }

  static std::string FocusName() {
    const QWidget* focus = QApplication::focusWidget();
    return focus ? focus->objectName().toStdString() : "none";
  }

  // Every message the program said: the kit's boxes answered on the screen, the others by
  // the form driver.
  std::vector<std::string> Said(const std::vector<std::string>& asked) const {
    std::vector<std::string> said = driver.messages;
    said.insert(said.end(), asked.begin(), asked.end());
    return said;
  }
};

// Each refusal: the window reached by hand, what is refused typed and asked for by hand, the
// message it gives, then one key typed: the box the message names holds that key alone.
TEST_F(RefusalKeyboard, TheNextKeyTypedLandsInTheBoxTheRefusalNames) {
  struct Refusal {
    const char* what;
    // Opens the window by hand and runs the work in it.
    std::function<void(const std::function<void(Form&)>&)> inWindow;
    std::function<void(Form&)> refuse;        // types what is refused and asks, by hand
    std::string said;                         // the message begins so
    std::function<std::string(Form&)> named;  // the text of the box the message names
    std::string typed;
  };
  // The main window's drawn control that opens the window.
  using Opener = std::function<const uikit::DuiControl&()>;
  const auto link = [this](int n) -> Opener {
    return [this, n]() -> const uikit::DuiControl& { return main->Link(n); };
  };
  const auto tile = [this](int n) -> Opener {
    return [this, n]() -> const uikit::DuiControl& { return main->Tile(n); };
  };
  const auto beside = [this](const char* name, Opener opener) {
    return [this, name, opener](const std::function<void(Form&)>& work) {
      ClickDrawnOnScreen(MainWidget(), opener());
      Form* form = FormOnScreen(name);
      ASSERT_NE(form, nullptr) << name << " did not open";
      ASSERT_TRUE(BecomesTrue([&] { return e2e::KeyboardIn(x, form->Window()); }));
      work(*form);
    };
  };
  const auto driven = [this](const char* name, Opener opener) {
    return [this, name, opener](const std::function<void(Form&)>& work) {
      bool ran = false;
      driver.DriveForm(name, [&](Form& form) {
        ran = true;
        ASSERT_TRUE(BecomesTrue([&] { return e2e::KeyboardIn(x, form.Window()); }));
        work(form);
        x.Key(XK_Escape);
      });
      ClickDrawnOnScreen(MainWidget(), opener());
      EXPECT_TRUE(BecomesTrue([&] { return ran; })) << name << " did not open";
      driver.DriveForm(name, nullptr);
    };
  };
  const auto clickTravelSave = [this](Form& form) {
    uikit::DuiButton* save = DrawnButton(form, "保存");
    ASSERT_NE(save, nullptr);
    ClickDrawnOnScreen(form.Window(), *save);
  };
  const auto numberBox = [](Form& form) { return form.Text(documents::kClaimNumberBox); };
  const auto textOf = [](const char* box) { return [box](Form& form) { return form.Text(box); }; };
  // The claim numbered, then the header box `box` typed over with `text`, then 保存.
  const auto claimHeader = [&, this](std::vector<std::pair<const char*, std::string>> boxes) {
    return [&, this, boxes](Form& form) {
      ASSERT_NO_FATAL_FAILURE(TypeOver(form, documents::kClaimNumberBox, "7"));
      for (const auto& [box, text] : boxes) ASSERT_NO_FATAL_FAILURE(TypeOver(form, box, text));
      clickTravelSave(form);
    };
  };
  // 财务单据's boxes typed over by hand, then 开单.
  const auto drawnUp = [this](std::vector<std::pair<const char*, std::string>> boxes) {
    return [this, boxes](Form& form) {
      for (const auto& [box, text] : boxes) ASSERT_NO_FATAL_FAILURE(TypeOver(form, box, text));
      ASSERT_NO_FATAL_FAILURE(ClickControl(form, "按钮2"));  // 开单
    };
  };
  // 付货款 picked in the type list by its keys, the party typed, then `amount` and 开单.
  const auto paymentDrawnUp = [this](const std::string& amount) {
    return [this, amount](Form& form) {
      ASSERT_NO_FATAL_FAILURE(PickType(form, 4, "付货款"));
      ASSERT_NO_FATAL_FAILURE(TypeOver(form, "单位名称框", "安达公司"));
      ASSERT_NO_FATAL_FAILURE(TypeOver(form, "实际发生金额", amount));
      ASSERT_NO_FATAL_FAILURE(ClickControl(form, "按钮2"));  // 开单
    };
  };
  // 工具帮助 › 数据管理 › 数据清理, from the main window's caption.
  const auto cleanup = [this](const std::function<void(Form&)>& work) {
    const uikit::DuiCaptionButton* tools = testsupport::DrawnCaptionButton(MainWidget(), e2e::kToolsMenuButtonStyle);
    ASSERT_NE(tools, nullptr);
    ASSERT_TRUE(BecomesTrue([&] { return e2e::KeyboardIn(x, MainWidget()); }));
    ASSERT_TRUE(ClickMenuItem(e2e::ScreenMiddleOf(MainWidget(), tools->GetRect()), {"数据管理", "数据清理"}));
    Form* form = FormOnScreen(datamgmt::kCleanupWindowName);
    ASSERT_NE(form, nullptr) << "数据清理 did not open";
    ASSERT_TRUE(BecomesTrue([&] { return e2e::KeyboardIn(x, form->Window()); }));
    work(*form);
  };
  // 清理凭证纪录's page, 按时间段 and a start date that is none, then 执行清理.
  const auto clearByDates = [this](Form& form) {
    auto* tabs = qobject_cast<QTabWidget*>(form.Control("数据清理选择夹"));
    ASSERT_NE(tabs, nullptr);
    const QPoint page = tabs->tabBar()->mapToGlobal(tabs->tabBar()->tabRect(1).center());
    x.Click(page.x(), page.y());
    ASSERT_TRUE(BecomesTrue([&] { return tabs->currentIndex() == 1; })) << "清理凭证纪录 did not show";
    ASSERT_NO_FATAL_FAILURE(ClickControl(form, "单选框5"));  // 按时间段
    ASSERT_TRUE(BecomesTrue([&] { return form.Checked("单选框5"); }));
    ASSERT_NO_FATAL_FAILURE(TypeOver(form, "日期框2", "2026-13-01"));
    ASSERT_NO_FATAL_FAILURE(ClickControl(form, "按钮2"));  // 执行清理
  };
  const std::vector<Refusal> refusals = {
      {"数据清理, a start date that is none", cleanup, clearByDates, "开始日期不是日期", textOf("日期框2"), "2"},
      {"差旅费专项管理, no number", beside(documents::kTravelWindowName, link(9)),
       [&](Form& form) { clickTravelSave(form); }, "请填写编号", numberBox, "8"},
      {"差旅费专项管理, a number that is none", beside(documents::kTravelWindowName, link(9)),
       [&](Form& form) {
         ASSERT_NO_FATAL_FAILURE(TypeOver(form, documents::kClaimNumberBox, "abc"));
         clickTravelSave(form);
       },
       "编号应为整数", numberBox, "9"},
      {"差旅费专项管理, a count that is none", beside(documents::kTravelWindowName, link(9)),
       claimHeader({{documents::kDaysBox, "3天"}}), "出差天数应为", textOf(documents::kDaysBox), "3"},
      {"差旅费专项管理, an advance that is none", beside(documents::kTravelWindowName, link(9)),
       claimHeader({{documents::kAdvanceBox, "1.234"}}), "预支", textOf(documents::kAdvanceBox), "6"},
      {"差旅费专项管理, a claim date that is none", beside(documents::kTravelWindowName, link(9)),
       claimHeader({{documents::kClaimDateBox, "2026-02-30"}}), "填制日期不是日期", textOf(documents::kClaimDateBox),
       "2"},
      {"差旅费专项管理, a return before the departure", beside(documents::kTravelWindowName, link(9)),
       claimHeader({{documents::kDepartureBox, "2026-03-10"}, {documents::kReturnBox, "2026-03-01"}}),
       "回来日期早于出差日期", textOf(documents::kReturnBox), "4"},
      {"财务单据 开单, a month that is none", beside(documents::kDocumentsWindowName, tile(6)),
       drawnUp({{"月编辑框", "1x"}}), core::kWrongDayMessage, textOf("月编辑框"), "3"},
      {"财务单据 开单, no day", beside(documents::kDocumentsWindowName, tile(6)), drawnUp({{"日编辑框", ""}}),
       "请填写时间", textOf("日编辑框"), "9"},
      {"财务单据 开单, an amount that is none", beside(documents::kDocumentsWindowName, tile(6)),
       paymentDrawnUp("7.5.1"), "金额“7.5.1”", textOf("实际发生金额"), "8"},
      {"财务单据 开单, no amount", beside(documents::kDocumentsWindowName, tile(6)), paymentDrawnUp(""),
       "项目填列不完整：请填写金额", textOf("实际发生金额"), "8"},
      {"财务单据, a date that is none", beside(documents::kDocumentsWindowName, tile(6)),
       [&](Form& form) {
         ASSERT_NO_FATAL_FAILURE(TypeOver(form, "日期框", "abc"));
         ASSERT_NO_FATAL_FAILURE(ClickControl(form, "按钮4"));  // 保存
       },
       "日期不是日期", [](Form& form) { return form.Text("日期框"); }, "5"},
      {"总分类账, a month that is none", driven(ledgers::kGeneralLedgerWindowName, link(1)),
       [&](Form& form) {
         ledgers::LedgerWindowFrame* frame = ledgers::OpenLedgerFrame();
         ASSERT_TRUE(frame && frame->PeriodBoxes());
         ClickDrawnOnScreen(form.Window(), *frame->PeriodBoxes()->Drawn(1));
         QWidget* editor = form.Control(ledgers::kPeriodEditor);
         ASSERT_TRUE(BecomesTrue([&] {
           // The month's editor inside the window: Qt's own state.
           return editor->isVisible() && editor->hasFocus() && frame->PeriodBoxes()->Active() == 1;
         })) << "no editor over the month";
         x.Key(XK_End);
         for (std::size_t i = form.Text(ledgers::kFromMonthBox).size(); i > 0; --i) x.Key(XK_BackSpace);
         x.Type("abc");
         ASSERT_TRUE(BecomesTrue([&] { return form.Text(ledgers::kFromMonthBox) == "abc"; }));
         x.Key(XK_Tab);
         const std::vector<std::string>& buttons = ledgers::LedgerFrameStyle{}.buttons;
         const int open =
             static_cast<int>(std::find(buttons.begin(), buttons.end(), ledgers::kOpenButton) - buttons.begin()) + 1;
         ASSERT_NE(frame->ImageButtons().Button(open), nullptr);
         ClickDrawnOnScreen(form.Window(), *frame->ImageButtons().Button(open));
       },
       "会计月份填写错误", [](Form& form) { return form.Text(ledgers::kFromMonthBox); }, "5"},
      {"科目汇总表, a month that is none", driven(vouchers::kSummaryWindowName, link(8)),
       [&](Form& form) {
         ASSERT_NO_FATAL_FAILURE(TypeIntoSummaryBox(form, kMonthBox, "13"));
         x.Key(XK_Return);
       },
       "会计月份填写错误", [](Form& form) { return form.Text(vouchers::kSummaryBoxes[kMonthBox]); }, "5"},
      {"科目汇总表, 汇总 without a first number", driven(vouchers::kSummaryWindowName, link(8)),
       [&](Form& form) {
         ASSERT_NO_FATAL_FAILURE(TypeIntoSummaryBox(form, kFirstNumberBox, ""));
         const vouchers::SummarySurface surface = vouchers::OpenSummarySurface();
         const uikit::DuiControl* summarise = surface.buttons->Button(surface.buttons->NumberOf("汇总"));
         ASSERT_NE(summarise, nullptr);
         HeldClick(e2e::ScreenMiddleOf(form.Window(), summarise->GetRect()));
       },
       "年月起始号码不能空", [](Form& form) { return form.Text(vouchers::kSummaryBoxes[kFirstNumberBox]); }, "1"},
  };
  for (const Refusal& r : refusals) {
    SCOPED_TRACE(r.what);
    // Each window on a program of its own: none covers the main window's links.
    ASSERT_NO_FATAL_FAILURE(Start());
    bool checked = false;
    r.inWindow([&](Form& form) {
      std::vector<std::string> asked;
      const std::size_t before = driver.messages.size();
      {
        const platform::forms::ScopedModalHandler answers(
            BoxesAnsweredOnTheScreen([](const std::string&) { return "确认"; }, asked));
        r.refuse(form);
        ASSERT_TRUE(BecomesTrue([&] { return driver.messages.size() > before || !asked.empty(); })) << "nothing said";
      }
      const std::vector<std::string> said = Said(asked);
      EXPECT_EQ(said.back().rfind(r.said, 0), 0u) << "said " << said.back();
      EXPECT_TRUE(BecomesTrue([&] { return e2e::KeyboardIn(x, form.Window()); }))
          << "the keyboard is at " << e2e::KeyboardPlaceOf(x);
      x.Type(r.typed);
      EXPECT_TRUE(BecomesTrue([&] { return r.named(form) == r.typed; }))
          << "the named box shows " << r.named(form) << "; the keyboard is at " << e2e::KeyboardPlaceOf(x) << ", in "
          << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString() : "none");
      SaveScreen(std::string("refused_then_typed_") + form.Name());
      checked = true;
    });
    EXPECT_TRUE(checked);
    EndProgram();
  }
}

// A wrong password typed and Return: "密码错误", then the right one typed as a hand would, without
// erasing anything first, signs in.
TEST_F(RefusalKeyboard, AWrongPasswordIsTypedAgainFromTheStart) {
  std::vector<std::string> asked;
  const platform::forms::ScopedModalHandler answers(
      BoxesAnsweredOnTheScreen([](const std::string&) { return "确认"; }, asked));
  bool signedIn = false;
  driver.DriveForm(operators::kLoginWindowName, [&](Form& login) {
    const QPointer<QWidget> window = login.Window();
    ASSERT_NO_FATAL_FAILURE(OnToThePassword(window));
    const std::size_t before = driver.messages.size();
    x.Type("999");
    x.Key(XK_Return);
    ASSERT_TRUE(BecomesTrue([&] { return driver.messages.size() > before || !asked.empty(); }))
        << "the wrong password was not refused";
    EXPECT_EQ(Said(asked).back(), "密码错误");
    ASSERT_TRUE(BecomesTrue([&] { return e2e::KeyboardIn(x, window); }));
    x.Type(settings.defaultOperatorPassword);
    x.Key(XK_Return);
    signedIn = e2e::LeavesScreen(window);
    if (!signedIn) SaveScreen("password_typed_again");
  });
  ASSERT_NO_FATAL_FAILURE(Start());
  EXPECT_TRUE(signedIn) << "the right password typed after the refusal did not sign in; said: "
                        << testing::PrintToString(Said(asked));
}

// "密码错误", the runtime's own box on the screen, answered by Return or by Esc with the right
// password and Return typed at once, before the box has gone: the keys reach the password box in
// place of the one refused, and sign in; "密码错误" is said once.
TEST_F(RefusalKeyboard, AWrongPasswordAnsweredWithTheRightOneTypedAtOnceSignsIn) {
  for (const unsigned long answerKey : {XK_Return, XK_Escape}) {
    SCOPED_TRACE(answerKey == XK_Return ? "Return" : "Esc");
    bool signedIn = false;
    int refused = 0;
    driver.DriveForm(operators::kLoginWindowName, [&](Form& login) {
      const QPointer<QWidget> window = login.Window();
      ASSERT_NO_FATAL_FAILURE(OnToThePassword(window));
      const platform::forms::ScopedModalHandler onTheScreen({});  // the runtime's box shows
      // The box answered by a hand that types on at once, as soon as it has the keyboard.
      QTimer hand;
      QObject::connect(&hand, &QTimer::timeout, [&] {
        const QWidgetList tops = QApplication::topLevelWidgets();
        const auto box = std::find_if(tops.begin(), tops.end(), [](const QWidget* w) {
          return qobject_cast<const QMessageBox*>(w) != nullptr && w->isVisible();
        });
        if (box == tops.end() || !e2e::KeyboardIn(x, *box)) return;
        hand.stop();
        ++refused;
        x.Key(answerKey);
        x.Type(settings.defaultOperatorPassword);
        x.Key(XK_Return);
      });
      hand.start(20);
      x.Type("999");
      x.Key(XK_Return);
      signedIn = e2e::LeavesScreen(window);
      hand.stop();
      if (!signedIn) SaveScreen("password_typed_at_once_after_the_box");
      EXPECT_TRUE(signedIn) << "the right password typed at once after the refusal did not sign in; refused " << refused
                            << " times";
      EXPECT_EQ(refused, 1) << "the password was refused again";
    });
    ASSERT_NO_FATAL_FAILURE(Start());
    EndProgram();
  }
}

// 财务单据's 保存 refused with nothing typed; the pointer rests on the main window's 锁定 until it
// shows its hover, then goes far away, while the message shows and after it: 锁定 is left
// without its hover face.
TEST_F(RefusalKeyboard, LockKeepsNoHoverAfterARefusalOnceThePointerHasGone) {
  ASSERT_NO_FATAL_FAILURE(Start());
  ClickDrawnOnScreen(MainWidget(), main->Tile(6));
  Form* form = FormOnScreen(documents::kDocumentsWindowName);
  ASSERT_NE(form, nullptr) << "财务单据 did not open";
  ASSERT_TRUE(BecomesTrue([&] { return e2e::KeyboardIn(x, form->Window()); }));
  const uikit::DuiButton& lock = main->Tool(2);
  const QPoint onLock = e2e::ScreenMiddleOf(MainWidget(), lock.GetRect());
  ASSERT_FALSE(form->Window()->frameGeometry().adjusted(-8, -8, 8, 8).contains(onLock)) << "锁定 lies under 财务单据";
  const QRect screen = form->Window()->screen()->geometry();
  const QPoint far(screen.left() + 4, screen.bottom() - 4);
  const auto hovered = [&] {
    const uikit::ButtonLook look = lock.LastLook();
    return look == uikit::ButtonLook::Hover || look == uikit::ButtonLook::Greyed;
  };
  // Over 锁定 until it shows its hover, and away again.
  const auto passOverLock = [&] {
    x.MovePointer(onLock.x(), onLock.y());
    EXPECT_TRUE(BecomesTrue(hovered)) << "锁定 shows no hover under the pointer";
    x.MovePointer(far.x(), far.y());
  };
  for (const bool whileShown : {true, false}) {
    SCOPED_TRACE(whileShown ? "while the message shows" : "after the message");
    std::vector<std::string> asked;
    {
      const platform::forms::ScopedModalHandler answers(BoxesAnsweredOnTheScreen(
          [&](const std::string&) {
            if (whileShown) passOverLock();
            return "确认";
          },
          asked));
      ASSERT_NO_FATAL_FAILURE(ClickControl(*form, "按钮4"));  // 保存
      ASSERT_TRUE(BecomesTrue([&] { return !asked.empty() && e2e::OpenMessageBox() == nullptr; }))
          << "保存 with nothing typed said nothing";
    }
    if (!whileShown) passOverLock();
    EXPECT_TRUE(BecomesTrue([&] { return !hovered(); }))
        << "锁定 looks " << static_cast<int>(lock.LastLook()) << " with the pointer far away";
    SaveScreen(whileShown ? "lock_after_refusal_pointer_moved_meanwhile" : "lock_after_refusal_pointer_moved_after");
  }
}

// 科目汇总表's month box clicked chooses its month whole: "12" typed over "11" is 12.
TEST_F(RefusalKeyboard, TheSummaryMonthBoxEnteredTakesTheMonthTypedInPlaceOfItsOwn) {
  ASSERT_NO_FATAL_FAILURE(Start());
  bool ran = false;
  driver.DriveForm(vouchers::kSummaryWindowName, [&](Form& form) {
    ran = true;
    ASSERT_TRUE(BecomesTrue([&] { return e2e::KeyboardIn(x, form.Window()); }));
    const vouchers::SummarySurface surface = vouchers::OpenSummarySurface();
    ASSERT_TRUE(surface.boxes);
    const std::string month = vouchers::kSummaryBoxes[kMonthBox];
    ASSERT_FALSE(form.Text(month).empty());
    const std::string typed = form.Text(month) == "12" ? "11" : "12";
    HeldClick(e2e::ScreenMiddleOf(form.Window(), surface.boxes->Drawn(kMonthBox)->GetRect()));
    ASSERT_TRUE(BecomesTrue([&] { return form.Visible(vouchers::kSummaryEditor); })) << "no editor over the month";
    x.Type(typed);
    EXPECT_TRUE(BecomesTrue([&] { return form.Text(month) == typed; })) << "the month box holds " << form.Text(month);
    x.Key(XK_Escape);
  });
  ClickDrawnOnScreen(MainWidget(), main->Link(8));
  EXPECT_TRUE(BecomesTrue([&] { return ran; })) << "凭证汇总 did not open";
  driver.DriveForm(vouchers::kSummaryWindowName, nullptr);
}

// 财务单据 with an amount typed, then 锁定: 是 saves the document, the save asks for its number
// ("请填写单据编号"), and a hand answers Return (or clicks 确认) and types "9" at once: the 9 goes
// to the number box the message names, never into the amount. With 手工编号 ticked the box takes
// it; with the numbers 开单 makes it takes no typing and stays empty. The window keeps its work;
// no sign-in.
TEST_F(RefusalKeyboard, AfterTheLocksSaveAsksForTheNumberTheNextKeyGoesToTheNumberBox) {
  SignInByKeys();
  ASSERT_NO_FATAL_FAILURE(Start());
  Form* form = OpenDocumentsByHand();
  ASSERT_NE(form, nullptr) << "财务单据 did not open with the keyboard";
  ASSERT_NO_FATAL_FAILURE(PickType(*form, 6, "日常报销"));
  ASSERT_NO_FATAL_FAILURE(TypeOver(*form, "实际发生金额", "555"));
  const QWidget* numberBox = form->Control("单据编号框");
  struct Round {
    const char* what;
    bool byHand;
    e2e::Answer how;
    const char* number;  // what the number box holds after the key
  };
  for (const Round& round :
       {Round{"numbers made by 开单", false, e2e::Answer::ByReturn, ""},
        Round{"numbers typed by hand", true, e2e::Answer::ByReturn, "9"},
        Round{"numbers typed by hand, the message answered by a click", true, e2e::Answer::ByClickOnConfirm, "9"}}) {
    SCOPED_TRACE(round.what);
    // The number a round before left is erased, so that the save asks for it again.
    if (!form->Text("单据编号框").empty()) ASSERT_NO_FATAL_FAILURE(TypeOver(*form, "单据编号框", ""));
    if (round.byHand && !form->Checked("编号方式框")) {
      const uikit::DuiCheckBox* numbering = documents::OpenDocumentsNumberingBox();
      ASSERT_NE(numbering, nullptr);
      ClickDrawnOnScreen(form->Window(), *numbering);
      ASSERT_TRUE(BecomesTrue([&] { return form->Checked("编号方式框"); })) << "手工编号 not ticked";
    }
    std::vector<std::string> asked;
    {
      const platform::forms::ScopedModalHandler answers(ReturnThenTyped(
          "请填写单据编号", "9", asked, [](const std::string&) { return "是"; }, round.how));
      ClickDrawnOnScreen(MainWidget(), main->Tool(2));  // 锁定
      ASSERT_TRUE(BecomesTrue([&] { return asked.size() >= 2 && e2e::OpenMessageBox() == nullptr; }))
          << "said " << testing::PrintToString(asked);
    }
    EXPECT_EQ(asked, (std::vector<std::string>{"是否保存当前单据？", "请填写单据编号"}));
    EXPECT_TRUE(BecomesTrue([&] {
      return e2e::KeyboardIn(x, form->Window()) && numberBox->hasFocus() && form->Text("单据编号框") == round.number;
    })) << "the number box holds \""
        << form->Text("单据编号框") << "\"; the keyboard is at " << e2e::KeyboardPlaceOf(x) << ", in " << FocusName();
    testsupport::AfterARoundTrip();
    EXPECT_EQ(form->Text("实际发生金额"), "555");
    EXPECT_EQ(logins, 1) << "the lock went on to a sign-in";
    SaveScreen(std::string("number_asked_at_the_lock_") + (round.byHand ? "by_hand" : "by_draw_up") +
               (round.how == e2e::Answer::ByReturn ? "" : "_clicked"));
  }
}

// The voucher the documents made (the month's last, shown as the window opens): the hand types in
// a cell of its first line, then asks 插入行, 删除行 or 修改 of it: "该凭证为系统自动生成，不能修改",
// Return and a figure at once: the figure goes into that cell, the grid where the hand was and
// what the message is about, never into a header box (附件).
TEST_F(RefusalKeyboard, AfterAMadeVoucherIsRefusedTheNextKeyGoesBackToTheGrid) {
  SignInByKeys();
  ASSERT_NO_FATAL_FAILURE(Start());
  InVoucherWindow([&](Form& form) {
    ASSERT_TRUE(BecomesTrue([&] { return e2e::KeyboardIn(x, form.Window()); }));
    platform::grid::GridControl& grid = *form.Grid(vouchers::kVoucherGrid);
    const int firstLine = 2;  // below the two heading rows
    ASSERT_EQ(grid.model().text(firstLine, 24), "1") << "the voucher shown was not made by the documents";
    vouchers::VoucherKitSurface* surface = vouchers::OpenVoucherSurface();
    ASSERT_NE(surface, nullptr);
    struct Command {
      const char* what;
      const uikit::DuiControl* drawn;
      std::string typed;  // a figure of its own, not left in the cell by another
    };
    const std::vector<Command> commands{{"插入行", surface->Drawn("插入行"), "7"},
                                        {"删除行", surface->Drawn("删除行"), "8"},
                                        {"修改", surface->ImageButton(2), "6"}};
    for (const Command& command : commands) {
      SCOPED_TRACE(command.what);
      ASSERT_NE(command.drawn, nullptr);
      const std::vector<std::string> header = [&] {
        std::vector<std::string> texts;
        for (const char* box : vouchers::kHeaderBoxes) texts.push_back(form.Text(box));
        return texts;
      }();
      const QPoint cell = grid.viewport()->mapToGlobal(grid.cellRect(firstLine, vouchers::kNarrationColumn).center());
      HeldClick(cell);
      ASSERT_TRUE(BecomesTrue([&] {
        return grid.model().currentRow() == firstLine && grid.model().currentColumn() == vouchers::kNarrationColumn &&
               e2e::KeyboardIn(x, form.Window()) && (grid.hasFocus() || grid.isEditing());
      })) << "the cell took no keyboard; it is in "
          << FocusName();
      std::vector<std::string> asked;
      {
        const platform::forms::ScopedModalHandler answers(
            ReturnThenTyped("该凭证为系统自动生成", command.typed, asked, [](const std::string&) { return "确认"; }));
        ClickDrawnOnScreen(form.Window(), *command.drawn);
        ASSERT_TRUE(BecomesTrue([&] { return !asked.empty() && e2e::OpenMessageBox() == nullptr; })) << "nothing said";
      }
      EXPECT_EQ(asked, std::vector<std::string>{"该凭证为系统自动生成，不能修改"});
      // In the cell's editor, or in the cell once a move of the keyboard on its way back ended
      // the edit.
      EXPECT_TRUE(BecomesTrue([&] {
        const std::optional<platform::grid::EditorText> editor = grid.editorText();
        const std::string inCell = editor && editor->row == firstLine && editor->column == vouchers::kNarrationColumn
                                       ? editor->text
                                       : grid.model().text(firstLine, vouchers::kNarrationColumn);
        return inCell.find(command.typed) != std::string::npos;
      })) << command.typed
          << " is not in the cell; the keyboard is in " << FocusName() << ", at " << e2e::KeyboardPlaceOf(x);
      testsupport::AfterARoundTrip();
      for (std::size_t i = 0; i < header.size(); ++i)
        EXPECT_EQ(form.Text(vouchers::kHeaderBoxes[i]), header[i]) << vouchers::kHeaderBoxes[i];
      SaveScreen(std::string("made_voucher_refused_") + command.what);
      x.Key(XK_Escape);  // the cell's editor goes, its text with it
      ASSERT_TRUE(BecomesTrue([&] { return !grid.isEditing(); }));
    }
  });
}

// The voucher window's 月 typed by hand, then a save that refuses the month: 修改 of this month's
// voucher moved to the next month ("修改不能把..."), and 保存 with "0" left in 月 by Tab ("会计月份
// 填写错误"). The message is answered by Return with a figure typed at once: the figure replaces
// the refused month in 月's editor, which has the keyboard, never a key lost or opening 日.
TEST_F(RefusalKeyboard, AMonthRefusedAtTheSaveIsTypedOverInItsBox) {
  SignInByKeys();
  ASSERT_NO_FATAL_FAILURE(Start());
  // A voucher of the operator's own in this month, its last: the window opens on it.
  const e2e::Date today = e2e::Today();
  const core::SignInState& signIn = core::SignIn();
  ASSERT_TRUE(vouchers::BuildMonthTable(signIn.books, today.year, today.month));
  vouchers::VoucherLines lines(2);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    lines[i].kind = vouchers::kOrdinaryLine;
    lines[i].account = lines[i].bookedAccount = "库存现金";
    lines[i].direction = "真";
    lines[i].narration = "备用金";
    lines[i].lineNo = static_cast<int>(i) + 1;
  }
  lines[0].debit = lines[1].credit = core::Money::Cents(10000);
  const vouchers::VoucherCommandResult saved = vouchers::SaveVoucher(
      signIn.books,
      {std::to_string(today.year), std::to_string(today.month), "1", "9001", "0", "", "", "", signIn.operatorName},
      lines, signIn.operatorName);
  ASSERT_TRUE(saved.done) << (saved.messages.empty() ? "" : saved.messages.back());
  const int nextMonth = today.month % 12 + 1;
  struct Round {
    std::string what;
    std::string month;  // typed into 月
    bool tab;           // 月 left by Tab, else the save clicked with its editor open
    int button;         // the image button clicked: 1 保存, 2 修改
    std::string said;
    std::string typed;
  };
  const std::vector<Round> rounds{
      {"修改 into the next month", std::to_string(nextMonth), false, 2,
       "修改不能把" + std::to_string(today.month) + "月的凭证改到" + std::to_string(nextMonth) + "月", "7"},
      {"保存 with 0 left by Tab", "0", true, 1, core::kWrongMonthMessage, "5"},
  };
  InVoucherWindow([&](Form& form) {
    ASSERT_TRUE(BecomesTrue([&] { return e2e::KeyboardIn(x, form.Window()); }));
    ASSERT_EQ(form.Text(vouchers::kHeaderBoxes[3]), "9001") << "the window does not show the month's last voucher";
    vouchers::VoucherKitSurface* surface = vouchers::OpenVoucherSurface();
    ASSERT_NE(surface, nullptr);
    const std::string month = vouchers::kHeaderBoxes[1];
    QWidget* editor = form.Control(vouchers::kHeaderEditor);
    for (const Round& round : rounds) {
      SCOPED_TRACE(round.what);
      const uikit::DuiControl* drawnMonth = surface->Drawn(month);
      ASSERT_NE(drawnMonth, nullptr);
      HeldClick(e2e::ScreenMiddleOf(form.Window(), drawnMonth->GetRect()));
      ASSERT_TRUE(BecomesTrue([&] { return editor->isVisible() && editor->hasFocus(); })) << "no editor over 月";
      x.Key(XK_a, false, true);
      x.Type(round.month);
      ASSERT_TRUE(BecomesTrue([&] { return form.Text(month) == round.month; })) << "月 holds " << form.Text(month);
      if (round.tab) {
        x.Key(XK_Tab);
        testsupport::AfterARoundTrip();
      }
      const uikit::DuiImageButton* button = surface->ImageButton(round.button);
      ASSERT_NE(button, nullptr);
      std::vector<std::string> asked;
      {
        const platform::forms::ScopedModalHandler answers(
            ReturnThenTyped(round.said, round.typed, asked, [](const std::string&) { return "确认"; }));
        ClickDrawnOnScreen(form.Window(), *button);
        ASSERT_TRUE(BecomesTrue([&] { return !asked.empty() && e2e::OpenMessageBox() == nullptr; })) << "nothing said";
      }
      EXPECT_EQ(asked, std::vector<std::string>{round.said});
      EXPECT_TRUE(BecomesTrue([&] { return form.Text(month) == round.typed && editor->hasFocus(); }))
          << "月 holds " << form.Text(month) << ", 日 " << form.Text(vouchers::kHeaderBoxes[2])
          << "; the keyboard is in " << FocusName() << ", at " << e2e::KeyboardPlaceOf(x);
      SaveScreen("voucher_month_refused_" + std::to_string(round.button));
    }
  });
}

// 科目汇总表's 月份 typed "1x" and left by Return, by Tab or by a click on 从第: "会计月份填写错误",
// Return and "12" at once: both keys land in 月份, the 1 in place of "1x", whichever way it was
// left, and 从第 keeps what it held.
TEST_F(RefusalKeyboard, AMonthThatIsNoneIsTypedOverInItsBoxHoweverItWasLeft) {
  SignInByKeys();
  ASSERT_NO_FATAL_FAILURE(Start());
  struct Leaving {
    const char* what;
    std::function<void(Form&)> leave;
  };
  const std::vector<Leaving> ways{
      {"Return", [this](Form&) { x.Key(XK_Return); }},
      {"Tab", [this](Form&) { x.Key(XK_Tab); }},
      {"a click on 从第",
       [this](Form& form) {
         const vouchers::SummarySurface surface = vouchers::OpenSummarySurface();
         HeldClick(e2e::ScreenMiddleOf(form.Window(), surface.boxes->Drawn(kFirstNumberBox)->GetRect()));
       }},
  };
  for (const Leaving& way : ways) {
    SCOPED_TRACE(way.what);
    bool checked = false;
    driver.DriveForm(vouchers::kSummaryWindowName, [&](Form& form) {
      ASSERT_TRUE(BecomesTrue([&] { return e2e::KeyboardIn(x, form.Window()); }));
      const std::string month = vouchers::kSummaryBoxes[kMonthBox];
      const std::string first = form.Text(vouchers::kSummaryBoxes[kFirstNumberBox]);
      ASSERT_NO_FATAL_FAILURE(TypeIntoSummaryBox(form, kMonthBox, "1x"));
      std::vector<std::string> asked;
      {
        const platform::forms::ScopedModalHandler answers(
            ReturnThenTyped(core::kWrongMonthMessage, "12", asked, [](const std::string&) { return "确认"; }));
        way.leave(form);
        ASSERT_TRUE(BecomesTrue([&] { return !asked.empty() && e2e::OpenMessageBox() == nullptr; })) << "nothing said";
      }
      EXPECT_EQ(asked, std::vector<std::string>{core::kWrongMonthMessage});
      EXPECT_TRUE(BecomesTrue([&] { return form.Text(month) == "12"; }))
          << "月份 holds " << form.Text(month) << ", 从第 " << form.Text(vouchers::kSummaryBoxes[kFirstNumberBox])
          << "; the keyboard is in " << FocusName();
      testsupport::AfterARoundTrip();
      EXPECT_EQ(form.Text(vouchers::kSummaryBoxes[kFirstNumberBox]), first);
      SaveScreen(std::string("summary_month_refused_after_") + way.what);
      checked = true;
      x.Key(XK_Escape);
    });
    ClickDrawnOnScreen(MainWidget(), main->Link(8));  // 凭证汇总
    EXPECT_TRUE(BecomesTrue([&] { return checked; })) << "科目汇总表 did not open";
    driver.DriveForm(vouchers::kSummaryWindowName, nullptr);
    ASSERT_TRUE(BecomesTrue([&] { return platform::forms::FindForm(vouchers::kSummaryWindowName) == nullptr; }));
  }
}

// 财务单据's date box typed over by a hand: the 年, 月 and 日 boxes beside it show the figures it
// holds, a day the calendar lacks too, never some of a date met on the way there ("1985-02-3" on
// the way to "1985-02-30"); a text in no date's form leaves them as the date last showed them.
TEST_F(RefusalKeyboard, TheBoxesBesideTheDateShowOneDate) {
  SignInByKeys();
  ASSERT_NO_FATAL_FAILURE(Start());
  Form* form = OpenDocumentsByHand();
  ASSERT_NE(form, nullptr) << "财务单据 did not open with the keyboard";
  struct Typed {
    const char* text;
    std::vector<std::string> shown;  // 年, 月, 日
  };
  const std::vector<Typed> typed{{"1985-02-30", {"1985", "2", "30"}},
                                 {"1985-02-28", {"1985", "2", "28"}},
                                 {"19850230", {"1985", "2", "30"}},
                                 {"abc", {"1985", "2", "30"}}};
  for (const Typed& t : typed) {
    SCOPED_TRACE(t.text);
    ASSERT_NO_FATAL_FAILURE(TypeOver(*form, "日期框", t.text));
    EXPECT_EQ((std::vector<std::string>{form->Text("年编辑框"), form->Text("月编辑框"), form->Text("日编辑框")}),
              t.shown);
  }
  SaveScreen("date_boxes_beside_a_date_that_is_none");
}

}  // namespace
