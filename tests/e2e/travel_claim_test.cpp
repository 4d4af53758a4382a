// A travel claim from the main window's link 差旅专管 to paper: typed, saved,
// the window closed, the claim found again in 差旅费查询 and printed to PDF.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPointer>
#include <QStandardPaths>
#include <cstdlib>

#include "app/main_window.h"
#include "core/sign_in_state.h"
#include "documents/travel_query_window.h"
#include "documents/travel_window.h"
#include "e2e_program.h"
#include "form_driver.h"
#include "platform/forms/form.h"
#include "platform/forms/runtime.h"
#include "platform/fs/file_io.h"
#include "platform/grid/grid_control.h"
#include "platform/grid/grid_operations.h"
#include "platform/report/report_preview.h"
#include "program_fixture.h"
#include "screen_checks.h"
#include "support/key_typing.h"
#include "support/test_support.h"
#include "support/window_closing.h"
#include "uikit/dui_button.h"

namespace {

using platform::forms::Form;

// Serves the first opening and the reopening after the close, so both go through the same click on
// link 9. A null result is left to the caller, which asserts on it before touching the form.
Form* OpenFromLink(app::MainWindow& window) {
  return e2e::OpenByHand(*window.Form(), window.Link(9), documents::kTravelWindowName);
}

using TravelClaimFromTheMainWindow = e2e::ProgramTest;

TEST_F(TravelClaimFromTheMainWindow, AClaimIsTypedSavedFoundAgainAndPrinted) {
  // A reference, not a copy: messages the driver records later show up here. The test never clears
  // the list, so the last check also proves that nothing after the save added a message.
  const std::vector<std::string>& messages = driver.messages;
  ASSERT_NO_FATAL_FAILURE(Start());
  const std::string table = core::SignIn().books.Folder() + "/clbx.edb";
  // Missing before the window opens and present after it, so opening the window is what creates
  // the table, before anything is saved.
  ASSERT_FALSE(platform::FileExists(table));

  Form* form = OpenFromLink(*main);
  ASSERT_NE(form, nullptr);
  EXPECT_TRUE(platform::FileExists(table));
  platform::grid::GridControl* grid = form->Grid(documents::kClaimGrid);
  ASSERT_TRUE(documents::ClickTravelButton("插入行"));
  // Column 6 is left untyped. The total expected in column 13 is 75.5 + 260 + 3 × 40 = 455.5:
  // columns 7 and 8 enter as a product, the two fares as they stand.
  for (const auto& [column, text] : std::vector<std::pair<int, const char*>>{
           {0, "5"}, {1, "6"}, {2, "广州"}, {3, "深圳"}, {4, "75.5"}, {5, "260"}, {7, "3"}, {8, "40"}})
    testsupport::TypeIntoGridCell(grid, 2, column, text);
  EXPECT_EQ(platform::GridGetCell(*grid, 2, 13), "455.5");
  form->SetText(documents::kClaimNumberBox, "12");
  form->SetDateValue(documents::kClaimDateBox, platform::MakeDateTime(2026, 5, 20));
  // The days box is never typed. From 6 May to 9 May it must hold 9 - 6 = 3, which is checked once
  // the claim has been loaded again.
  form->SetDateValue(documents::kDepartureBox, platform::MakeDateTime(2026, 5, 6));
  form->SetDateValue(documents::kReturnBox, platform::MakeDateTime(2026, 5, 9));
  form->SetText(documents::kNameBox, "李四");
  form->SetText(documents::kDepartmentBox, "销售部");
  form->SetText(documents::kPurposeBox, "客户回访");
  form->SetText(documents::kAdvanceBox, "300");
  documents::ClickTravelButton("保存");
  EXPECT_EQ(messages, std::vector<std::string>{"保存成功"});
  ASSERT_TRUE(testsupport::ClickCloseButton(form->Window()));
  // The form must really be gone, otherwise the second opening could show the values still
  // standing in the old window instead of the saved ones.
  ASSERT_EQ(platform::forms::FindForm(documents::kTravelWindowName), nullptr);

  // Opened again: the remembered name is offered, the claim comes back through the query.
  form = OpenFromLink(*main);
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(form->ListItemText(documents::kNameBox, 0), "李四");
  documents::ClickTravelButton("查询");
  Form* query = platform::forms::FindForm(documents::kTravelQueryName);
  ASSERT_NE(query, nullptr);
  query->SetDateValue(documents::kQueryDateBox, platform::MakeDateTime(2026, 5, 1));
  query->Click(documents::kQueryButton);
  // Exactly one entry: the claim dated 20 May is found from a query date of 1 May, and the save
  // stored it once.
  ASSERT_EQ(query->ListCount(documents::kQueryList), 1);
  // Choosing the entry fills the travel form behind the query, so the checks that follow read form
  // and not query.
  query->SetListIndex(documents::kQueryList, 0);
  EXPECT_EQ(form->Text(documents::kPurposeBox), "客户回访");
  EXPECT_EQ(form->Text(documents::kDaysBox), "3");
  EXPECT_EQ(platform::GridGetCell(*form->Grid(documents::kClaimGrid), 2, 2), "广州");
  testsupport::PressEscape(query->Window());

  const std::string out = testsupport::OutputFolder("e2e");
  documents::ClickTravelButton("打印");
  // The preview belongs to the program. QPointer turns null if the window is destroyed, so the
  // wait cannot end on a dangling pointer.
  QPointer<platform::report::ReportPreviewWindow> preview;
  ASSERT_TRUE(e2e::BecomesTrue([&] {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* p = qobject_cast<platform::report::ReportPreviewWindow*>(w); p && e2e::ShownOnScreen(p)) preview = p;
    return preview != nullptr;
  })) << "打印 showed no preview";
  platform::forms::GrabWindow(form->Window(), out + "/travel_window.png");
  EXPECT_EQ(preview->Laid().forms.front().dataRows, 1);
  preview->close();
  const std::string pdf = out + "/travel_claim.pdf";
  ASSERT_TRUE(platform::ReportExportPdf(*documents::TravelWindowReport(), pdf));
  // Only a machine with pdftoppm draws the first page as a picture; elsewhere the export's own
  // result is the whole check.
  if (!QStandardPaths::findExecutable("pdftoppm").isEmpty()) {
    const std::string command = "pdftoppm -png -r 70 -f 1 -l 1 '" + pdf + "' '" + out + "/travel_claim'";
    EXPECT_EQ(std::system(command.c_str()), 0);
  }
  ASSERT_TRUE(testsupport::ClickCloseButton(form->Window()));
  EXPECT_EQ(messages, std::vector<std::string>{"保存成功"});
}

}  // namespace
