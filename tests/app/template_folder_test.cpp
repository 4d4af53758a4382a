/*
 * Builds the template folder and checks what lands in it: tables that need the table password, a
 * demo unit whose chart matches the shipped source, and nothing left over from an earlier build.
 * These tests call the fixture's MakeTemplate on a scoped folder of their own and then read the
 * results back through the platform and accounts functions. The last test is separate and checks
 * the order in which a shipped file is looked up.
 */
#include "app/template_folder.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <cstdio>

#include "accounts/account_chart.h"
#include "accounts/default_chart.h"
#include "app_fixture.h"
#include "datamgmt/data_folder_tables.h"
#include "platform/fs/file_io.h"
#include "platform/fs/program_folder.h"
#include "platform/table/table.h"
#include "platform/text/gbk.h"
#include "platform/text/text_ops.h"

namespace {

TEST(TemplateFolder, EveryTableOpensOnlyWithTheTablePassword) {
  testsupport::ScopedProgramFolder folder;
  const auto settings = fixture::CheapSettings();
  fixture::MakeTemplate(folder, settings);
  for (const auto& def : datamgmt::TemplateTables()) {
    const std::string path = folder / ("ys/" + def.file);
    // A handle of 0 means the table did not open, here because of the wrong password.
    EXPECT_EQ(platform::TableOpen(path, "wrong"), 0) << def.file;
    platform::TableHandle h = platform::TableOpen(path, settings.tablePassword);
    // Fatal, so that a table that failed to open is not used below; the other checks let the loop
    // go on to the next table.
    ASSERT_NE(h, 0) << def.file << ": " << platform::TableLastError();
    EXPECT_EQ(platform::TableFields(h).size(), def.fields.size()) << def.file;
    platform::TableClose(h);
  }
}

TEST(TemplateFolder, DemoUnitHoldsTheShippedChart) {
  testsupport::ScopedProgramFolder folder;
  const auto settings = fixture::CheapSettings();
  fixture::MakeTemplate(folder, settings);

  // "cspz.ini" beside the program is the GBK form of the source.
  std::string source, written, gbk;
  ASSERT_TRUE(platform::ReadFileBytes(fixture::ChartSource(), source));
  ASSERT_TRUE(platform::ReadFileBytes(folder / "cspz.ini", written));
  // The source is UTF-8, so it is converted here and compared byte for byte with the written file.
  ASSERT_TRUE(platform::Utf8ToGbk(source, gbk));
  EXPECT_EQ(written, gbk);

  // The expected counts come from the written cspz.ini itself, so the test follows the chart when
  // accounts are added to it.
  auto chart = accounts::ReadDefaultChart(folder / "cspz.ini");
  accounts::AccountList list;
  const core::UnitBooks demoUnit(folder / "ys/hsk/1001", "演示单位", "1001",
                                 core::CopyTablePassword(core::BuildPasswordStore(settings)));
  ASSERT_TRUE(accounts::LoadAccountChart(demoUnit, list));
  ASSERT_EQ(list.size(), chart.accounts.size());
  // The extra parentheses keep the commas inside the braces from splitting the macro's arguments.
  EXPECT_EQ(list.front(), (accounts::AccountRow{"库存现金", "真", "kcxj", "1"}));

  platform::TableHandle details = platform::TableOpen(folder / "ys/hsk/1001/slkm.edb", settings.tablePassword);
  EXPECT_EQ(platform::TableRecordCount(details), chart.details.size());
  platform::TableClose(details);
}

TEST(TemplateFolder, ARebuildStartsFromAnEmptyFolder) {
  testsupport::ScopedProgramFolder folder;
  const auto settings = fixture::CheapSettings();
  fixture::MakeTemplate(folder, settings);
  // Planted between two builds: the second one has to remove it, which shows that ys is emptied
  // and not just written over.
  ASSERT_TRUE(platform::WriteFileBytes(folder / "ys/stale.edb", "x"));
  fixture::MakeTemplate(folder, settings);
  EXPECT_FALSE(platform::FileExists(folder / "ys/stale.edb"));

  std::string error;
  // A chart source that does not exist makes the build return false and explain itself in error.
  EXPECT_FALSE(app::MakeTemplateFolder(folder.path(), folder / "missing.ini", settings.tablePassword, &error));
  EXPECT_FALSE(error.empty());
}

}  // namespace

// Files shipped with the program are found in the program folder first, then
// beside the executable (a data folder named by TAVRIN_HOME carries no skins).
TEST(TemplateFolder, InstalledPathPrefersTheProgramFolderThenTheExecutableFolder) {
  testsupport::ScopedProgramFolder folder;
  const std::string exeFolder = QCoreApplication::applicationDirPath().toStdString();
  // The process id keeps test runs at the same time from sharing a file, as the executable's
  // folder is common to them.
  const std::string name = "installed-path-" + std::to_string(QCoreApplication::applicationPid()) + ".jpg";
  ASSERT_TRUE(platform::WriteFileBytes(exeFolder + "/" + name, "shipped"));

  // The program folder has no such file yet, so the copy beside the executable is found; once the
  // folder has its own copy, that one wins.
  EXPECT_EQ(platform::InstalledPath(folder.path(), name), exeFolder + "/" + name);
  ASSERT_TRUE(platform::WriteFileBytes(folder / name, "own"));
  EXPECT_EQ(platform::InstalledPath(folder.path(), name), folder / name);
  // A file found nowhere still gives the path in the program folder, not an empty text, so a
  // caller must handle a path to a missing file.
  EXPECT_EQ(platform::InstalledPath(folder.path(), "skin/bk/9.jpg"), folder / "skin/bk/9.jpg") << "missing everywhere";

  // This copy lies outside the scoped folder, so the test removes it itself.
  std::remove((exeFolder + "/" + name).c_str());
}
