// 科目汇总表's two lists answer the hand on a real X server: a click on a month in the
// month picker (a held press and a quick tap alike) takes that month and closes the picker;
// a click and a double click on a stored summary show it; Esc with the picker open closes
// the picker and leaves the window open. Screenshots into build/test-output/e2e.
#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QListWidget>
#include <QPainter>
#include <QPoint>
#include <QPointer>
#include <QRectF>
#include <QScrollArea>
#include <QScrollBar>
#include <QWidget>
#include <algorithm>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "app/main_window.h"
#include "core/kit_image_buttons.h"
#include "core/kit_period_boxes.h"
#include "core/sign_in_state.h"
#include "core/unit_books.h"
#include "e2e_program.h"
#include "form_driver.h"
#include "ledgers/general_ledger_window.h"
#include "ledgers/ledger_period.h"
#include "ledgers/running_ledger.h"
#include "platform/forms/form.h"
#include "platform/forms/modal.h"
#include "platform/forms/runtime.h"
#include "platform/report/report_viewer.h"
#include "platform/report/sheet_canvas.h"
#include "program/x_session.h"
#include "screen_checks.h"
#include "uikit/dui_button.h"
#include "uikit/dui_control.h"
#include "uikit/dui_label.h"
#include "vouchers/summary_tables.h"
#include "vouchers/summary_window.h"
#include "vouchers/voucher_commands.h"
#include "vouchers/voucher_summary.h"
#include "vouchers/voucher_tables.h"

namespace {

using e2e::BecomesTrue;
using platform::forms::Form;

// How a hand clicks: the button held while the program takes in the press, or pressed and
// released at once.
enum class Hand { Held, Quick };

class SummaryListsByHand : public e2e::ScreenProgramTest {
 protected:
  // 凭证汇总 opened from the main window's menu; `work` runs while it shows.
  void OpenSummary(const std::function<void(Form&)>& work) {
    driver.DriveForm(vouchers::kSummaryWindowName, work);
    main->Form()->TriggerMenu("凭证汇总");
    driver.DriveForm(vouchers::kSummaryWindowName, nullptr);
  }

  void Click(QPoint at, Hand hand) {
    if (hand == Hand::Quick) {
      x.QuickClick(at.x(), at.y());
    } else {
      x.Drag(at.x(), at.y(), at.x(), at.y(), [] { platform::forms::Delay(30); });
    }
    platform::forms::Delay(100);
  }

  // The screen point of the middle of a row of one of the form's lists.
  static QPoint RowOnScreen(Form& form, const char* list, int row) {
    auto* widget = qobject_cast<QListWidget*>(form.Control(list));
    if (widget == nullptr || widget->item(row) == nullptr) return {};
    widget->scrollToItem(widget->item(row));
    const QRect r = widget->visualItemRect(widget->item(row));
    return widget->viewport()->mapToGlobal(r.center());
  }

  // The screen point of the drawn month box, which shows and hides the picker.
  static QPoint MonthBoxOnScreen(Form& form) {
    const uikit::DuiControl* box = vouchers::OpenSummarySurface().boxes->Drawn(1);
    return e2e::ScreenMiddleOf(form.Window(), box->GetRect());
  }

  void Shot(const std::string& name) const { SaveScreen("summary_lists_" + name); }

  // A drawn box of the window clicked and a text typed into the editor it opens.
  void TypeIntoBox(Form& form, int box, const std::string& text) {
    const vouchers::SummarySurface surface = vouchers::OpenSummarySurface();
    HeldClick(e2e::ScreenMiddleOf(form.Window(), surface.boxes->Drawn(box)->GetRect()));
    ASSERT_TRUE(BecomesTrue([&] { return form.Visible(vouchers::kSummaryEditor); })) << "no editor over box " << box;
    x.Key(XK_a, false, true);  // the box's text chosen whole, as the hand means to replace it
    x.Type(text);
    ASSERT_TRUE(BecomesTrue([&] { return form.Text(vouchers::kSummaryBoxes[box]) == text; }))
        << "box " << box << " holds " << form.Text(vouchers::kSummaryBoxes[box]);
  }

