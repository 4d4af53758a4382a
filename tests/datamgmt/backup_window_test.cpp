#include "datamgmt/backup_window.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "datamgmt/backup.h"
#include "datamgmt_archive_fixture.h"
#include "platform/forms/form.h"
#include "platform/forms/modal.h"
#include "platform/forms/runtime.h"
#include "platform/fs/file_io.h"
#include "platform/fs/folders.h"
#include "platform/fs/fs_error.h"
#include "platform/grid/grid_control.h"
#include "platform/table/table.h"
#include "platform/zip/zip_archive.h"
#include "support/failing_writes.h"
#include "support/key_typing.h"
#include "support/kit_start.h"
#include "support/read_only_folder.h"
#include "support/test_support.h"
#include "support/user_reason.h"

namespace {

using platform::forms::ModalAnswer;
using platform::forms::ModalKind;
using platform::forms::ModalRequest;
using testsupport::ScopedProgramFolder;

class BackupWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testsupport::StartKitsOnce();
    datamgmt_test::FillProgramFolder(home.path());
    datamgmt_test::CopySkins(home.path());
    setup.place = datamgmt_test::PlaceOf(home.path());
    setup.now = [] { return platform::MakeDateTime(2026, 12, 13, 10, 15, 0); };
    setup.dataReplaced = [this] { ++replaced; };
    form = datamgmt::OpenBackupWindow(setup);
    ASSERT_NE(form, nullptr);
  }
  void TearDown() override {
    if (platform::forms::FindForm(datamgmt::kBackupWindowName)) platform::forms::CloseForm(form);
  }

  // Clicks a button; the message boxes shown meanwhile are kept and answered with `answer`.
  void Click(const char* button, int answer = 0) {
    platform::forms::ScopedModalHandler handler([&](const ModalRequest& request) {
      if (request.kind == ModalKind::KitMessageBox) messages.push_back(request.text);
      ModalAnswer reply;
      reply.button = answer;
      return reply;
    });
    form->Click(button);
  }

  platform::grid::GridModel& Grid() { return form->Grid(datamgmt::kBackupGrid)->model(); }

  // A click on the choice cell of `row` after ticking it, as the grid reports it.
  void Tick(int row) {
    Grid().setText(row, 2, "1");
    platform::forms::Event event;
    event.kind = platform::forms::EventKind::GridEvent;
    event.control = datamgmt::kBackupGrid;
    event.index = platform::grid::kEventCellClicked;
    event.row = row;
    event.column = 2;
    form->Fire(event);
  }

  ScopedProgramFolder home;
  ScopedProgramFolder target;
  datamgmt::DataWindowSetup setup;
  platform::forms::Form* form = nullptr;
  std::vector<std::string> messages;
  int replaced = 0;
};

TEST_F(BackupWindowTest, ShowsTheRowsTimesAndSwitches) {
  EXPECT_EQ(Grid().rowCount(), 4);
  const char* const cells[][3] = {{"备份名称", "备份时间", "从中恢复"},
                                  {"上次手动备份", "", ""},
                                  {"今天首次登陆自动备份", "", ""},
                                  {"上次退出自动备份", "", ""}};
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 2; ++c) EXPECT_EQ(Grid().text(r, c), cells[r][c]) << r << "," << c;
  EXPECT_EQ(Grid().columnFormat(2).type, platform::grid::kCheck);
  EXPECT_EQ(Grid().columnWidth(0), static_cast<int>(form->Geometry(datamgmt::kBackupGrid).width() * 0.30));
  // The fixture switched the start-of-day backup on ("0"); the shutdown one reads its default.
  EXPECT_EQ(form->ListIndex(datamgmt::kStartSwitch), 0);
  EXPECT_EQ(form->ListIndex(datamgmt::kShutdownSwitch), 1);
  form->SetListIndex(datamgmt::kShutdownSwitch, 0);
  EXPECT_EQ(datamgmt::ReadDataSetting(setup.place, "是否关机备份", "1"), "0");
  form->SetListIndex(datamgmt::kStartSwitch, 1);
  EXPECT_EQ(datamgmt::ReadDataSetting(setup.place, "是否开机备份", "1"), "1");
  platform::forms::GrabWindow(form->Window(), testsupport::OutputFolder("datamgmt") + "/backup_window.png");
}

