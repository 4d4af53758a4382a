// The ledger windows reached from the main window's menu as the default
// operator on the demo unit: the general ledger and the three-column ledger
// open, run an account (nothing summarised yet: the carried line alone) and
// close; 三栏明细账's 打印 opens the print dialog without a printer. By hand on
// a real X server: after a refused run the page never shows another account
// than the list marks.
#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <QComboBox>
#include <QPrintDialog>
#include <QPrinterInfo>
#include <QTimer>
#include <algorithm>
#include <string>
#include <vector>

#include "app/main_window.h"
#include "core/installation_settings.h"
#include "core/kit_form_surface.h"
#include "core/kit_image_buttons.h"
#include "core/kit_period_boxes.h"
#include "core/password_hash_cost.h"
#include "core/program_lifetime.h"
#include "core/sign_in_state.h"
#include "e2e_program.h"
#include "form_driver.h"
#include "ledgers/general_ledger_window.h"
#include "ledgers/ledger_window_frame.h"
#include "ledgers/three_column_ledger_window.h"
#include "platform/forms/form.h"
#include "platform/forms/modal.h"
#include "platform/forms/runtime.h"
#include "platform/fs/file_io.h"
#include "platform/fs/folders.h"
#include "platform/report/report_viewer.h"
#include "platform/win/modal_front.h"
#include "program/x_session.h"
#include "program_fixture.h"
#include "screen_checks.h"
#include "support/test_support.h"
#include "uikit/dui_button.h"
#include "uikit/dui_edit.h"
#include "uikit/dui_image_button.h"
#include "uikit/dui_list.h"

