// 数据修复 over books with a table that does not read whole: every table of
// the books is read, each one that fails is named in the summary and in the
// repair log with what to do, nothing is written into it, and "没有错误" is
// said only over books that read whole.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "core/book_registry.h"
#include "datamgmt/book_files.h"
#include "datamgmt/repair.h"
#include "datamgmt_archive_fixture.h"
#include "platform/fs/file_io.h"
#include "platform/table/table.h"
#include "platform/text/gbk.h"
#include "platform/text/quoted_name.h"
#include "support/table_damage.h"
#include "support/test_support.h"

namespace repair_unread_tables {

namespace fs = std::filesystem;
using datamgmt_test::kArchiveTablePassword;

const platform::DateTime kNow = platform::MakeDateTime(2026, 12, 18, 9, 0);
// Three blocks of records, so that one in the middle can be damaged.
constexpr int kRecords = 600;
const char* const kAdvice = "以上数据表不能修复，请在“数据备份”中恢复此前的备份";

// A data folder holding every file of the books: the archive fixture's and an
// example of every file each module declares, the goods with nothing to repair.
struct WholeBooks {
  WholeBooks() {
    datamgmt_test::FillProgramFolder(home.path());
    for (const core::BookFile& file : datamgmt::DataFolderBookFiles())
      if (!fs::exists(home / datamgmt_test::BookFileExample(file)))
        datamgmt_test::PutBookFile(home.path(), file, "原样");
    const platform::TableHandle goods = platform::TableOpen(home / "spk/spkc.edb", kArchiveTablePassword);
    EXPECT_TRUE(
        goods && platform::TableFirst(goods) &&
        platform::TableSetFields(goods, {{"扩展方式", std::string("0|0|0|0|0|0|0|0")}, {"表头", std::string()}}))
        << platform::TableLastError();
    platform::TableCloseAll();
  }

  // The table at `relative` made again with three blocks of records, the middle one damaged.
  void DamageMiddleBlock(const std::string& relative) const {
    std::vector<std::string> names;
    for (int i = 1; i <= kRecords; ++i) names.push_back("记录" + std::to_string(i));
    fs::remove(home / relative);
    datamgmt_test::PutTable(home / relative, names);
    testsupport::Tamper(home / relative,
                        testsupport::FlipByte("blocks", "data", 40, "no = (SELECT MIN(no) + 1 FROM blocks)"));
  }

  std::string Bytes(const std::string& relative) const {
    std::string bytes;
    platform::ReadFileBytes(home / relative, bytes);
    return bytes;
  }

  std::string Log() const {
    std::string utf8;
    platform::GbkToUtf8(Bytes(datamgmt::kRepairLogFile), utf8);
    return utf8;
  }