// A switch the settings file cannot take (its disk refuses the write) says
// why, and shows again what stays stored: the next start acts on that.
TEST_F(BackupWindowTest, ASwitchThatCannotBeSavedSaysWhyAndShowsWhatIsStored) {
  setenv("TAVRIN_HOME", home.path().c_str(), 1);  // the data folder, as the program runs
  platform::forms::ScopedModalHandler handler([&](const ModalRequest& request) {
    messages.push_back(request.text);
    return ModalAnswer{};
  });
  testsupport::WithFileWritesFailing([&] { form->SetListIndex(datamgmt::kShutdownSwitch, 0); }, 16);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].rfind("设置无法保存：“cdk.ini”", 0), 0u) << messages[0];
  EXPECT_EQ(testsupport::ForeignPartOfReason(messages[0], home.path()), "") << messages[0];
  EXPECT_EQ(form->ListIndex(datamgmt::kShutdownSwitch), 1);
  EXPECT_EQ(datamgmt::ReadDataSetting(setup.place, "是否关机备份", "1", "1"), "1");
  // Once the disk takes it, the change is kept without a word.
  messages.clear();
  form->SetListIndex(datamgmt::kShutdownSwitch, 0);
  EXPECT_TRUE(messages.empty());
  EXPECT_EQ(datamgmt::ReadDataSetting(setup.place, "是否关机备份", "1"), "0");
}

TEST_F(BackupWindowTest, ManualBackupThenRestore) {
  Click(datamgmt::kBackupButton);
  EXPECT_EQ(messages, std::vector<std::string>{"没有备份路径，请选择路径"});
  EXPECT_FALSE(form->Visible(datamgmt::kBackupProgress));

  messages.clear();
  form->SetText(datamgmt::kBackupFolderEdit, target.path());
  const auto before = datamgmt_test::DataFiles(home.path());
  Click(datamgmt::kBackupButton);
  EXPECT_EQ(messages, std::vector<std::string>{"备份完成"});
  EXPECT_TRUE(platform::FileExists(target / "main.fg"));
  EXPECT_EQ(Grid().text(1, 1), "2026-12-13 10:15:00");
  EXPECT_EQ(form->Text(datamgmt::kBackupRunningLabel), "备份完成");
  EXPECT_EQ(form->Value(datamgmt::kBackupProgress), 100);
  EXPECT_TRUE(form->Enabled(datamgmt::kBackupButton));
  platform::forms::GrabWindow(form->Window(), testsupport::OutputFolder("datamgmt") + "/backup_done.png");

  // Restoring needs a choice; ticking one row clears the others.
  messages.clear();
  Click(datamgmt::kRestoreButton);
  EXPECT_EQ(messages, std::vector<std::string>{"恢复不能进行,请在表中选择一个恢复选项"});
  Tick(2);
  Tick(1);
  EXPECT_EQ(Grid().text(2, 2), "0");
  EXPECT_EQ(Grid().text(1, 2), "1");

  datamgmt_test::PutFile(home / "hsk/1001/pz.edb", "changed after the backup");
  datamgmt_test::PutFile(home / "hsk/1003/pz.edb", "a unit made after the backup");
  messages.clear();
  Click(datamgmt::kRestoreButton, 1);  // 取消 at the question: nothing happens
  EXPECT_EQ(messages, std::vector<std::string>{"数据将要还原到2026-12-13 10:15:00，恢复后将不可还原，确定吗"});
  EXPECT_NE(datamgmt_test::DataFiles(home.path()), before);
  messages.clear();
  Click(datamgmt::kRestoreButton);
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_EQ(messages[1], "恢复成功");
  EXPECT_EQ(datamgmt_test::DataFiles(home.path()), before);
  EXPECT_EQ(datamgmt::ReadDataSetting(setup.place, "备份目录", "备份时间"), "2026-12-13 10:15:00");
  EXPECT_TRUE(platform::FileExists(target / "main.fg"));
  EXPECT_EQ(replaced, 1);
  // Its times and folder were read from the settings just replaced: it closes for the new sign-in.
  EXPECT_FALSE(platform::forms::FindForm(datamgmt::kBackupWindowName));
}