  void ClickButton(Form& form, const std::string& caption) {
    const vouchers::SummarySurface surface = vouchers::OpenSummarySurface();
    const uikit::DuiControl* button = surface.buttons->Button(surface.buttons->NumberOf(caption));
    ASSERT_NE(button, nullptr) << caption;
    HeldClick(e2e::ScreenMiddleOf(form.Window(), button->GetRect()));
  }

  // The month's stored summaries as the general ledger reads them.
  static std::vector<vouchers::SummaryPosting> StoredMonth() {
    const e2e::Date today = e2e::Today();
    const core::Reading<std::vector<vouchers::SummaryPosting>> read =
        vouchers::ReadPostings(core::SignIn().books, today.year, today.month);
    std::vector<vouchers::SummaryPosting> postings = read ? *read : std::vector<vouchers::SummaryPosting>{};
    std::sort(postings.begin(), postings.end(), [](const auto& a, const auto& b) {
      return std::tie(a.number, a.account) < std::tie(b.number, b.account);
    });
    return postings;
  }

  // The list's row of a summary number; -1 when it has none.
  static int RowOfSummary(Form& form, int number) {
    const std::string entry = "汇" + std::to_string(number) + "号";
    for (int row = 2; row < form.ListCount(vouchers::kSummaryList); ++row)
      if (form.ListItemText(vouchers::kSummaryList, row).rfind(entry, 0) == 0) return row;
    return -1;
  }
};

// The band under the caption (title, prompts, boxes, notice, tool buttons) as the screen
// shows it, and how much of it differs from another such picture, control by control.
struct HeaderBand {
  static QRect Place(const Form& form) { return QRect(0, 32, form.Window()->width(), 100); }

  // The drawn controls whose places differ from `before` in more than a fiftieth of their
  // pixels, named; empty when the band is drawn as it was. Those named in `changed` are left
  // out (a box given another text, the button the hand pressed).
  static std::vector<std::string> Missing(const QImage& before, const QImage& now,
                                          const std::vector<std::string>& changed) {
    const vouchers::SummarySurface surface = vouchers::OpenSummarySurface();
    std::vector<std::pair<std::string, const uikit::DuiControl*>> controls;
    for (int i = 0; i < surface.boxes->Count(); ++i)
      controls.emplace_back(vouchers::kSummaryBoxes[i], surface.boxes->Drawn(i));
    for (std::size_t i = 0; i < surface.prompts.size(); ++i)
      controls.emplace_back("prompt " + std::to_string(i + 1), surface.prompts[i]);
    for (int n = 1; n <= surface.buttons->Count(); ++n)
      controls.emplace_back(vouchers::kSummaryButtons[n - 1], surface.buttons->Button(n));
    std::vector<std::string> missing;
    for (const auto& [name, control] : controls) {
      if (std::find(changed.begin(), changed.end(), name) != changed.end()) continue;
      const uikit::KitRect r = control->GetRect();
      int judged = 0, differing = 0;
      for (int y = int(r.y); y < int(r.y + r.height); ++y)
        for (int x = int(r.x); x < int(r.x + r.width); ++x) {
          const QPoint at(x, y - 32);
          if (!before.rect().contains(at)) continue;
          ++judged;
          const QRgb a = before.pixel(at), b = now.pixel(at);
          if (std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b)) > 24)
            ++differing;
        }
      if (judged > 0 && differing * 50 > judged) missing.push_back(name);
    }
    return missing;
  }
};

