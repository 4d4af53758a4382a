// The clean-up: reset and its restore (twice), the demo load, the voucher
// clean-up, and an injected failure in each destructive path leaving the data
// as it was.
#include "datamgmt/cleanup.h"

#include <gtest/gtest.h>

#include "datamgmt/cleanup_copies.h"
#include "datamgmt/demo_tables.h"
#include "datamgmt/unit_book_paths.h"
#include "datamgmt_demo_fixture.h"
#include "demo_books_fixture.h"
#include "platform/fs/file_io.h"
#include "platform/fs/folders.h"
#include "platform/table/table.h"
#include "support/failing_writes.h"
#include "support/table_damage.h"
#include "support/voucher_copies_check.h"

namespace {

using namespace datamgmt_test;
using Rows = std::vector<std::vector<std::string>>;

struct Said {
  std::string text;
  int icon;
};

// A program folder with data in the reset folders and a unit's vouchers, and
// the answers and messages of the operations.
class Cleanup : public ::testing::Test {
 protected:
  void SetUp() override {
    WriteTable(folder_ / "gzk/gzjl.edb", {"年", "月"}, {{"2026", "5"}});
    WriteTable(folder_ / "hsk/slkm.edb", {"总账科目", "明细科目"}, {{"银行存款", "工商银行"}});
    WriteTable(folder_ / "hsk/1001/pz.edb", {"年:n", "月:n", "日:n", "号:n"},
               {{"2026", "1", "1", "1"}, {"2026", "1", "31", "2"}, {"2026", "2", "1", "3"}});
    WriteTable(folder_ / "rsk/hmc.edb", {"档案编号", "姓名"}, {{"10000", "张三丰"}});
    WriteTable(folder_ / "khk/khsz.edb", {"单位编号", "单位名称"}, {{"800000", "客户甲"}});
    ASSERT_TRUE(platform::WriteFileBytes(folder_ / "gzk/work.x", "scratch"));
  }

  datamgmt::CleanupContext Context(int answer) {
    datamgmt::CleanupContext c;
    c.programFolder = folder_.path();
    c.tablePassword = kPassword;
    c.unitCode = "1001";
    c.ask = [this, answer](const std::string& text, int) {
      asked_.push_back(text);
      return answer;
    };
    c.tell = [this](const std::string& text, int icon) { said_.push_back({text, icon}); };
    c.sources = FixedSources(1, platform::MakeDateTime(2026, 12, 13));
    return c;
  }

  // The data folders as they are now, to compare with later.
  std::string Snapshot(const std::string& name) {
    const std::string root = folder_ / ("snap-" + name);
    std::string error;
    EXPECT_TRUE(datamgmt::CopyFoldersChecked(folder_.path(), datamgmt::CleanupFolders(), folder_.path(), root, &error))
        << error;
    return root;
  }
  bool DataEquals(const std::string& snapshot) {
    for (const std::string& name : datamgmt::CleanupFolders())
      if (!datamgmt::SameFolderContent(folder_ / name, snapshot + "/" + name)) return false;
    return true;
  }
  std::string LastSaid() const { return said_.empty() ? std::string() : said_.back().text; }

