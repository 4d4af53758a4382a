// Archives of a program folder with sealed tables: what deflate cannot shrink
// is stored, the rest deflated, and every table comes back; backups made when every entry was deflated still restore; a
// damaged stored entry is refused and the books stay as they were.
#include "datamgmt/data_archive.h"

#include <gtest/gtest.h>
#include <zip.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <random>

#include "core/unit_tables.h"
#include "datamgmt/backup.h"
#include "datamgmt/restore_swap.h"
#include "datamgmt/transfer.h"
#include "datamgmt_archive_fixture.h"
#include "platform/fs/file_io.h"
#include "platform/table/table.h"
#include "support/test_support.h"
#include "support/zip_methods.h"

namespace {

namespace fs = std::filesystem;
using datamgmt_test::DataFiles;
using datamgmt_test::PutFile;
using testsupport::ScopedProgramFolder;

const platform::DateTime kArchiveNow = platform::MakeDateTime(2026, 12, 13, 9, 30, 5);

// A voucher-shaped table of a few thousand lines, sealed with a password or plain.
void WriteLines(const std::string& path, const std::string& password) {
  fs::create_directories(fs::path(path).parent_path());
  ASSERT_TRUE(platform::TableCreate(path, core::VoucherTableDef().fields, password)) << platform::TableLastError();
  const platform::TableHandle h = platform::TableOpen(path, password);
  ASSERT_NE(h, 0) << platform::TableLastError();
  const platform::FieldValue none = platform::NoValue();
  for (int i = 0; i < 3000; ++i)
    ASSERT_TRUE(platform::TableAppendRecord(
        h, {platform::Value(2026), platform::Value(i % 12 + 1), none, platform::Value(i / 12 + 1), none, none,
            platform::Value("支付差旅费"), none, none, none, platform::Value(100.0 + i)}));
  ASSERT_TRUE(platform::TableClose(h)) << platform::TableLastError();
}

class DataArchiveTest : public ::testing::Test {
 protected:
  void SetUp() override {
    datamgmt_test::FillProgramFolder(home.path());
    WriteLines(home / "hsk/1001/pz.edb", datamgmt_test::kArchiveTablePassword);
    // Files of the books beside the tables: a plain one deflates; bytes that
    // look encrypted, as the bulk of a large sealed table has them, do not.
    WriteLines(home / "hsk/1001/dycc.ini", "");
    std::mt19937 random(5);
    std::string noise(200000, '\0');
    for (char& c : noise) c = static_cast<char>(random() & 0xFF);
    PutFile(home / "khk/dwbh.enx", noise);
  }

  // Changes made after the archive: a table changed, a unit added, a file removed.
  void ChangeBooks() {
    PutFile(home / "hsk/1001/pz.edb", "changed vouchers");
    PutFile(home / "hsk/1002/pz.edb", "a unit made later");
    fs::remove(home / "gzk/gzjl.edb");
  }