// After each refusal and message of the window, answered on the screen, the band under its
// caption is drawn whole before the pointer comes near it; Return twice after each (a user's
// habit) takes no stored summary away.
TEST_F(SummaryListsByHand, AfterEachMessageTheHeaderIsDrawnAndReturnTwiceLosesNothing) {
  ASSERT_NO_FATAL_FAILURE(Start());
  std::vector<std::string> asked;
  // 否 where a question offers it: a hand that wants nothing destroyed.
  platform::forms::ScopedModalHandler answers(BoxesAnsweredOnTheScreen(
      [](const platform::forms::ModalRequest& r) -> std::string {
        const auto& offered = r.choices;
        return std::find(offered.begin(), offered.end(), "否") != offered.end() ? "否" : offered.front();
      },
      asked));
  bool shown = false;
  OpenSummary([&](Form& form) {
    shown = true;
    const QPointer<QWidget> window = form.Window();
    ASSERT_TRUE(BecomesTrue([&] { return e2e::KeyboardIn(x, window); }));
    e2e::SettlesOnScreen(x, window);
    const QPoint away = window->mapToGlobal(QPoint(window->width() / 3, window->height() / 2));
    const QRect band = HeaderBand::Place(form);
    // Each step: what the hand readies, the button it then presses (none: a double click
    // on the stored summary 汇1号), and the message it meets ("" none).
    struct Step {
      const char* what;
      std::function<void()> ready;
      const char* button;
      const char* message;
    };
    const std::vector<Step> steps{
        {"汇总 with the range boxes empty", [] {}, "汇总", "年月起始号码不能空"},
        {"保存 of a new summary",
         [&] {
           TypeIntoBox(form, 2, "1");
           TypeIntoBox(form, 3, "1");
           TypeIntoBox(form, 4, "7");
           ClickButton(form, "汇总");
         },
         "保存", "保存成功"},
        {"a double click on a stored summary", [] {}, "", ""},
        {"修改 of the stored summary shown", [] {}, "修改", "修改成功"},
        {"修改 of a summary not stored", [&] { TypeIntoBox(form, 4, "9"); }, "修改", "汇总号不存在，请先保存"},
        {"删除 of a stored summary answered 否", [&] { TypeIntoBox(form, 4, "7"); }, "删除", "是否删除汇7号汇总?"},
    };
    auto boxTexts = [&] {
      std::vector<std::string> texts;
      for (const char* box : vouchers::kSummaryBoxes) texts.push_back(form.Text(box));
      return texts;
    };
    for (const Step& step : steps) {
      SCOPED_TRACE(step.what);
      step.ready();
      asked.clear();
      x.MovePointer(away.x(), away.y());
      QImage before, stillLook;
      // The band as it stands once the pointer has left it. A hovered button fades back in
      // steps of the kit's timer (80 ms, later on a slow machine), so two equal looks may fall
      // between two steps: the band counts as still once no look has changed for half a second,
      // the box under the editor aside (its caret blinks).
      QElapsedTimer unchanged;
      BecomesTrue([&] {
        before = e2e::ScreenPixelsOf(window, band);
        QImage look = before;
        if (form.Visible(vouchers::kSummaryEditor)) {
          const vouchers::SummarySurface surface = vouchers::OpenSummarySurface();
          const uikit::KitRect box = surface.boxes->Drawn(surface.boxes->Active())->GetRect();
          QPainter(&look).fillRect(QRectF(box.x - 2, box.y - band.y() - 2, box.width + 4, box.height + 4), Qt::black);
        }
        if (look != stillLook || !unchanged.isValid()) {
          stillLook = look;
          unchanged.start();
        }
        return unchanged.elapsed() >= 500;
      });
      const std::vector<std::string> textsBefore = boxTexts();
      if (*step.button != '\0') {
        ClickButton(form, step.button);
      } else {
        const QPoint row = RowOnScreen(form, vouchers::kSummaryList, RowOfSummary(form, 1));
        x.DoubleClick(row.x(), row.y());
        EXPECT_TRUE(BecomesTrue([&] { return form.Text(vouchers::kSummaryBoxes[4]) == "1"; }));
      }
      if (*step.message != '\0') {
        ASSERT_TRUE(BecomesTrue([&] { return !asked.empty() && !e2e::OpenMessageBox(); })) << "no message";
        EXPECT_EQ(asked.front(), step.message);
      }
      // Judged where the message left the pointer, before it passes over the band.
      std::vector<std::string> changed{step.button};
      // The editor a box was typed in still lies over it, its caret blinking.
      if (form.Visible(vouchers::kSummaryEditor))
        changed.push_back(vouchers::kSummaryBoxes[vouchers::OpenSummarySurface().boxes->Active()]);
      const std::vector<std::string> textsNow = boxTexts();
      for (std::size_t i = 0; i < textsNow.size(); ++i)
        if (textsNow[i] != textsBefore[i]) changed.push_back(vouchers::kSummaryBoxes[i]);
      std::vector<std::string> missing;
      BecomesTrue(
          [&] { return (missing = HeaderBand::Missing(before, e2e::ScreenPixelsOf(window, band), changed)).empty(); });
      EXPECT_TRUE(missing.empty()) << "not drawn: " << ::testing::PrintToString(missing);
      if (!missing.empty()) Shot(std::string("header_after_") + step.what);

      // Return twice, as a hand used to the message does.
      const std::vector<vouchers::SummaryPosting> afterStep = StoredMonth();
      asked.clear();
      for (int i = 0; i < 2; ++i) {
        x.Key(XK_Return);
        platform::forms::Delay(300);
        BecomesTrue([&] { return !e2e::OpenMessageBox(); });
      }
      EXPECT_EQ(StoredMonth(), afterStep)
          << "Return twice changed the stored summaries; it met " << ::testing::PrintToString(asked);
      EXPECT_GE(RowOfSummary(form, 1), 2) << "汇1号 left the list";
      EXPECT_TRUE(std::find(asked.begin(), asked.end(), "删除成功") == asked.end());
      ASSERT_TRUE(e2e::ShownOnScreen(window));
    }
    Shot("after_messages");
  });
  EXPECT_TRUE(shown);
}

