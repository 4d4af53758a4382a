// An archive brings in only what the books are made of: an entry of a name the
// books do not have, one larger than such a file can be, or a table of another
// layout under a table's name is refused before anything is swapped in, the
// books byte for byte as they were; a copy of a year's vouchers that nothing
// reads any more is left out, and the rest restored whole.
#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "core/book_registry.h"
#include "core/data_folders.h"
#include "core/unit_tables.h"
#include "datamgmt/backup.h"
#include "datamgmt/book_files.h"
#include "datamgmt/data_archive.h"
#include "datamgmt/transfer.h"
#include "datamgmt_archive_fixture.h"
#include "platform/fs/fs_error.h"
#include "platform/table/table.h"
#include "platform/text/quoted_name.h"
#include "platform/zip/zip_archive.h"
#include "support/test_support.h"
#include "support/user_reason.h"

namespace {

namespace fs = std::filesystem;
using datamgmt_test::FolderSnapshot;
using datamgmt_test::PutFile;
using datamgmt_test::PutTable;
using testsupport::ScopedProgramFolder;

// Little-endian fields of a ZIP header.
void Put16(std::string& out, std::uint32_t v) {
  out += static_cast<char>(v & 0xff);
  out += static_cast<char>((v >> 8) & 0xff);
}
void Put32(std::string& out, std::uint32_t v) {
  Put16(out, v & 0xffff);
  Put16(out, v >> 16);
}

// An archive of one deflated entry whose headers claim `claimed` bytes
// unpacked, with as many compressed bytes as deflate needs for that (never
// unpacked: the claim alone is refused), written without the gigabytes.
void WriteClaimingZip(const std::string& path, const std::string& name, std::uint32_t claimed) {
  const std::string data(claimed / 1000 + 1, '\0');
  const std::uint32_t crc = 0;
  std::string local;
  Put32(local, 0x04034b50);
  Put16(local, 20);
  Put16(local, 0x0800);  // UTF-8 name
  Put16(local, 8);       // deflated
  Put16(local, 0);
  Put16(local, 0);
  Put32(local, crc);
  Put32(local, static_cast<std::uint32_t>(data.size()));
  Put32(local, claimed);
  Put16(local, static_cast<std::uint32_t>(name.size()));
  Put16(local, 0);
  local += name;
  std::string central;
  Put32(central, 0x02014b50);
  Put16(central, 0x0314);
  Put16(central, 20);
  Put16(central, 0x0800);
  Put16(central, 8);
  Put16(central, 0);
  Put16(central, 0);
  Put32(central, crc);
  Put32(central, static_cast<std::uint32_t>(data.size()));
  Put32(central, claimed);
  Put16(central, static_cast<std::uint32_t>(name.size()));
  Put16(central, 0);
  Put16(central, 0);
  Put16(central, 0);
  Put16(central, 0);
  Put32(central, 0100644u << 16);
  Put32(central, 0);
  central += name;
  std::string end;
  Put32(end, 0x06054b50);
  Put16(end, 0);
  Put16(end, 0);
  Put16(end, 1);
  Put16(end, 1);
  Put32(end, static_cast<std::uint32_t>(central.size()));
  Put32(end, static_cast<std::uint32_t>(local.size() + data.size()));
  Put16(end, 0);
  std::ofstream out(path, std::ios::binary);
  out << local << data << central << end;
}

// One archive of the table: how it is made from a good data set laid out in
// `data` (packed afterwards as "main.fg" and "out.fg" of `folder`), and the
// refusal it must give, or empty when it restores whole.
struct ArchiveCase {
  std::string name;
  std::function<void(const std::string& data, const std::string& folder)> make;
  std::string refusal;
};

class ArchiveContents : public ::testing::Test {
 protected:
  void SetUp() override {
    datamgmt_test::FillProgramFolder(home.path());
    PutTable(home / "hsk/1001/pz.edb", {"the installation's own vouchers"});
  }

  bool Restore(std::string* error) {
    return datamgmt::RestoreFromRow(place, datamgmt::kManualRow, datamgmt::SourceOfRow(place, datamgmt::kManualRow, ""),
                                    error);
  }