  ScopedProgramFolder home;
  ScopedProgramFolder target;
  const datamgmt::DataPlace place = datamgmt_test::PlaceOf(home.path());
};

TEST_F(DataArchiveTest, SealedTablesAreStoredAndEverythingComesBack) {
  std::string time, error, message;
  ASSERT_TRUE(datamgmt::ManualBackup(place, target.path(), kArchiveNow, &time, &error)) << error;
  ASSERT_TRUE(datamgmt::ExportData(place, target.path(), &message)) << message;
  const auto backedUp = DataFiles(home.path());
  for (const char* archive : {"main.fg", datamgmt::kTransferArchiveName}) {
    const auto methods = testsupport::EntryMethods(target / archive);
    EXPECT_EQ(methods.at("khk/dwbh.enx"), ZIP_CM_STORE) << archive;
    EXPECT_EQ(methods.at("hsk/1001/dycc.ini"), ZIP_CM_DEFLATE) << archive;
  }

  ChangeBooks();
  const auto source = datamgmt::SourceOfRow(place, datamgmt::kManualRow, "");
  ASSERT_TRUE(datamgmt::RestoreFromRow(place, datamgmt::kManualRow, source, &error)) << error;
  EXPECT_EQ(DataFiles(home.path()), backedUp);
  ChangeBooks();
  ASSERT_TRUE(datamgmt::ImportData(place, target.path(), &error)) << error;
  EXPECT_EQ(DataFiles(home.path()), backedUp);

  // The restored sealed table opens with its password and holds its lines.
  const platform::TableHandle h = platform::TableOpen(home / "hsk/1001/pz.edb", datamgmt_test::kArchiveTablePassword);
  ASSERT_NE(h, 0) << platform::TableLastError();
  EXPECT_EQ(platform::TableRecordCount(h), 3000u);
  platform::TableClose(h);
}

// As the program runs them: the old data of each swap is removed beside the
// work that follows. A restore and an import right after it (whose swap waits
// for the restore's removal) give the same books as with the removal done in
// place, and once the removal is awaited nothing of either swap is left, so
// the next start has nothing to settle.
TEST_F(DataArchiveTest, WithTheOldDataRemovedAsideBackToBackSwapsLeaveTheBooksAndNothingElse) {
  std::string time, error, message;
  ASSERT_TRUE(datamgmt::ManualBackup(place, target.path(), kArchiveNow, &time, &error)) << error;
  ASSERT_TRUE(datamgmt::ExportData(place, target.path(), &message)) << message;
  const auto backedUp = DataFiles(home.path());
  struct AsideWhileHere {
    AsideWhileHere() { datamgmt::RemoveSwapLeftoversAside(true); }
    ~AsideWhileHere() { datamgmt::RemoveSwapLeftoversAside(false); }
  } aside;

  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    ChangeBooks();
    const auto source = datamgmt::SourceOfRow(place, datamgmt::kManualRow, "");
    ASSERT_TRUE(datamgmt::RestoreFromRow(place, datamgmt::kManualRow, source, &error)) << error;
    ChangeBooks();
    ASSERT_TRUE(datamgmt::ImportData(place, target.path(), &error)) << error;
  }
  datamgmt::AwaitSwapLeftovers();
  EXPECT_EQ(DataFiles(home.path()), backedUp);
  for (const auto& entry : fs::directory_iterator(home.path()))
    EXPECT_EQ(entry.path().filename().string().rfind(".restore", 0), std::string::npos) << entry.path();
  std::string said;
  EXPECT_EQ(datamgmt::SettleInterruptedRestore(home.path(), &said), datamgmt::InterruptedRestore::None) << said;
}

// The voucher window's copies of the year's lines stay out of every archive;
// a restore or an import then leaves the unit without copies (the window makes
// them again from the restored lines), never with the copies of the books it
// replaced.
TEST_F(DataArchiveTest, TheVoucherWindowsCopiesStayOutAndDoNotOutliveARestore) {
  const std::vector<std::string> copies = {"hsk/1001/dnpzxsk.edb", "hsk/1001/dypzxsk.edb"};
  for (const std::string& copy : copies) PutFile(home / copy, "the window's copy");
  auto backedUp = DataFiles(home.path());
  std::string time, error, message;
  ASSERT_TRUE(datamgmt::ManualBackup(place, target.path(), kArchiveNow, &time, &error)) << error;
  ASSERT_TRUE(datamgmt::ExportData(place, target.path(), &message)) << message;
  for (const char* archive : {"main.fg", datamgmt::kTransferArchiveName}) {
    const std::vector<std::string> names = datamgmt_test::ArchiveNames(target / archive);
    EXPECT_NE(std::find(names.begin(), names.end(), "hsk/1001/pz.edb"), names.end()) << archive;
    for (const std::string& copy : copies)
      EXPECT_EQ(std::find(names.begin(), names.end(), copy), names.end()) << archive << " holds " << copy;
  }
  for (const std::string& copy : copies) backedUp.erase(copy);

  const auto source = datamgmt::SourceOfRow(place, datamgmt::kManualRow, "");
  for (const bool import : {false, true}) {
    SCOPED_TRACE(import ? "import" : "restore");
    ChangeBooks();
    for (const std::string& copy : copies) PutFile(home / copy, "a copy of the changed books");
    ASSERT_TRUE(import ? datamgmt::ImportData(place, target.path(), &error)
                       : datamgmt::RestoreFromRow(place, datamgmt::kManualRow, source, &error))
        << error;
    EXPECT_EQ(DataFiles(home.path()), backedUp);
  }
}