// The month box takes a month typed (two figures), the arrows walk its drop list and Return
// takes the month marked, the wheel over the list walks it without moving the page behind;
// the list closes on a press outside it. Return reaches no button (打印 would preview).
TEST_F(SummaryListsByHand, TheMonthIsTypedOrPickedByKeysAndItsListClosesOnAClickOutside) {
  ASSERT_NO_FATAL_FAILURE(Start());
  bool shown = false;
  std::vector<std::string> opened;
  OpenSummary([&](Form& form) {
    shown = true;
    const QPointer<QWidget> window = form.Window();
    ASSERT_TRUE(BecomesTrue([&] { return e2e::KeyboardIn(x, window); }));
    e2e::SettlesOnScreen(x, window);
    const std::string year = form.Text(vouchers::kSummaryBoxes[0]);
    auto monthShown = [&](const std::string& month) {
      return form.Text(vouchers::kSummaryBoxes[1]) == month &&
             form.Text(vouchers::kSummaryCountLabel).rfind(year + "年" + month + "月共有凭证", 0) == 0 &&
             !form.Visible(vouchers::kMonthPicker);
    };
    struct Keys {
      const char* what;
      std::function<void()> press;
      std::string month;
    };
    const std::vector<Keys> table{
        {"11 typed, Return",
         [&] {
           x.Type("11");
           x.Key(XK_Return);
         },
         "11"},
        {"Down, Return",
         [&] {
           x.Key(XK_Down);
           x.Key(XK_Return);
         },
         "12"},
        {"Up twice, Return",
         [&] {
           x.Key(XK_Up);
           x.Key(XK_Up);
           x.Key(XK_Return);
         },
         "10"},
        {"3 typed over the month, Return",
         [&] {
           x.Key(XK_a, false, true);  // the editor still lies over the box: its text chosen first
           x.Type("3");
           x.Key(XK_Return);
         },
         "3"},
    };
    for (const Keys& keys : table) {
      SCOPED_TRACE(keys.what);
      Click(MonthBoxOnScreen(form), Hand::Held);
      ASSERT_TRUE(BecomesTrue([&] { return form.Visible(vouchers::kMonthPicker); })) << "the list did not drop";
      ASSERT_TRUE(BecomesTrue([&] { return form.Visible(vouchers::kSummaryEditor); })) << "no editor";
      keys.press();
      EXPECT_TRUE(BecomesTrue([&] { return monthShown(keys.month); }))
          << "month box " << form.Text(vouchers::kSummaryBoxes[1]) << ", " << form.Text(vouchers::kSummaryCountLabel);
    }
    // Qt's state: a preview on its way to the screen counts as opened too.
    for (QWidget* top : QApplication::topLevelWidgets())
      if (top->isVisible() && top != window.data() && top->windowTitle().contains("预览"))
        opened.push_back(top->windowTitle().toStdString());

    // The wheel over the open list goes to the list (which scrolls where it can), never to
    // the summary's page behind it.
    Click(MonthBoxOnScreen(form), Hand::Held);
    ASSERT_TRUE(BecomesTrue([&] { return form.Visible(vouchers::kMonthPicker); }));
    auto* picker = qobject_cast<QListWidget*>(form.Control(vouchers::kMonthPicker));
    const QScrollBar* page = form.Control(vouchers::kSummaryViewer)->findChild<QScrollArea*>()->verticalScrollBar();
    const QPoint overList = picker->mapToGlobal(picker->rect().center());
    x.MovePointer(overList.x(), overList.y());
    const int listScrolled = picker->verticalScrollBar()->value(), pageScrolled = page->value();
    for (int notch = 0; notch < 3; ++notch) x.Click(overList.x(), overList.y(), 5);  // towards the user
    platform::forms::Delay(300);
    if (picker->verticalScrollBar()->maximum() > listScrolled) {
      EXPECT_TRUE(BecomesTrue([&] { return picker->verticalScrollBar()->value() > listScrolled; }))
          << "the wheel did not scroll the list";
    }
    EXPECT_EQ(page->value(), pageScrolled) << "the wheel over the list scrolled the page behind it";
    EXPECT_TRUE(form.Visible(vouchers::kMonthPicker));
    Shot("month_list_open");

    // A press outside the list and its box closes it.
    const QPoint outside = window->mapToGlobal(QPoint(window->width() / 3, window->height() / 2));
    Click(outside, Hand::Held);
    EXPECT_TRUE(BecomesTrue([&] { return !form.Visible(vouchers::kMonthPicker); })) << "a click outside left it open";
    EXPECT_EQ(form.Text(vouchers::kSummaryBoxes[1]), "3") << "the wheel picked a month";
  });
  EXPECT_TRUE(shown);
  EXPECT_TRUE(opened.empty()) << "Return reached a button: " << ::testing::PrintToString(opened);
}