  testsupport::ScopedProgramFolder home;
};

std::size_t Count(const std::string& text, const std::string& part) {
  std::size_t n = 0;
  for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

TEST(RepairOverUnreadTables, WholeBooksHaveNoErrors) {
  WholeBooks books;
  const datamgmt::RepairResult result = datamgmt::RunRepairPass(books.home.path(), kArchiveTablePassword, kNow);
  EXPECT_TRUE(result.ran);
  EXPECT_TRUE(result.unread.empty()) << result.unread.front().message;
  EXPECT_EQ(datamgmt::RepairSummary(result), datamgmt::kNoErrors);
  EXPECT_EQ(books.Log(), "");
}

// One table of each kind the books hold: the system folder's, a unit's, the
// ledger root's, a module folder's (the two the repair writes among them),
// an account's ledger and a year's table; and an entry the walk cannot pass.
TEST(RepairOverUnreadTables, EachIsNamedWithWhatToDoAndLeftAsItWas) {
  const struct Case {
    const char* name;  // below the data folder
    const char* why;   // what the summary says of it
    std::function<void(const WholeBooks&)> damage;
  } kCases[] = {
      {"cdk/pswd.edb", "不能读取：", {}},
      {"cdk/hsdw.edb", "不能读取：", {}},
      {"hsk/1001/pz.edb", "不能读取：", {}},
      {"hsk/slkm.edb", "不能读取：", {}},
      {"gzk/gzjl.edb", "不能读取：", {}},
      {"rsk/hmc.edb", "不能读取：", {}},
      {"spk/spkc.edb", "不能读取：", {}},
      {"spk/cksz.edb", "不能读取：", {}},
      {"khk/khsz.edb", "不能读取：", {}},
      {"hsk/1001/管理费用fzpz.edb", "不能读取：", {}},
      {"cwk/bjbdcwltt.edb", "不能读取：", {}},
      {"xsk/gone.edb", "是无效的链接",
       [](const WholeBooks& b) {
         fs::create_directories(b.home / "xsk");
         fs::create_symlink(b.home / "xsk/nothing.edb", b.home / "xsk/gone.edb");
       }},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    WholeBooks books;
    if (c.damage) {
      c.damage(books);
    } else {
      ASSERT_TRUE(fs::exists(books.home / c.name)) << "the books hold no such table";
      books.DamageMiddleBlock(c.name);
    }
    // What the repair may write: the table itself, and a customer table's indexes.
    std::map<std::string, std::string> kept{{c.name, books.Bytes(c.name)}};
    for (const core::BookFile& index : datamgmt::IndexesOf(c.name)) {
      const std::string relative = index.folder + "/" + index.name;
      kept[relative] = books.Bytes(relative);
    }

    const datamgmt::RepairResult result = datamgmt::RunRepairPass(books.home.path(), kArchiveTablePassword, kNow);
    const std::string summary = datamgmt::RepairSummary(result);
    EXPECT_EQ(summary.find(datamgmt::kNoErrors), std::string::npos) << summary;
    EXPECT_EQ(summary.rfind(platform::QuotedName(c.name) + c.why, 0), 0u) << summary;
    EXPECT_NE(summary.find(kAdvice), std::string::npos) << summary;
    ASSERT_EQ(result.unread.size(), 1u);
    EXPECT_NE(books.Log().find("\r\n" + result.unread.front().message + "\r\n" + kAdvice), std::string::npos)
        << books.Log();
    // The goods are repaired unless they are what does not read.
    EXPECT_EQ(result.ran, std::string(c.name).rfind("spk/", 0) != 0);
    platform::TableCloseAll();
    for (const auto& [relative, bytes] : kept) EXPECT_TRUE(books.Bytes(relative) == bytes) << relative << " changed";
  }
}

TEST(RepairOverUnreadTables, EveryOneIsInTheLogAndTheFirstInTheSummary) {
  const std::vector<std::string> kDamaged{
      "cdk/hsdw.edb",    "cwk/bjbdcwltt.edb", "gzk/gzjl.edb", "hsk/slkm.edb", "hsk/1001/管理费用fzpz.edb",
      "hsk/1001/pz.edb", "khk/khsz.edb",      "rsk/hmc.edb",  "spk/spkc.edb"};
  WholeBooks books;
  for (const std::string& name : kDamaged) books.DamageMiddleBlock(name);
  const datamgmt::RepairResult result = datamgmt::RunRepairPass(books.home.path(), kArchiveTablePassword, kNow);
  const std::string summary = datamgmt::RepairSummary(result);
  EXPECT_EQ(summary.find(datamgmt::kNoErrors), std::string::npos);
  EXPECT_EQ(Count(summary, "不能读取："), 5u) << summary;
  EXPECT_NE(summary.find("另有4个数据表不能读取，见“数据修复错误记录.txt”\r\n" + std::string(kAdvice)),
            std::string::npos)
      << summary;
  const std::string log = books.Log();
  EXPECT_EQ(log.rfind("\r\n" + platform::DateTimeToText(kNow) + "\r\n", 0), 0u) << log;
  for (const std::string& name : kDamaged) {
    EXPECT_EQ(Count(log, platform::QuotedName(name) + "不能读取："), 1u) << name;
  }
  EXPECT_EQ(Count(log, kAdvice), 1u);
}

}  // namespace repair_unread_tables
