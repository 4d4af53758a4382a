/*
 * Drives the transfer window as a user would: it picks a page, fills in a folder and presses a
 * button. The fixture opens the window over a filled temporary program folder and collects the
 * message texts and the count of data replacements, which the tests then compare with the files on
 * disk. One test covers what the two pages enable and show, the other a full export and import
 * with the refusals on the way.
 */
#include "datamgmt/transfer_window.h"

#include <gtest/gtest.h>

#include "datamgmt_archive_fixture.h"
#include "platform/forms/form.h"
#include "platform/forms/modal.h"
#include "platform/forms/runtime.h"
#include "platform/fs/file_io.h"
#include "support/kit_start.h"
#include "support/test_support.h"
#include "uikit/dui_label.h"
#include "uikit/dui_tab.h"

namespace {

using platform::forms::ModalAnswer;
using platform::forms::ModalKind;
using platform::forms::ModalRequest;
using testsupport::ScopedProgramFolder;

// `messages` gathers texts across clicks until a test clears it, so one comparison can cover
// several clicks and their order.
class TransferWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testsupport::StartKitsOnce();
    datamgmt_test::FillProgramFolder(home.path());
    datamgmt_test::CopySkins(home.path());
    setup.place = datamgmt_test::PlaceOf(home.path());
    // The callback is part of the setup and so has to be in place before the window opens.
    setup.dataReplaced = [this] { ++replaced; };
    form = datamgmt::OpenTransferWindow(setup);
    ASSERT_NE(form, nullptr);
  }
  // A successful import closes the window itself, which leaves `form` pointing at a form that is
  // gone. The lookup by name therefore comes first, and `form` is used only if the window is still
  // open.
  void TearDown() override {
    if (platform::forms::FindForm(datamgmt::kTransferWindowName)) platform::forms::CloseForm(form);
  }
  // The handler is installed only for the duration of the click and answers with a default
  // ModalAnswer, so no dialog waits for a user. With that answer the overwrite question lets the
  // import go ahead.
  void Click(const char* button) {
    platform::forms::ScopedModalHandler handler([&](const ModalRequest& request) {
      if (request.kind == ModalKind::KitMessageBox) messages.push_back(request.text);
      return ModalAnswer{};
    });
    form->Click(button);
  }

  ScopedProgramFolder home;
  ScopedProgramFolder folder;
  datamgmt::DataWindowSetup setup;
  platform::forms::Form* form = nullptr;
  std::vector<std::string> messages;
  int replaced = 0;
};

TEST_F(TransferWindowTest, PagesToggleCommandsAndLabels) {
  const datamgmt::TransferSurface surface = datamgmt::OpenTransferSurface();
  ASSERT_NE(surface.tab, nullptr);
  EXPECT_EQ(surface.tab->ItemCount(), 2);
  EXPECT_EQ(surface.tab->ItemText(1), "数据导入");
  EXPECT_EQ(surface.tab->Selected(), datamgmt::kExportPage);  // opens on 数据导出
  EXPECT_EQ(surface.title->Text(), "数据转移");
  struct State {
    int page;
    bool importOn;
  } states[] = {{datamgmt::kExportPage, false}, {datamgmt::kImportPage, true}, {datamgmt::kExportPage, false}};
  // Returning to the export page at the end checks that the switch also works backwards, not just
  // away from the opening state.
  for (const State& s : states) {
    surface.tab->SelectByProgram(s.page);
    EXPECT_EQ(form->Enabled(datamgmt::kImportButton), s.importOn) << s.page;
    EXPECT_EQ(form->Enabled(datamgmt::kExportButton), !s.importOn) << s.page;
    EXPECT_EQ(form->Visible(datamgmt::kImportFolderEdit), s.importOn) << s.page;
    EXPECT_EQ(form->Visible(datamgmt::kExportFolderEdit), !s.importOn) << s.page;
    EXPECT_EQ(surface.importLabel->Enabled() != 0, s.importOn) << s.page;  // the kit's shown state
    EXPECT_EQ(surface.exportLabel->Enabled() != 0, !s.importOn) << s.page;
    if (s.page == datamgmt::kImportPage)
      platform::forms::GrabWindow(form->Window(), testsupport::OutputFolder("datamgmt") + "/transfer_import.png");
  }
  // The loop ended on the export page, so this picture shows that page.
  platform::forms::GrabWindow(form->Window(), testsupport::OutputFolder("datamgmt") + "/transfer_export.png");
}

TEST_F(TransferWindowTest, ExportAndImportWithTheirMessages) {
  Click(datamgmt::kExportButton);
  EXPECT_EQ(messages, std::vector<std::string>{"尚未选择目录文件路径"});
  messages.clear();
  form->SetText(datamgmt::kExportFolderEdit, folder.path());
  Click(datamgmt::kExportButton);
  EXPECT_EQ(messages, std::vector<std::string>{"数据导出到" + folder.path() + "成功"});
  EXPECT_TRUE(platform::FileExists(folder / "out.fg"));

  const auto exported = datamgmt_test::DataFiles(home.path());
  // Unit 1009 is missing from the archive; the import has to remove it for the data files to equal
  // `exported` again.
  datamgmt_test::PutFile(home / "hsk/1009/pz.edb", "made after the export");
  datamgmt::OpenTransferSurface().tab->SelectByProgram(datamgmt::kImportPage);
  messages.clear();
  // The folder edit is still empty here, which gives the first of the two refusals compared below.
  Click(datamgmt::kImportButton);
  form->SetText(datamgmt::kImportFolderEdit, home / "hsk");  // a folder without "out.fg"
  Click(datamgmt::kImportButton);
  EXPECT_EQ(messages, (std::vector<std::string>{"尚未选择文件路径", "所选择的目录不正确，请更换"}));
  messages.clear();
  form->SetText(datamgmt::kImportFolderEdit, folder.path());
  Click(datamgmt::kImportButton);
  EXPECT_EQ(messages, (std::vector<std::string>{"导入数据后，现有数据将全部被覆盖，确定吗？", "导入成功"}));
  EXPECT_EQ(datamgmt_test::DataFiles(home.path()), exported);
  EXPECT_TRUE(platform::FileExists(folder / "out.fg"));
  // Three import clicks, one replacement: the two refused ones did not reach the callback.
  EXPECT_EQ(replaced, 1);
  EXPECT_FALSE(platform::forms::FindForm(datamgmt::kTransferWindowName)) << "the program signs in anew without it";
}

}  // namespace