// The month picker takes the month clicked and closes, whichever way the hand clicks; the
// same month clicked again counts anew. Esc with the picker open closes only the picker.
TEST_F(SummaryListsByHand, AClickOnAMonthPicksItAndEscClosesOnlyThePicker) {
  ASSERT_NO_FATAL_FAILURE(Start());
  bool shown = false;
  OpenSummary([&](Form& form) {
    shown = true;
    ASSERT_TRUE(vouchers::OpenSummarySurface().kit);
    const QPointer<QWidget> window = form.Window();
    ASSERT_TRUE(BecomesTrue([&] { return e2e::KeyboardIn(x, window); }));
    const std::string year = form.Text(vouchers::kSummaryBoxes[0]);
    struct Pick {
      Hand hand;
      int month;
    };
    for (const Pick pick : {Pick{Hand::Held, 3}, Pick{Hand::Quick, 11}, Pick{Hand::Held, 11}, Pick{Hand::Quick, 1}}) {
      const std::string month = std::to_string(pick.month);
      SCOPED_TRACE((pick.hand == Hand::Held ? "held press on " : "quick click on ") + month);
      Click(MonthBoxOnScreen(form), Hand::Held);
      ASSERT_TRUE(BecomesTrue([&] { return form.Visible(vouchers::kMonthPicker); })) << "the picker opens";
      form.SetText(vouchers::kSummaryCountLabel, "");  // so that a month shown anew is seen
      Click(RowOnScreen(form, vouchers::kMonthPicker, pick.month - 1), pick.hand);
      EXPECT_TRUE(BecomesTrue([&] { return !form.Visible(vouchers::kMonthPicker); })) << "the picker closes";
      EXPECT_EQ(form.Text(vouchers::kSummaryBoxes[1]), month);
      EXPECT_EQ(form.Text(vouchers::kSummaryCountLabel).rfind(year + "年" + month + "月共有凭证", 0), 0u)
          << form.Text(vouchers::kSummaryCountLabel);
    }
    Shot("month_picked");

    Click(MonthBoxOnScreen(form), Hand::Held);
    ASSERT_TRUE(BecomesTrue([&] { return form.Visible(vouchers::kMonthPicker); }));
    Shot("picker_open");
    x.Key(XK_Escape);
    EXPECT_TRUE(BecomesTrue([&] { return !form.Visible(vouchers::kMonthPicker); })) << "Esc closes the picker";
    ASSERT_TRUE(e2e::AfterTheProgramAndTheManagerAnswer(x)) << "the window manager answers no request";
    ASSERT_TRUE(e2e::ShownOnScreen(window)) << "Esc with the picker open closed the window";
    EXPECT_EQ(form.Text(vouchers::kSummaryBoxes[1]), "1");
    // With the picker closed, Esc leaves the window as before.
    x.Key(XK_Escape);
    EXPECT_TRUE(e2e::LeavesScreen(window)) << "the second Esc closes the window";
  });
  EXPECT_TRUE(shown);
}