namespace {

using LedgerWindowsFromTheMainWindow = e2e::ProgramTest;

TEST_F(LedgerWindowsFromTheMainWindow, GeneralAndThreeColumnLedgersOpenAndShowAnAccount) {
  driver.drive = [](platform::forms::Form& form) {
    EXPECT_GT(form.ListCount(ledgers::kAccountListBox), 0);
    form.SetListIndex(ledgers::kAccountListBox, 0);
    form.Click(ledgers::kAccountListBox);
    platform::report::ReportViewer* viewer = form.ReportViewer(ledgers::kLedgerViewer);
    EXPECT_TRUE(viewer && viewer->IsRunning());
    platform::forms::GrabWindow(form.Window(), testsupport::OutputFolder("e2e") + "/" + form.Name() + ".png");
  };

  ASSERT_NO_FATAL_FAILURE(Start());
  app::MainWindow& window = *main;
  ASSERT_FALSE(core::SignIn().accountList.empty());

  window.Form()->TriggerMenu("一级科目分类账");
  window.Form()->TriggerMenu("三栏科目分类账");
  EXPECT_EQ(driver.driven, (std::vector<std::string>{"总分类账", "三栏明细账"}));
  EXPECT_TRUE(driver.messages.empty()) << driver.messages.front();
  platform::forms::CloseForm(window.Form());
  platform::forms::ProcessEvents();
}

// 三栏明细账's 打印 on a machine without a printer opens the print dialog, which
// offers a PDF file, and says nothing else; the dialog is cancelled here.
TEST_F(LedgerWindowsFromTheMainWindow, ThreeColumnLedgerPrintOpensThePrintDialogWithoutAPrinter) {
  if (!QPrinterInfo::defaultPrinter().isNull()) GTEST_SKIP() << "this machine would print on paper";
  bool dialogShown = false, pdfOffered = false;
  driver.drive = [&](platform::forms::Form& form) {
    form.SetListIndex(ledgers::kAccountListBox, 0);
    form.Click(ledgers::kAccountListBox);
    QTimer poll;
    poll.setInterval(50);
    QObject::connect(&poll, &QTimer::timeout, [&] {
      auto* dialog = qobject_cast<QPrintDialog*>(platform::win::WaitingWindow());
      if (!e2e::ShownOnScreen(dialog)) return;
      poll.stop();
      dialogShown = true;
      for (const QComboBox* box : dialog->findChildren<QComboBox*>())
        for (int i = 0; i < box->count(); ++i) pdfOffered = pdfOffered || box->itemText(i).contains("PDF");
      platform::forms::GrabWindow(dialog, testsupport::OutputFolder("e2e") + "/three_column_ledger_print_dialog.png");
      dialog->reject();
    });
    poll.start();
    form.Click(ledgers::kPrintButton);
    poll.stop();
  };

  ASSERT_NO_FATAL_FAILURE(Start());
  main->Form()->TriggerMenu("三栏科目分类账");
  EXPECT_EQ(driver.driven, std::vector<std::string>{"三栏明细账"});
  EXPECT_TRUE(dialogShown) << "打印 opens the print dialog";
  EXPECT_TRUE(pdfOffered) << "the dialog offers a PDF file";
  EXPECT_TRUE(driver.messages.empty()) << driver.messages.front();
  platform::forms::CloseForm(main->Form());
  platform::forms::ProcessEvents();
}

class LedgerListAndPageByHand : public e2e::ScreenProgramTest {};

// In either ledger window: an account clicked shows its ledger; a from-month typed "abc"
// and another account clicked is refused on the screen, and the page shows no ledger
// while the list marks the new account; the month mended (Return) and 打开 clicked, the
// page shows the account the list marks.
TEST_F(LedgerListAndPageByHand, AfterARefusalThePageShowsNoOtherAccountThanTheList) {
  const struct {
    const char* window;
    int link;                 // the main window's link that opens it
    const char* accountItem;  // the page's header item that names its account
    const char* prefix;
  } windows[] = {{ledgers::kGeneralLedgerWindowName, 1, "明细名称", "科目名称："},
                 {ledgers::kThreeColumnLedgerWindowName, 2, "账名", ""}};
  ASSERT_NO_FATAL_FAILURE(Start());
  for (const auto& w : windows) {
    SCOPED_TRACE(w.window);
    bool driven = false;
    driver.DriveForm(w.window, [&](platform::forms::Form& form) {
      driven = true;
      QWidget* window = form.Window();
      ASSERT_TRUE(e2e::BecomesTrue([&] { return e2e::KeyboardIn(x, window); }));
      ledgers::LedgerWindowFrame* frame = ledgers::OpenLedgerFrame();
      ASSERT_TRUE(frame && frame->Kit());
      uikit::DuiList* list = frame->Kit()->DrawnList(ledgers::kAccountListBox);
      ASSERT_NE(list, nullptr);
      const auto rowOf = [&](const std::string& account) {
        for (int row = 0; row < form.ListCount(ledgers::kAccountListBox); ++row)
          if (form.ListItemText(ledgers::kAccountListBox, row) == account) return row;
        return -1;
      };
      const auto clickAccount = [&](const std::string& account) {
        const int row = rowOf(account);
        ASSERT_GE(row, 0) << account;
        const QPoint at = window->mapToGlobal(e2e::DrawnRowPlace(*list, row));
        x.Click(at.x(), at.y());
      };
      const auto shown = [&] {
        const std::vector<std::string> texts =
            e2e::LaidTexts(form.ReportViewer(ledgers::kLedgerViewer)->Laid(), w.accountItem);
        return texts.empty() ? std::string() : texts.front();
      };
      const auto marked = [&] {
        const int row = form.ListIndex(ledgers::kAccountListBox);
        return row < 0 ? std::string() : form.ListItemText(ledgers::kAccountListBox, row);
      };
      // The from-month box clicked, its text erased and `text` typed, then `key`.
      const auto typeFromMonth = [&](const std::string& text, unsigned long key) {
        ClickDrawnOnScreen(window, *frame->PeriodBoxes()->Drawn(1));
        QWidget* editor = form.Control(ledgers::kPeriodEditor);
        // The month's editor inside the window: Qt's own state.
        ASSERT_TRUE(e2e::BecomesTrue([&] { return editor->isVisible() && editor->hasFocus(); }));
        x.Key(XK_End);
        for (std::size_t i = form.Text(ledgers::kFromMonthBox).size(); i > 0; --i) x.Key(XK_BackSpace);
        x.Type(text);
        x.Key(key);
        ASSERT_TRUE(e2e::BecomesTrue([&] { return form.Text(ledgers::kFromMonthBox) == text; }))
            << form.Text(ledgers::kFromMonthBox);
      };
      const std::string month = form.Text(ledgers::kToMonthBox);

      clickAccount("银行存款");
      EXPECT_TRUE(e2e::BecomesTrue([&] { return shown() == std::string(w.prefix) + "银行存款"; })) << shown();

      std::vector<std::string> asked;
      {
        const platform::forms::ScopedModalHandler answers(
            BoxesAnsweredOnTheScreen([](const std::string&) { return "确认"; }, asked));
        ASSERT_NO_FATAL_FAILURE(typeFromMonth("abc", XK_Tab));
        clickAccount("库存现金");
        ASSERT_TRUE(e2e::BecomesTrue([&] { return !asked.empty(); })) << "the month abc was not refused";
      }
      EXPECT_EQ(asked, std::vector<std::string>{"会计月份填写错误"});
      EXPECT_EQ(marked(), "库存现金");
      EXPECT_EQ(shown(), "") << "the page shows another account than the list marks";
      platform::forms::Delay(300);  // painted
      SaveScreen(std::string("ledger_refused_") + w.window);

      ASSERT_NO_FATAL_FAILURE(typeFromMonth(month, XK_Return));
      const std::vector<std::string> buttons =
          w.link == 1 ? ledgers::LedgerFrameStyle{}.buttons : ledgers::DetailLedgerFrameStyle().buttons;
      const int open =
          static_cast<int>(std::find(buttons.begin(), buttons.end(), ledgers::kOpenButton) - buttons.begin()) + 1;
      ASSERT_NE(frame->ImageButtons().Button(open), nullptr);
      ClickDrawnOnScreen(window, *frame->ImageButtons().Button(open));
      EXPECT_TRUE(e2e::BecomesTrue([&] { return shown() == std::string(w.prefix) + "库存现金"; })) << shown();
      EXPECT_EQ(marked(), "库存现金");
      platform::forms::Delay(300);
      SaveScreen(std::string("ledger_mended_") + w.window);
      x.Key(XK_Escape);
    });
    ClickDrawnOnScreen(MainWidget(), main->Link(w.link));
    EXPECT_TRUE(e2e::BecomesTrue([&] { return driven; })) << w.window << " did not open";
    driver.DriveForm(w.window, nullptr);
  }
}

}  // namespace