// Backups made before entries were stored have every entry deflated.
TEST_F(DataArchiveTest, ArchivesWithEveryEntryDeflatedStillRestore) {
  const auto backedUp = DataFiles(home.path());
  int zipError = 0;
  zip_t* za = zip_open((target / "main.fg").c_str(), ZIP_CREATE | ZIP_TRUNCATE, &zipError);
  ASSERT_NE(za, nullptr);
  for (const auto& [name, bytes] : backedUp) {
    zip_source_t* src = zip_source_buffer(za, bytes.data(), bytes.size(), 0);
    const zip_int64_t index = zip_file_add(za, name.c_str(), src, ZIP_FL_ENC_UTF_8);
    ASSERT_GE(index, 0) << name;
    ASSERT_EQ(zip_set_file_compression(za, static_cast<zip_uint64_t>(index), ZIP_CM_DEFLATE, 0), 0);
  }
  ASSERT_EQ(zip_close(za), 0);
  for (const auto& [name, method] : testsupport::EntryMethods(target / "main.fg"))
    EXPECT_EQ(method, ZIP_CM_DEFLATE) << name;

  ChangeBooks();
  std::string error;
  ASSERT_TRUE(datamgmt::RestoreArchive(target / "main.fg", home.path(),
                                       datamgmt::RestoreLayoutOf(place, datamgmt::kManualRow), &error))
      << error;
  EXPECT_EQ(DataFiles(home.path()), backedUp);
}

// A stored entry whose bytes changed is refused by its checksum, for a restore
// and an import alike, and the books stay as they were before the attempt.
TEST_F(DataArchiveTest, ADamagedStoredEntryIsRefusedAndTheBooksKept) {
  std::string time, error, message;
  ASSERT_TRUE(datamgmt::ManualBackup(place, target.path(), kArchiveNow, &time, &error)) << error;
  ASSERT_TRUE(datamgmt::ExportData(place, target.path(), &message)) << message;
  std::string sealed;
  ASSERT_TRUE(platform::ReadFileBytes(home / "khk/dwbh.enx", sealed));
  const std::string inside = sealed.substr(sealed.size() / 2, 64);
  for (const char* archive : {"main.fg", datamgmt::kTransferArchiveName}) {
    std::string bytes;
    ASSERT_TRUE(platform::ReadFileBytes(target / archive, bytes));
    const std::size_t at = bytes.find(inside);
    ASSERT_NE(at, std::string::npos) << archive << ": the sealed table is not stored as it is";
    bytes[at + 10] = static_cast<char>(bytes[at + 10] ^ 0x01);
    ASSERT_TRUE(platform::WriteFileBytes(target / archive, bytes));
  }

  ChangeBooks();
  const auto kept = DataFiles(home.path());
  const auto source = datamgmt::SourceOfRow(place, datamgmt::kManualRow, "");
  EXPECT_FALSE(datamgmt::RestoreFromRow(place, datamgmt::kManualRow, source, &error));
  EXPECT_EQ(error.rfind("恢复失败：", 0), 0u) << error;
  EXPECT_NE(error.find("khk/dwbh.enx"), std::string::npos) << error;
  EXPECT_NE(error.find("CRC"), std::string::npos) << error;
  EXPECT_EQ(DataFiles(home.path()), kept);

  error.clear();
  EXPECT_FALSE(datamgmt::ImportData(place, target.path(), &error));
  EXPECT_NE(error.find("CRC"), std::string::npos) << error;
  EXPECT_EQ(DataFiles(home.path()), kept);
  for (const auto& entry : fs::directory_iterator(home.path()))
    EXPECT_EQ(entry.path().filename().string().rfind(".restore", 0), std::string::npos) << entry.path();
}

}  // namespace