// Two summaries stored for the month beside the demo's: a click on either, held or quick,
// shows it (its boxes and its figures); a double click on the other one shows that one.
TEST_F(SummaryListsByHand, AClickOrADoubleClickOnAStoredSummaryShowsIt) {
  constexpr int kFirst = 91, kSecond = 92;  // numbers the demo books do not use
  ASSERT_NO_FATAL_FAILURE(Start());
  const e2e::Date today = e2e::Today();
  for (const int number : {kFirst, kSecond}) {
    vouchers::SummaryPosting row;
    row.year = today.year;
    row.month = today.month;
    row.day = 1;
    row.number = number;
    row.memo = "1&2&1&1";  // vouchers 1 to 2 of the 1st
    row.account = number == kFirst ? "库存现金" : "银行存款";
    row.debit = core::Money::Yuan(number);
    row.credit = core::Money::Yuan(number);
    row.direction = "借";
    ASSERT_EQ(vouchers::SaveSummary(core::SignIn().books, {row}), vouchers::SummarySave::Saved);
  }
  bool shown = false;
  OpenSummary([&](Form& form) {
    shown = true;
    ASSERT_TRUE(BecomesTrue([&] { return e2e::KeyboardIn(x, form.Window()); }));
    // The list's row of a summary number; -1 when it has none.
    auto rowOf = [&](int number) {
      const std::string entry = "汇" + std::to_string(number) + "号";
      for (int row = 2; row < form.ListCount(vouchers::kSummaryList); ++row)
        if (form.ListItemText(vouchers::kSummaryList, row).rfind(entry, 0) == 0) return row;
      return -1;
    };
    ASSERT_GE(rowOf(kFirst), 2);
    ASSERT_GE(rowOf(kSecond), 2);
    auto shows = [&](int number) {
      const std::vector<std::string> accounts =
          e2e::LaidTexts(form.ReportViewer(vouchers::kSummaryViewer)->Laid(), "总账科目");
      const std::string account = number == kFirst ? "库存现金" : "银行存款";
      return form.Text(vouchers::kSummaryBoxes[4]) == std::to_string(number) && !accounts.empty() &&
             accounts.front() == account;
    };
    struct Choice {
      const char* how;
      int number;
      std::function<void(QPoint)> click;
    };
    const std::vector<Choice> choices{
        {"held press", kSecond, [&](QPoint at) { Click(at, Hand::Held); }},
        {"quick click", kFirst, [&](QPoint at) { Click(at, Hand::Quick); }},
        {"double click", kSecond, [&](QPoint at) { x.DoubleClick(at.x(), at.y()); }},
    };
    for (const Choice& choice : choices) {
      SCOPED_TRACE(std::string(choice.how) + " on summary " + std::to_string(choice.number));
      choice.click(RowOnScreen(form, vouchers::kSummaryList, rowOf(choice.number)));
      EXPECT_TRUE(BecomesTrue([&] { return shows(choice.number); }))
          << "汇总号 " << form.Text(vouchers::kSummaryBoxes[4]);
    }
    Shot("stored_summary_shown");
  });
  EXPECT_TRUE(shown);
}