  // Each case packed as "main.fg" and "out.fg", restored and imported: a
  // refusal leaves the books byte for byte as they were, else the archive's
  // files are all there as they were packed.
  void ExpectEachCase(const std::vector<ArchiveCase>& cases) {
    for (const ArchiveCase& c : cases) {
      SCOPED_TRACE(c.name);
      ScopedProgramFolder data;
      datamgmt_test::FillProgramFolder(data.path());
      PutTable(data / "hsk/1001/pz.edb", {"the archive's vouchers"});
      for (const std::string& module : datamgmt::ModuleFolders()) fs::create_directories(data / module);
      ScopedProgramFolder folder;
      c.make(data.path(), folder.path());
      fs::copy_file(folder / "main.fg", folder / "out.fg");
      EXPECT_TRUE(datamgmt::WriteDataSetting(place, "备份目录", "路径", folder.path()));
      EXPECT_TRUE(datamgmt::WriteDataSetting(place, "备份目录", "备份时间", "2026-12-01 08:00:00"));
      const std::vector<std::pair<std::string, std::function<bool(std::string*)>>> ways = {
          {"restore", [&](std::string* error) { return Restore(error); }},
          {"import", [&](std::string* error) { return datamgmt::ImportData(place, folder.path(), error); }}};
      for (const auto& [way, bringIn] : ways) {
        SCOPED_TRACE(way);
        const std::map<std::string, std::string> before = FolderSnapshot(home.path());
        std::string error;
        const bool done = bringIn(&error);
        if (!c.refusal.empty()) {
          EXPECT_FALSE(done);
          EXPECT_EQ(error.rfind("备份文件不能使用：", 0), 0u) << error;
          EXPECT_NE(error.find(c.refusal), std::string::npos) << error;
          EXPECT_EQ(testsupport::ForeignPartOfReason(error, folder.path()), "") << error;
          EXPECT_TRUE(FolderSnapshot(home.path()) == before) << "the books changed";
          continue;
        }
        ASSERT_TRUE(done) << error;
        // Whole: every table the archive brings is there as it was packed; the
        // year copy nothing reads is left out.
        const std::map<std::string, std::string> restored = FolderSnapshot(home.path());
        for (const auto& [name, bytes] : datamgmt_test::DataFiles(data.path())) {
          if (name.ends_with(core::kVoucherYearStoreFile)) continue;
          ASSERT_TRUE(restored.count(name)) << name;
          EXPECT_TRUE(restored.at(name) == bytes) << name;
        }
        EXPECT_FALSE(fs::exists(home / (std::string("hsk/1001/") + core::kVoucherYearStoreFile)));
        // The next round starts from the installation's own books again.
        PutTable(home / "hsk/1001/pz.edb", {"the installation's own vouchers"});
      }
    }
  }

