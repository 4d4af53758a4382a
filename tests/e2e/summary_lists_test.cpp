// 科目汇总表's two lists answer the hand on a real X server: a click on a month in the
// month picker (a held press and a quick tap alike) takes that month and closes the picker;
// a click and a double click on a stored summary show it; Esc with the picker open closes
// the picker and leaves the window open. Screenshots into build/test-output/e2e.
#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <QListWidget>
#include <QPoint>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <string>
#include <vector>

#include "app/main_window.h"
#include "core/kit_period_boxes.h"
#include "core/sign_in_state.h"
#include "e2e_program.h"
#include "form_driver.h"
#include "platform/forms/form.h"
#include "platform/forms/runtime.h"
#include "platform/report/report_viewer.h"
#include "program/x_session.h"
#include "screen_checks.h"
#include "uikit/dui_control.h"
#include "vouchers/summary_tables.h"
#include "vouchers/summary_window.h"
#include "vouchers/voucher_summary.h"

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
};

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
    platform::forms::Delay(200);
    ASSERT_TRUE(window && window->isVisible()) << "Esc with the picker open closed the window";
    EXPECT_EQ(form.Text(vouchers::kSummaryBoxes[1]), "1");
    // With the picker closed, Esc leaves the window as before.
    x.Key(XK_Escape);
    EXPECT_TRUE(BecomesTrue([&] { return !window || !window->isVisible(); })) << "the second Esc closes the window";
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

}  // namespace