// A voucher of the demo's 汇1 deleted after it was kept: chosen by a click, 汇1 shows the notice
// above it; 修改 by a click refuses with the notice's words and keeps 汇1 as it was, so the
// general ledger still shows what it showed.
TEST_F(SummaryListsByHand, ModifyOfASummaryItsVouchersNoLongerGiveIsRefused) {
  ASSERT_NO_FATAL_FAILURE(Start());
  const core::UnitBooks& books = core::SignIn().books;
  const e2e::Date today = e2e::Today();
  const vouchers::VoucherId deleted{today.year, today.month, 1};
  const vouchers::VoucherLines lines = vouchers::ReadVoucherFrom(books, books.VoucherLines(), deleted);
  ASSERT_FALSE(lines.empty());
  ASSERT_TRUE(vouchers::DeleteVoucher(books, deleted, lines.front().maker).done);
  const std::optional<ledgers::LedgerPeriod> period = ledgers::LedgerPeriod::Of(today.year, 1, today.month);
  ASSERT_TRUE(period);
  const ledgers::LedgerRequest request{*period, lines.front().account, "", lines.front().direction};
  auto ledgerRows = [&] {
    std::vector<std::pair<std::string, std::string>> rows;
    if (const std::optional<ledgers::LedgerView> view = ledgers::ReadGeneralLedger(books, request))
      for (const ledgers::LedgerRow& row : view->rows)
        rows.emplace_back(row.summary, row.debit.ToText() + "/" + row.credit.ToText());
    return rows;
  };
  const auto ledgerBefore = ledgerRows();
  ASSERT_FALSE(ledgerBefore.empty());
  const std::vector<vouchers::SummaryPosting> storedBefore = StoredMonth();

  std::vector<std::string> asked;
  platform::forms::ScopedModalHandler answers(BoxesAnsweredOnTheScreen(
      [](const platform::forms::ModalRequest& r) -> std::string { return r.choices.front(); }, asked));
  const std::string notice = vouchers::OutdatedSummaryNotice(1);
  bool shown = false;
  OpenSummary([&](Form& form) {
    shown = true;
    const QPointer<QWidget> window = form.Window();
    ASSERT_TRUE(BecomesTrue([&] { return e2e::KeyboardIn(x, window); }));
    e2e::SettlesOnScreen(x, window);
    const int row = RowOfSummary(form, 1);
    ASSERT_GE(row, 2);
    EXPECT_TRUE(form.ListItemText(vouchers::kSummaryList, row).ends_with(vouchers::kOutdatedEntryMark))
        << form.ListItemText(vouchers::kSummaryList, row);
    Click(RowOnScreen(form, vouchers::kSummaryList, row), Hand::Held);
    ASSERT_TRUE(BecomesTrue([&] { return form.Text(vouchers::kSummaryNotice) == notice; }))
        << "notice: " << form.Text(vouchers::kSummaryNotice);
    EXPECT_EQ(form.Text(vouchers::kSummaryBoxes[4]), "1");
    ClickButton(form, "修改");
    ASSERT_TRUE(BecomesTrue([&] { return !asked.empty() && !e2e::OpenMessageBox(); })) << "no message";
    EXPECT_EQ(asked, std::vector<std::string>{notice});
    EXPECT_EQ(form.Text(vouchers::kSummaryNotice), notice) << "the notice stays above the summary";
    Shot("outdated_modify_refused");
  });
  EXPECT_TRUE(shown);
  EXPECT_EQ(StoredMonth(), storedBefore) << "修改 wrote the outdated summary";
  EXPECT_EQ(ledgerRows(), ledgerBefore);
}

