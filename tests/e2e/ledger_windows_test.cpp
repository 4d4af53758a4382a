// The ledger windows reached from the main window's menu as the default
// operator on the demo unit: the general ledger and the three-column ledger
// open, run an account (nothing summarised yet: the carried line alone) and
// close; 三栏明细账's 打印 opens the print dialog without a printer.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QPrintDialog>
#include <QPrinterInfo>
#include <QTimer>

#include "app/main_window.h"
#include "core/installation_settings.h"
#include "core/password_hash_cost.h"
#include "core/program_lifetime.h"
#include "core/sign_in_state.h"
#include "e2e_program.h"
#include "form_driver.h"
#include "ledgers/general_ledger_window.h"
#include "ledgers/three_column_ledger_window.h"
#include "platform/forms/form.h"
#include "platform/forms/runtime.h"
#include "platform/fs/file_io.h"
#include "platform/fs/folders.h"
#include "platform/report/report_viewer.h"
#include "program_fixture.h"
#include "support/test_support.h"
#include "uikit/dui_edit.h"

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
      auto* dialog = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget());
      if (dialog == nullptr || !dialog->isVisible()) return;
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

}  // namespace