  testsupport::ScopedProgramFolder folder_;
  std::vector<std::string> asked_;
  std::vector<Said> said_;
};

TEST_F(Cleanup, OnlyYesGoesOnWithAResetOrADemoLoad) {
  const std::string before = Snapshot("before");
  for (int answer : {1, 6, 0}) {  // closed / Esc, "否", "确认"
    datamgmt::ResetDatabases(Context(answer));
    datamgmt::LoadDemoData(Context(answer));
  }
  EXPECT_EQ(asked_.size(), 6u);
  EXPECT_TRUE(said_.empty());
  EXPECT_TRUE(DataEquals(before));
  EXPECT_FALSE(platform::IsDirectory(folder_ / "qlk"));
}

TEST_F(Cleanup, ResetThenRestoreTwiceSwapsBetweenTheTwoStates) {
  const std::string before = Snapshot("before");
  datamgmt::ResetDatabases(Context(datamgmt::kAnswerYes));
  EXPECT_EQ(LastSaid(), "清理完成");
  EXPECT_TRUE(ReadRows(folder_ / "gzk/gzjl.edb").empty());
  EXPECT_TRUE(ReadRows(folder_ / "hsk/slkm.edb").empty());
  EXPECT_TRUE(ReadRows(folder_ / "rsk/hmc.edb").empty());
  EXPECT_EQ(ReadRows(folder_ / "hsk/1001/pz.edb").size(), 3u);  // unit folders keep their records
  EXPECT_EQ(ReadRows(folder_ / "khk/khsz.edb").size(), 1u);     // not a reset folder
  EXPECT_FALSE(platform::FileExists(folder_ / "gzk/work.x"));
  for (const char* name : {"gzk", "hsk", "rsk", "khk"})
    EXPECT_TRUE(datamgmt::SameFolderContent(folder_ / (std::string("qlk/") + name), before + "/" + name)) << name;
  const std::string emptied = Snapshot("emptied");

  datamgmt::RestoreCleanupBackup(Context(datamgmt::kAnswerConfirm));
  EXPECT_EQ(LastSaid(), "恢复成功！");
  EXPECT_TRUE(DataEquals(before));
  datamgmt::RestoreCleanupBackup(Context(datamgmt::kAnswerConfirm));
  EXPECT_TRUE(DataEquals(emptied));
  EXPECT_FALSE(platform::IsDirectory(folder_ / "lsbf"));
  // Cancelled or closed: nothing moves.
  datamgmt::RestoreCleanupBackup(Context(1));
  EXPECT_TRUE(DataEquals(emptied));
}

// The reset empties the tables of the books in its folders and nothing else:
// a file of another program that ends in ".edb" (here a note, which no table
// opener reads) neither stops it nor is touched, and a table the books do not
// name keeps its records.
TEST_F(Cleanup, AResetEmptiesOnlyTheTablesOfTheBooks) {
  ASSERT_TRUE(platform::WriteFileBytes(folder_ / "rsk/备忘.edb", "not a table"));
  WriteTable(folder_ / "spk/自用.edb", {"名称"}, {{"保留"}});
  datamgmt::ResetDatabases(Context(datamgmt::kAnswerYes));
  EXPECT_EQ(LastSaid(), "清理完成");
  EXPECT_TRUE(ReadRows(folder_ / "rsk/hmc.edb").empty());
  EXPECT_TRUE(ReadRows(folder_ / "gzk/gzjl.edb").empty());
  std::string note;
  EXPECT_TRUE(platform::ReadFileBytes(folder_ / "rsk/备忘.edb", note));
  EXPECT_EQ(note, "not a table");
  EXPECT_EQ(ReadRows(folder_ / "spk/自用.edb"), (Rows{{"保留"}}));
}

TEST_F(Cleanup, AFailedSafetyCopyStopsBeforeAnythingChanges) {
  const std::string before = Snapshot("before");
  testsupport::WithFileWritesFailing([&] {
    datamgmt::ResetDatabases(Context(datamgmt::kAnswerYes));
    datamgmt::LoadDemoData(Context(datamgmt::kAnswerYes));
    datamgmt::RestoreCleanupBackup(Context(datamgmt::kAnswerConfirm));
  });
  ASSERT_EQ(said_.size(), 3u);
  EXPECT_EQ(said_[0].text.rfind("备份失败，请重新操作", 0), 0u) << said_[0].text;
  EXPECT_EQ(said_[0].icon, datamgmt::kIconWarning);
  EXPECT_EQ(said_[1].text.rfind("备份失败，请重新操作", 0), 0u) << said_[1].text;
  EXPECT_EQ(said_[2].text, "没有可以恢复的备份");
  EXPECT_TRUE(DataEquals(before));
  EXPECT_EQ(ReadRows(folder_ / "gzk/gzjl.edb").size(), 1u);
}

// With no copy there is nothing to ask about: the user is told so at once.
TEST_F(Cleanup, ARestoreWithoutACopySaysSoWithoutAsking) {
  datamgmt::RestoreCleanupBackup(Context(datamgmt::kAnswerConfirm));
  EXPECT_TRUE(asked_.empty());
  ASSERT_EQ(said_.size(), 1u);
  EXPECT_EQ(said_[0].text, "没有可以恢复的备份");
}

TEST_F(Cleanup, DemoLoadSeedsAndRestoreBringsTheDataBack) {
  WriteTable(folder_ / "ys/hsk/1001/pz.edb", {"年:n", "月:n", "日:n", "号:n"}, {{"2010", "3", "3", "1"}});
  // The template brings the customer table in its own layout over the folder's.
  ASSERT_TRUE(platform::CreateFolder(folder_ / "ys/khk"));
  ASSERT_TRUE(platform::TableCreate(folder_ / "ys/khk/khsz.edb", datamgmt::CustomerTableDef().fields, kPassword));
  const std::string before = Snapshot("before");
  std::vector<std::string> status;
  datamgmt::CleanupContext c = Context(datamgmt::kAnswerYes);
  c.status = [&](const std::string& s) { status.push_back(s); };
  datamgmt::LoadDemoData(c);
  EXPECT_EQ(LastSaid(), "加载完成");
  EXPECT_EQ(status, (std::vector<std::string>{"加载正在运行中", "加载完成"}));
  EXPECT_EQ(ReadRows(folder_ / "hsk/1001/pz.edb"), (Rows{{"2026", "12", "13", "1"}}));
  EXPECT_EQ(ReadRows(folder_ / "gyk/gysz.edb").size(), 2000u);
  EXPECT_EQ(ReadRows(folder_ / "khk/khsz.edb").size(), 1500u);
  datamgmt::RestoreCleanupBackup(Context(datamgmt::kAnswerConfirm));
  EXPECT_TRUE(DataEquals(before));  // customers and suppliers included
}

// The demo load replaces unit 1001's lines: the voucher window's copies of
// the replaced lines must not pass for copies of the demo's.
TEST_F(Cleanup, DemoLoadLeavesNoCopyOfTheReplacedLinesInStep) {
  WriteTable(folder_ / "ys/hsk/1001/pz.edb", {"年:n", "月:n", "日:n", "号:n"}, {{"2010", "3", "3", "1"}});
  ASSERT_TRUE(platform::CreateFolder(folder_ / "ys/khk"));
  ASSERT_TRUE(platform::TableCreate(folder_ / "ys/khk/khsz.edb", datamgmt::CustomerTableDef().fields, kPassword));
  const core::UnitBooks unit = datamgmt::UnitBookPaths(folder_.path(), "1001");
  ASSERT_TRUE(testsupport::MakeVoucherCopies(unit, kPassword, 2026, 12));
  datamgmt::LoadDemoData(Context(datamgmt::kAnswerYes));
  EXPECT_EQ(LastSaid(), "加载完成");
  EXPECT_EQ(ReadRows(folder_ / "hsk/1001/pz.edb"), (Rows{{"2026", "12", "13", "1"}}));
  const testsupport::VoucherCopiesState copies = testsupport::ReadVoucherCopies(unit, kPassword, 2026, 12);
  EXPECT_FALSE(copies.monthInStep);
}

TEST_F(Cleanup, DemoLoadResealsTheTemplateWithTheTablePassword) {
  // The template is sealed with the password of its own installation settings.
  constexpr const char* kTemplatePassword = "template-secret";
  const auto templateTable = [&](const std::string& path, const std::vector<platform::FieldDef>& fields,
                                 const std::vector<platform::FieldValue>& record) {
    ASSERT_TRUE(platform::CreateFolder(platform::FolderOfPath(path)));
    ASSERT_TRUE(platform::TableCreate(path, fields, kTemplatePassword));
    if (record.empty()) return;
    const platform::TableHandle h = platform::TableOpen(path, kTemplatePassword);
    ASSERT_TRUE(platform::TableAppendRecord(h, record)) << platform::TableLastError();
    platform::TableClose(h);
  };
  // The customers in the layout the generator writes (the folder's own table is narrower).
  templateTable(folder_ / "ys/khk/khsz.edb", datamgmt::CustomerTableDef().fields, {});
  templateTable(folder_ / "ys/gzk/gzjl.edb",
                {{"年", platform::FieldType::Text, 4}, {"月", platform::FieldType::Text, 2}},
                {platform::Value("2010"), platform::Value("1")});
  templateTable(folder_ / "ys/hsk/1001/pz.edb",
                {{"年", platform::FieldType::Double}, {"月", platform::FieldType::Double}},
                {platform::Value(2010.0), platform::Value(1.0)});

  // A wrong template password stops the load before anything is copied.
  const std::string before = Snapshot("before");
  datamgmt::CleanupContext wrong = Context(datamgmt::kAnswerYes);
  wrong.templatePassword = "not-the-template's";
  datamgmt::LoadDemoData(wrong);
  EXPECT_EQ(LastSaid().rfind("演示数据无法复制", 0), 0u) << LastSaid();
  EXPECT_TRUE(DataEquals(before));
  EXPECT_FALSE(platform::IsDirectory(folder_ / ".demo-load"));

  datamgmt::CleanupContext c = Context(datamgmt::kAnswerYes);
  c.templatePassword = kTemplatePassword;
  datamgmt::LoadDemoData(c);
  EXPECT_EQ(LastSaid(), "加载完成");
  // Read with the table password (ReadRows opens with it), the dates shifted.
  EXPECT_EQ(ReadRows(folder_ / "gzk/gzjl.edb"), (Rows{{"2026", "12"}}));
  EXPECT_EQ(ReadRows(folder_ / "hsk/1001/pz.edb"), (Rows{{"2026", "12"}}));
  EXPECT_FALSE(platform::IsDirectory(folder_ / ".demo-load"));
  // The template itself keeps its own password.
  const platform::TableHandle h = platform::TableOpen(folder_ / "ys/gzk/gzjl.edb", kTemplatePassword);
  EXPECT_NE(h, 0);
  platform::TableClose(h);
}

// A file of the template the books do not name is carried over as it is: its
// ".edb" ending does not make it a table to read or reseal.
TEST_F(Cleanup, DemoLoadCarriesATemplateFileTheBooksDoNotName) {
  ASSERT_TRUE(platform::CreateFolder(folder_ / "ys/khk"));
  ASSERT_TRUE(platform::TableCreate(folder_ / "ys/khk/khsz.edb", datamgmt::CustomerTableDef().fields, kPassword));
  ASSERT_TRUE(platform::CreateFolder(folder_ / "ys/rsk"));
  ASSERT_TRUE(platform::WriteFileBytes(folder_ / "ys/rsk/说明.edb", "not a table"));
  datamgmt::LoadDemoData(Context(datamgmt::kAnswerYes));
  EXPECT_EQ(LastSaid(), "加载完成");
  std::string note;
  EXPECT_TRUE(platform::ReadFileBytes(folder_ / "rsk/说明.edb", note));
  EXPECT_EQ(note, "not a table");
}

// The first run makes this year's documents table ("bjbf" 2026): the demo
// load still moves the demo documents into it, dated as the vouchers they were
// posted to, says nothing but "加载完成", and the restore brings the table back.
TEST_F(Cleanup, DemoLoadMovesTheDocumentsWithTheirVouchersOverThisYearsTable) {
  WriteTable(folder_ / "cwk/bjbfcwltt.edb", {"日期:d", "单据号"}, {{"2026-11-02 00:00:00", "FJ261102t1"}});
  WriteTable(folder_ / "ys/cwk/bjajcwltt.edb", {"日期:d", "单据号"}, {{"2010-01-15 00:00:00", "SH100115t1"}});
  WriteTable(folder_ / "ys/hsk/1001/pz.edb", {"年:n", "月:n", "日:n", "号:n", "单据编号"},
             {{"2010", "1", "15", "1", "SH100115t1"}});
  ASSERT_TRUE(platform::CreateFolder(folder_ / "ys/khk"));
  ASSERT_TRUE(platform::TableCreate(folder_ / "ys/khk/khsz.edb", datamgmt::CustomerTableDef().fields, kPassword));
  const std::string before = Snapshot("before");

  datamgmt::LoadDemoData(Context(datamgmt::kAnswerYes));
  ASSERT_EQ(said_.size(), 1u) << said_.front().text;
  EXPECT_EQ(LastSaid(), "加载完成");
  EXPECT_EQ(ReadRows(folder_ / "cwk/bjbfcwltt.edb"), (Rows{{"2026-12-13 00:00:00", "SH261213t1"}}));
  EXPECT_EQ(ReadRows(folder_ / "hsk/1001/pz.edb"), (Rows{{"2026", "12", "13", "1", "SH261213t1"}}));
  EXPECT_FALSE(platform::FileExists(folder_ / "cwk/bjajcwltt.edb"));

  datamgmt::RestoreCleanupBackup(Context(datamgmt::kAnswerConfirm));
  EXPECT_TRUE(DataEquals(before));
}

TEST_F(Cleanup, AFailedDemoLoadPutsTheDataBack) {
  // The template brings a supplier table too narrow for the names.
  ASSERT_TRUE(platform::CreateFolder(folder_ / "ys/gyk"));
  ASSERT_TRUE(platform::TableCreate(
      folder_ / "ys/gyk/gysz.edb",
      {{"单位编号", platform::FieldType::Text, 12}, {"单位名称", platform::FieldType::Text, 6}}, kPassword));
  const std::string before = Snapshot("before");
  datamgmt::LoadDemoData(Context(datamgmt::kAnswerYes));
  EXPECT_NE(LastSaid().find("演示数据生成失败"), std::string::npos) << LastSaid();
  EXPECT_TRUE(DataEquals(before));
}

TEST_F(Cleanup, VoucherCleanupByDateRangeAndWhole) {
  const platform::DateTime from = platform::MakeDateTime(2026, 1, 1), to = platform::MakeDateTime(2026, 1, 31);
  datamgmt::ClearVouchers(Context(datamgmt::kAnswerYes), datamgmt::VoucherCleanup::None, from, to);
  EXPECT_EQ(LastSaid(), "请选择清理项目");
  datamgmt::ClearVouchers(Context(1), datamgmt::VoucherCleanup::DateRange, from, to);
  EXPECT_EQ(ReadRows(folder_ / "hsk/1001/pz.edb").size(), 3u);

  datamgmt::ClearVouchers(Context(datamgmt::kAnswerYes), datamgmt::VoucherCleanup::DateRange, from, to);
  EXPECT_EQ(LastSaid(), "删除成功");
  EXPECT_EQ(ReadRows(folder_ / "hsk/1001/pz.edb"), (Rows{{"2026", "2", "1", "3"}}));
  EXPECT_EQ(ReadRows(folder_ / "lsk/pzbf.edb").size(), 3u);

  datamgmt::ClearVouchers(Context(datamgmt::kAnswerYes), datamgmt::VoucherCleanup::All, from, to);
  EXPECT_EQ(LastSaid(), "清理成功");
  EXPECT_TRUE(platform::FileExists(folder_ / "hsk/1001/pz.edb"));
  EXPECT_TRUE(ReadRows(folder_ / "hsk/1001/pz.edb").empty());
  EXPECT_EQ(ReadRows(folder_ / "lsk/pzbf.edb").size(), 1u);
}

TEST_F(Cleanup, AVoucherCleanupWithoutItsCopyDeletesNothing) {
  ASSERT_TRUE(platform::WriteFileBytes(folder_ / "lsk", "a file where the folder belongs"));
  datamgmt::ClearVouchers(Context(datamgmt::kAnswerYes), datamgmt::VoucherCleanup::All, {}, {});
  EXPECT_EQ(said_.back().icon, datamgmt::kIconError);
  EXPECT_EQ(LastSaid().rfind("清理失败", 0), 0u) << LastSaid();
  EXPECT_EQ(ReadRows(folder_ / "hsk/1001/pz.edb").size(), 3u);
}

// By account whole vouchers go, never single lines. Four vouchers, keyed by
// 年, 月, 号 (two share 号 1 in other months or years).
TEST_F(Cleanup, VoucherCleanupByAccountDeletesEveryLineOfTheVouchersOnIt) {
  const std::vector<std::string> fields = {"年:n", "月:n", "日:n", "号:n", "总账科目", "明细科目"};
  const Rows lines = {{"2026", "1", "5", "1", "银行存款", "工商银行"}, {"2026", "1", "5", "1", "库存现金", ""},
                      {"2026", "1", "9", "2", "银行存款", "建设银行"}, {"2026", "1", "9", "2", "应收账款", "客户甲"},
                      {"2026", "2", "3", "1", "库存现金", ""},         {"2026", "2", "3", "1", "管理费用", "办公费"},
                      {"2025", "1", "7", "1", "管理费用", "差旅费"},   {"2025", "1", "7", "1", "银行存款", "工商银行"}};
  const auto voucher = [&](int first) { return Rows{lines[first], lines[first + 1]}; };
  const auto join = [](std::initializer_list<Rows> parts) {
    Rows all;
    for (const Rows& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
  };
  const struct {
    const char* name;
    datamgmt::VoucherAccount account;
    Rows left;
    std::string said;
  } cases[] = {
      {"an account: each voucher with a line on it", {"银行存款", ""}, voucher(4), "删除成功"},
      {"an account and a detail account", {"银行存款", "工商银行"}, join({voucher(2), voucher(4)}), "删除成功"},
      {"the same 号 in another month or year is another voucher",
       {"管理费用", ""},
       join({voucher(0), voucher(2)}),
       "删除成功"},
      {"blanks around the chosen names", {" 库存现金 ", ""}, join({voucher(2), voucher(6)}), "删除成功"},
      {"no voucher on the account", {"短期借款", ""}, lines, "没有找到该科目的凭证，未删除任何凭证"},
      {"a detail account of another account", {"库存现金", "工商银行"}, lines, "没有找到该科目的凭证，未删除任何凭证"},
  };
  for (const auto& c : cases) {
    WriteTable(folder_ / "hsk/1001/pz.edb", fields, lines);
    datamgmt::ClearVouchers(Context(datamgmt::kAnswerYes), datamgmt::VoucherCleanup::ByAccount, {}, {}, c.account);
    EXPECT_EQ(asked_.back(), "确定要清除所有选择的凭证纪录吗") << c.name;
    EXPECT_EQ(LastSaid(), c.said) << c.name;
    EXPECT_EQ(ReadRows(folder_ / "hsk/1001/pz.edb"), c.left) << c.name;
    EXPECT_EQ(ReadRows(folder_ / "lsk/pzbf.edb"), lines) << c.name << ": the copy holds every line as it was";
  }
}

TEST_F(Cleanup, VoucherCleanupByAccountIsRefusedOrCancelledWithoutChange) {
  const Rows before = ReadRows(folder_ / "hsk/1001/pz.edb");
  datamgmt::ClearVouchers(Context(datamgmt::kAnswerYes), datamgmt::VoucherCleanup::ByAccount, {}, {},
                          {" ", "工商银行"});
  EXPECT_EQ(LastSaid(), "请选择要清理的一级科目");
  EXPECT_TRUE(asked_.empty()) << "refused before the question";
  datamgmt::ClearVouchers(Context(1), datamgmt::VoucherCleanup::ByAccount, {}, {}, {"银行存款", ""});
  EXPECT_EQ(asked_.size(), 1u);
  EXPECT_FALSE(platform::FileExists(folder_ / "lsk/pzbf.edb")) << "no copy after 否";
  EXPECT_EQ(ReadRows(folder_ / "hsk/1001/pz.edb"), before);

  // Without its copy nothing is deleted.
  WriteTable(folder_ / "hsk/1001/pz.edb", {"年:n", "月:n", "日:n", "号:n", "总账科目"},
             {{"2026", "1", "5", "1", "银行存款"}});
  ASSERT_TRUE(platform::WriteFileBytes(folder_ / "lsk", "a file where the folder belongs"));
  datamgmt::ClearVouchers(Context(datamgmt::kAnswerYes), datamgmt::VoucherCleanup::ByAccount, {}, {}, {"银行存款", ""});
  EXPECT_EQ(said_.back().icon, datamgmt::kIconError);
  EXPECT_EQ(LastSaid().rfind("删除失败", 0), 0u) << LastSaid();
  EXPECT_EQ(ReadRows(folder_ / "hsk/1001/pz.edb").size(), 1u);
}

TEST(VoucherDateRange, BothEndsIncluded) {
  const platform::DateTime from = platform::MakeDateTime(2026, 1, 1), to = platform::MakeDateTime(2026, 1, 31);
  const struct {
    int y, m, d;
    bool in;
  } kCases[] = {
      {2026, 1, 1, true}, {2026, 1, 31, true}, {2026, 2, 1, false}, {2025, 12, 31, false}, {2026, 1, 15, true}};
  for (const auto& c : kCases)
    EXPECT_EQ(datamgmt::VoucherInDateRange(c.y, c.m, c.d, from, to), c.in) << c.m << "/" << c.d;
}

// The demo month is summarised as 汇1: a clean-up of its days, or of the
// vouchers on an account, takes vouchers out of that summary's range, and the
// clean-up names it; over a "zzk.edb" that cannot be read it says that nobody
// can tell, naming the table, never nothing.
TEST(VoucherCleanupOfSummarisedDays, NamesTheSummaryToMakeAgainOrTheTableThatCannotTell) {
  const struct {
    const char* what;
    datamgmt::VoucherCleanup kind;
    bool summariesDamaged;
  } cases[] = {
      {"by days", datamgmt::VoucherCleanup::DateRange, false},
      {"by account", datamgmt::VoucherCleanup::ByAccount, false},
      {"by days over a damaged zzk.edb", datamgmt::VoucherCleanup::DateRange, true},
      {"by account over a damaged zzk.edb", datamgmt::VoucherCleanup::ByAccount, true},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.what);
    testsupport::ScopedProgramFolder folder;
    ASSERT_NO_FATAL_FAILURE(demobooks::LayDemoBooks(folder.path(), platform::MakeDateTime(2027, 1, 9)));
    const core::UnitBooks books = demobooks::BooksOf(folder.path());
    if (k.summariesDamaged) {
      platform::TableCloseAll();
      testsupport::DamageRecordBlocks(books.Summaries());
    }
    std::vector<std::string> said;
    datamgmt::CleanupContext c;
    c.programFolder = folder.path();
    c.tablePassword = demobooks::kTablePassword;
    c.unitTablePassword = books.Password();
    c.unitCode = "1001";
    c.ask = [](const std::string&, int) { return datamgmt::kAnswerYes; };
    c.tell = [&](const std::string& text, int) { said.push_back(text); };
    datamgmt::ClearVouchers(c, k.kind, platform::MakeDateTime(2027, 1, 1), platform::MakeDateTime(2027, 1, 31),
                            {"库存现金", ""});
    ASSERT_EQ(said.size(), 2u) << (said.empty() ? "" : said.front());
    EXPECT_EQ(said.front(), "删除成功");
    if (k.summariesDamaged) {
      EXPECT_EQ(said.back().rfind("无法核对", 0), 0u) << said.back();
      EXPECT_NE(said.back().find("zzk.edb"), std::string::npos) << said.back();
    } else {
      EXPECT_EQ(said.back(), "该凭证已在汇1号中汇总，请重新汇总");
    }
    platform::TableCloseAll();
  }
}

}  // namespace