// While the window waits modally over the main window, the main window takes no click: its
// 帮助 and 锁定 look it (greyed), and look usable again once the window has closed.
TEST_F(SummaryListsByHand, WhileItIsOpenTheMainWindowsHelpAndLockLookGreyed) {
  ASSERT_NO_FATAL_FAILURE(Start());
  auto looks = [&] { return std::make_pair(main->Tool(1).LastLook(), main->Tool(2).LastLook()); };
  const auto greyed = std::make_pair(uikit::ButtonLook::Greyed, uikit::ButtonLook::Greyed);
  EXPECT_NE(looks(), greyed) << "greyed before any window opened";
  bool shown = false;
  OpenSummary([&](Form& form) {
    shown = true;
    ASSERT_TRUE(BecomesTrue([&] { return e2e::KeyboardIn(x, form.Window()); }));
    EXPECT_TRUE(BecomesTrue([&] { return looks() == greyed; })) << "帮助 and 锁定 look usable";
  });
  EXPECT_TRUE(shown);
  EXPECT_TRUE(BecomesTrue([&] {
    return main->Tool(1).LastLook() != uikit::ButtonLook::Greyed &&
           main->Tool(2).LastLook() != uikit::ButtonLook::Greyed;
  })) << "帮助 and 锁定 stayed greyed";
}

// The page a stored summary shows is read, not picked from: a click on one of its rows marks
// no row (no band is drawn over it) and leaves the summary shown.
TEST_F(SummaryListsByHand, AClickOnThePageMarksNoRow) {
  ASSERT_NO_FATAL_FAILURE(Start());
  bool shown = false;
  OpenSummary([&](Form& form) {
    shown = true;
    QWidget* window = form.Window();
    ASSERT_TRUE(BecomesTrue([&] { return e2e::KeyboardIn(x, window); }));
    e2e::SettlesOnScreen(x, window);
    const int stored = RowOfSummary(form, 1);
    ASSERT_GE(stored, 2) << "the demo books hold no 汇1号";
    Click(RowOnScreen(form, vouchers::kSummaryList, stored), Hand::Held);
    platform::report::ReportViewer* viewer = form.ReportViewer(vouchers::kSummaryViewer);
    ASSERT_TRUE(BecomesTrue([&] { return viewer->RowCount() > 0; })) << "汇1号 shows no rows";
    auto* page = qobject_cast<platform::report::SheetCanvas*>(viewer->MouseSurface());
    ASSERT_NE(page, nullptr);
    const QRect row = page->RecordRect(0);
    ASSERT_FALSE(row.isEmpty());
    // The row as the screen shows it, in the window's coordinates.
    const QRect onWindow(window->mapFromGlobal(page->mapToGlobal(row.topLeft())), row.size());
    const QImage before = e2e::ScreenPixelsOf(window, onWindow);
    Click(page->mapToGlobal(row.center()), Hand::Held);
    x.MovePointer(window->mapToGlobal(QPoint(8, window->height() - 8)).x(),
                  window->mapToGlobal(QPoint(8, window->height() - 8)).y());
    ASSERT_TRUE(e2e::AfterTheProgramAndTheManagerAnswer(x)) << "the window manager answers no request";
    EXPECT_EQ(viewer->SelectedRow(), -1);
    const QImage after = e2e::ScreenPixelsOf(window, onWindow);
    int changed = 0;
    for (int y = 0; y < std::min(before.height(), after.height()); ++y)
      for (int x0 = 0; x0 < std::min(before.width(), after.width()); ++x0)
        if (before.pixel(x0, y) != after.pixel(x0, y)) ++changed;
    EXPECT_LT(changed * 20, onWindow.width() * onWindow.height()) << changed << " pixels of the row changed";
    Shot("page_clicked");
  });
  EXPECT_TRUE(shown);
}

}  // namespace