  ScopedProgramFolder home;
  const datamgmt::DataPlace place = datamgmt_test::PlaceOf(home.path());
};

TEST_F(ArchiveContents, OnlyWhatTheBooksAreMadeOfComesIn) {
  const auto packed = [](const std::string& data, const std::string& folder) {
    ASSERT_TRUE(platform::ZipPack(folder + "/main.fg", data)) << platform::FsLastError();
  };
  const std::vector<ArchiveCase> cases = {
      {"a good archive", [&](const std::string& data, const std::string& folder) { packed(data, folder); }, ""},
      {"a good archive with the staff card's pages and a customer index",
       [&](const std::string& data, const std::string& folder) {
         PutFile(data + "/rsk/drk.grd", "card page");
         PutFile(data + "/rsk/czy.grd", "reference page");
         PutFile(data + "/khk/dwbh.enx", "index");
         packed(data, folder);
       },
       ""},
      {"an entry of a name the books do not have",
       [&](const std::string& data, const std::string& folder) {
         PutFile(data + "/hsk/1001/movie.bin", std::string(4096, 'x'));
         packed(data, folder);
       },
       "其中的“hsk/1001/movie.bin”不是账套的文件"},
      {"a table of a name the books do not have",
       [&](const std::string& data, const std::string& folder) {
         PutTable(data + "/gzk/big.edb", {"not a table of the books"});
         packed(data, folder);
       },
       "其中的“gzk/big.edb”不是账套的数据表"},
      {"an entry larger than a table can be, under a table's name",
       [](const std::string&, const std::string& folder) {
         WriteClaimingZip(folder + "/main.fg", "hsk/1001/pz.edb", std::uint32_t{3} << 30);
       },
       "其中的“hsk/1001/pz.edb”有"},
      {"a settings file larger than one can be",
       [](const std::string&, const std::string& folder) {
         WriteClaimingZip(folder + "/main.fg", "rsk/dycc.ini", std::uint32_t{64} << 20);
       },
       "其中的“rsk/dycc.ini”有"},
      {"a voucher table of another layout",
       [&](const std::string& data, const std::string& folder) {
         fs::remove(data + "/hsk/1001/pz.edb");
         ASSERT_TRUE(platform::TableCreate(data + "/hsk/1001/pz.edb",
                                           {{"年", platform::FieldType::Integer},
                                            {"月", platform::FieldType::Integer},
                                            {"号", platform::FieldType::Integer},
                                            {"摘要", platform::FieldType::Text, 40},
                                            {"金额", platform::FieldType::Double}},
                                           datamgmt_test::kArchiveTablePassword))
             << platform::TableLastError();
         packed(data, folder);
       },
       "“hsk/1001/pz.edb”的字段与本程序所用的不同：应有"},
      {"an operator table of another layout",
       [&](const std::string& data, const std::string& folder) {
         fs::remove(data + "/cdk/pswd.edb");
         ASSERT_TRUE(platform::TableCreate(data + "/cdk/pswd.edb", {{"名称", platform::FieldType::Text, 40}},
                                           datamgmt_test::kArchiveTablePassword));
         packed(data, folder);
       },
       "“cdk/pswd.edb”的字段与本程序所用的不同：应有"},
      {"an old archive with a damaged copy of the voucher window's year",
       [&](const std::string& data, const std::string& folder) {
         PutFile(data + "/hsk/1001/" + core::kVoucherYearStoreFile, "noise");
         packed(data, folder);
       },
       ""},
  };
  ExpectEachCase(cases);
}

// Every table whose fields the program gives, in every folder, refuses a table
// of another layout under its name; every folder refuses a table or a file of
// a name none of its files has, also deeper down.
TEST_F(ArchiveContents, EveryFolderRefusesAnotherLayoutAndAStranger) {
  std::vector<ArchiveCase> cases;
  for (const core::BookFile& file : datamgmt::DataFolderBookFiles()) {
    if (file.kind != core::BookFileKind::Table || file.layout == core::BookLayout::Free) continue;
    const std::string relative = datamgmt_test::BookFileExample(file);
    cases.push_back({"another layout at " + relative,
                     [relative](const std::string& data, const std::string& folder) {
                       fs::remove(data + "/" + relative);
                       fs::create_directories(fs::path(data + "/" + relative).parent_path());
                       ASSERT_TRUE(platform::TableCreate(data + "/" + relative,
                                                         {{"名称", platform::FieldType::Text, 40}},
                                                         datamgmt_test::kArchiveTablePassword))
                           << platform::TableLastError();
                       ASSERT_TRUE(platform::ZipPack(folder + "/main.fg", data)) << platform::FsLastError();
                     },
                     platform::QuotedName(relative)});
  }
  std::vector<std::string> folders = datamgmt::ModuleFolders();
  folders.push_back(core::kSystemFolder);
  folders.push_back("hsk/1001");
  for (const std::string& place : folders) {
    for (const std::string& stranger : {place + "/stranger.edb", place + "/x/y/a001.dat"}) {
      cases.push_back({stranger,
                       [stranger](const std::string& data, const std::string& folder) {
                         PutFile(data + "/" + stranger, std::string(1024, 'x'));
                         ASSERT_TRUE(platform::ZipPack(folder + "/main.fg", data)) << platform::FsLastError();
                       },
                       "其中的" + platform::QuotedName(stranger) +
                           (stranger.ends_with(".edb") ? "不是账套的数据表" : "不是账套的文件")});
    }
  }
  ExpectEachCase(cases);
}

// An entry of each kind of file one byte larger than such a file can be is
// refused by the size its header claims, never unpacked.
TEST_F(ArchiveContents, AnEntryLargerThanItsKindCanBeIsRefused) {
  std::vector<ArchiveCase> cases;
  for (core::BookFileKind kind : {core::BookFileKind::Table, core::BookFileKind::Settings, core::BookFileKind::PageFile,
                                  core::BookFileKind::Index}) {
    const core::BookFiles& files = datamgmt::DataFolderBookFiles();
    const auto file =
        std::find_if(files.begin(), files.end(), [kind](const core::BookFile& f) { return f.kind == kind; });
    ASSERT_NE(file, files.end());
    const std::string relative = datamgmt_test::BookFileExample(*file);
    const auto claimed = static_cast<std::uint32_t>(core::MostBytesOf(kind) + 1);
    cases.push_back({relative,
                     [relative, claimed](const std::string&, const std::string& folder) {
                       WriteClaimingZip(folder + "/main.fg", relative, claimed);
                     },
                     "其中的" + platform::QuotedName(relative) + "有"});
  }
  ExpectEachCase(cases);
}

// A data folder that still holds the year copy of an earlier version loses it
// at the next start; every other file of the unit stays.
TEST_F(ArchiveContents, TheStartRemovesAStaleYearCopy) {
  PutFile(home / (std::string("hsk/1001/") + core::kVoucherYearStoreFile), "an earlier version's year copy");
  PutFile(home / (std::string("hsk/1001/") + core::kVoucherMonthTableFile), "the month copy");
  const std::map<std::string, std::string> before = FolderSnapshot(home.path());
  datamgmt::RemoveRetiredBookFiles(home.path());
  std::map<std::string, std::string> expected = before;
  expected.erase(std::string("hsk/1001/") + core::kVoucherYearStoreFile);
  EXPECT_TRUE(FolderSnapshot(home.path()) == expected);
}

}  // namespace