// A target the user may not write into: the backup says so in Chinese, names
// the folder as the user typed it (never the data folder's path), and neither
// an archive nor a backup time is recorded.
TEST_F(BackupWindowTest, ABackupIntoAReadOnlyFolderSaysSoAndRecordsNothing) {
  setenv("TAVRIN_HOME", home.path().c_str(), 1);  // the data folder, as the program runs
  platform::TableCloseAll();
  // Whoever runs the backup may read the data; only the target refuses.
  std::filesystem::permissions(home.path(), std::filesystem::perms::others_read | std::filesystem::perms::others_exec,
                               std::filesystem::perm_options::add);
  const std::string typed = target.path() + "/";
  form->SetText(datamgmt::kBackupFolderEdit, typed);
  const std::string said = testsupport::InReadOnlyFolderHere(target.path(), [&] {
    Click(datamgmt::kBackupButton);
    return messages.empty() ? std::string() : messages.back();
  });
  EXPECT_EQ(said.rfind("备份失败：“" + target.path() + "”", 0), 0u) << said;
  EXPECT_NE(said.find("没有权限"), std::string::npos) << said;
  EXPECT_EQ(testsupport::ForeignPartOfReason(said, home.path()), "") << said;
  EXPECT_TRUE(form->Enabled(datamgmt::kBackupButton));
  platform::forms::GrabWindow(form->Window(),
                              testsupport::OutputFolder("datamgmt") + "/backup_into_read_only_folder.png");
  EXPECT_FALSE(platform::FileExists(target / "main.fg"));
  EXPECT_EQ(datamgmt::ReadDataSetting(setup.place, "备份目录", "备份时间"), "");
}

// The test folder has no manual: F1 says so instead of opening it.
TEST_F(BackupWindowTest, F1OpensTheManualOrSaysItIsMissing) {
  platform::forms::ScopedModalHandler handler([&](const ModalRequest& request) {
    messages.push_back(request.text);
    return ModalAnswer{};
  });
  testsupport::SendKey(form->Window(), Qt::Key_F1);
  EXPECT_EQ(messages, std::vector<std::string>{"说明书不存在，需要下载"});
}

TEST_F(BackupWindowTest, MissingBackupsAreSaid) {
  struct Case {
    int row;
    std::string shown;
  } cases[] = {{1, ""}, {2, ""}, {3, ""}};
  for (const Case& c : cases) {
    for (int r = 1; r <= 3; ++r) Grid().setText(r, 2, "0");
    Tick(c.row);
    messages.clear();
    Click(datamgmt::kRestoreButton);
    EXPECT_EQ(messages, std::vector<std::string>{"备份数据不存在"}) << c.row;
  }
  // A time shown but the archive gone: the restore fails and says so.
  Grid().setText(3, 1, "2026-12-12 18:00:00");
  messages.clear();
  Click(datamgmt::kRestoreButton);
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_EQ(messages[1].rfind("恢复失败", 0), 0u) << messages[1];
  EXPECT_EQ(replaced, 0);

  // An archive whose entry no longer matches its checksum fails in the restore
  // itself, which names the failure: it is said once.
  std::string noise;
  for (unsigned n = 1; noise.size() < 4096; n = n * 1103515245u + 12345u) noise += static_cast<char>(n >> 16);
  datamgmt_test::PutFile(target / "packed/khk/qy.enx", noise);
  const std::string archive = datamgmt::AutoBackupArchive(setup.place, 2);
  ASSERT_TRUE(platform::CreateFolder(datamgmt::AutoBackupFolder(setup.place)));
  ASSERT_TRUE(platform::ZipPack(archive, target / "packed")) << platform::FsLastError();
  std::string bytes;
  ASSERT_TRUE(platform::ReadFileBytes(archive, bytes));
  const std::size_t at = bytes.find(noise.substr(2048, 64));
  ASSERT_NE(at, std::string::npos) << "the noise is not stored as it is";
  bytes[at] = static_cast<char>(bytes[at] ^ 0x01);
  ASSERT_TRUE(platform::WriteFileBytes(archive, bytes));
  messages.clear();
  Click(datamgmt::kRestoreButton);
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_EQ(messages[1].rfind("恢复失败：", 0), 0u) << messages[1];
  EXPECT_EQ(messages[1].find("恢复失败", 1), std::string::npos) << messages[1];
  EXPECT_EQ(replaced, 0);
}

}  // namespace
