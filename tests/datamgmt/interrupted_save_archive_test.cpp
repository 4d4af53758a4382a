// A save over three tables killed at the steps of its writes, then the data folder
// backed up by the backup's own code, the program going on with its tables,
// and the archive unpacked at another place: the tables there agree with each
// other and with the program's, and the archive holds no journal.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>

#include "datamgmt/backup.h"
#include "datamgmt_archive_fixture.h"
#include "platform/fs/file_io.h"
#include "platform/fs/journals.h"
#include "platform/table/table.h"
#include "platform/zip/zip_archive.h"
#include "support/test_support.h"
#include "support/write_steps.h"

namespace {

using namespace platform;

constexpr int kBaseRecords = 3000;
// The installation's: a backup is taken back as its restore takes it, so its tables open with it.
const char* const kArchivePassword = datamgmt_test::kArchiveTablePassword;
// Two module folders: the save's journals lie in both. Tables whose fields the
// program leaves to whoever writes them, so that the test's own fields pass
// the check a backup makes.
const char* const kTables[] = {"hsk/1001/wl.edb", "hsk/1001/fpfamb.edb", "tck/zetc.edb"};
const platform::DateTime kInterruptedNow = platform::MakeDateTime(2026, 12, 13, 9, 30, 5);

std::string MemoOf(int generation) { return "第" + std::to_string(generation) + "代"; }

// Child: generation after generation, every record of the three tables changed
// in one save, telling `roundDone` after each.
[[noreturn]] void SaveForever(const std::string& folder, const std::function<void()>& roundDone) {
  for (;;) {
    if (!TableBeginTransaction()) _exit(2);
    int g = 0;
    for (const char* name : kTables) {
      TableHandle h = TableOpen(folder + "/" + name, kArchivePassword);
      if (!h) _exit(3);
      if (g == 0) g = static_cast<int>(TableReadNumber(h, "号")) + 1;
      TableSetFieldsWhere(h, {}, {{"号", Value(g)}, {"摘要", Value(MemoOf(g))}});
      TableClose(h);
    }
    if (!TableCommit()) _exit(4);
    roundDone();
  }
}

// The generation of a table, after reading every record of it.
int GenerationOf(const std::string& path) {
  TableHandle h = TableOpen(path, kArchivePassword);
  EXPECT_NE(h, 0) << TableLastError();
  if (!h) return -1;
  const int g = static_cast<int>(TableReadNumber(h, "号"));
  std::size_t read = 0, other = 0;
  EXPECT_TRUE(TableForEachRecord(h, [&](const Record& r) {
    ++read;
    if (r.Num("号") != g || r.Text("摘要") != MemoOf(g)) ++other;
  })) << platform::TableLastError();
  EXPECT_EQ(read, static_cast<std::size_t>(kBaseRecords)) << path << ": " << TableLastError();
  EXPECT_EQ(other, 0u) << "records of another generation in " << path;
  TableClose(h);
  return g;
}

}  // namespace

TEST(InterruptedSaveArchive, AnArchiveUnpackedElsewhereHoldsOneGenerationOfEveryTable) {
  testsupport::ScopedProgramFolder program;
  // A whole data folder (a backup of anything less is refused), the three tables replaced.
  datamgmt_test::FillProgramFolder(program.path());
  const std::vector<FieldDef> fields = {{"号", FieldType::Integer, 0}, {"摘要", FieldType::Text, 20}};
  for (const char* name : kTables) {
    const std::string path = program / name;
    std::filesystem::remove(path);
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    ASSERT_TRUE(TableCreate(path, fields, kArchivePassword)) << TableLastError();
    TableHandle h = TableOpen(path, kArchivePassword);
    for (int i = 0; i < kBaseRecords; ++i) ASSERT_TRUE(TableAppendRecord(h, {Value(0), Value(MemoOf(0))}));
    ASSERT_TRUE(TableClose(h)) << TableLastError();
  }
  const datamgmt::DataPlace place = datamgmt_test::PlaceOf(program.path());
  const testsupport::RoundOfWrites saving = [&](const std::function<void()>& roundDone) {
    SaveForever(program.path(), roundDone);
  };
  const std::vector<std::string> saves = testsupport::StepsOfRounds(2, saving);
  ASSERT_EQ(saves.size(), 2u);
  for (const int step : testsupport::StepsWorthAKill(saves[1], 20)) {
    SCOPED_TRACE("killed at " + testsupport::StepTrace(saves[1], step));
    ASSERT_EQ(testsupport::KillAtStep(2, step, saving), 1);
    std::string error;
    ASSERT_TRUE(datamgmt::AutoBackup(place, 1, kInterruptedNow, &error)) << error;
    const std::string archive = datamgmt::AutoBackupArchive(place, 1);
    for (const std::string& name : datamgmt_test::ArchiveNames(archive))
      EXPECT_FALSE(IsJournalName(name.substr(name.rfind('/') + 1))) << name;

    // The program goes on with its tables; the archive is opened elsewhere.
    std::vector<int> here, there;
    for (const char* name : kTables) here.push_back(GenerationOf(program / name));
    const std::string elsewhere = program / ("elsewhere" + std::to_string(step));
    ASSERT_TRUE(ZipUnpack(archive, elsewhere)) << FsLastError();
    for (const char* name : kTables) there.push_back(GenerationOf(elsewhere + "/" + name));
    EXPECT_TRUE(here[0] == here[1] && here[1] == here[2]) << here[0] << " " << here[1] << " " << here[2];
    EXPECT_EQ(there, here);
    std::filesystem::remove_all(elsewhere);
  }
}
