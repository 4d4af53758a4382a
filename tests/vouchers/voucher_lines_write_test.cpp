// The one way to write voucher lines: the change and the copies kept or undone
// together, and the notice naming a stored summary the change left behind.
#include "vouchers/voucher_lines_write.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/scoped_table.h"
#include "core/table_walk.h"
#include "core/whole_number.h"
#include "platform/table/table.h"
#include "support/voucher_copies_check.h"
#include "voucher_fixture.h"
#include "vouchers/summary_tables.h"
#include "vouchers/voucher_summary.h"

namespace {

// Removes voucher `number` of May 2024 from "pz.edb".
bool RemoveVoucher(const core::UnitBooks& books, int number) {
  core::ScopedTable lines = books.Open(books.VoucherLines());
  return lines &&
         platform::TableDeleteWhere(
             *lines, [&](const platform::Record& r) { return core::ReadWholeNumber(r, "号") == number; }) &&
         platform::TablePurge(*lines) && lines.Close();
}

TEST(WriteVoucherLines, KeepsOrUndoesTheChangeAndNamesTheSummariesItLeftBehind) {
  struct Case {
    const char* what;
    std::function<bool(const core::UnitBooks&, std::string&)> write;
    bool written;
    std::string why, notice;
    std::size_t linesLeft;
  };
  const Case cases[] = {
      {"a voucher of the summary removed", [](const core::UnitBooks& b, std::string&) { return RemoveVoucher(b, 2); },
       true, "", "该凭证已在汇1号中汇总，请重新汇总", 4},
      {"a voucher outside it removed", [](const core::UnitBooks& b, std::string&) { return RemoveVoucher(b, 3); }, true,
       "", "", 4},
      {"refused after a change: undone with the writer's reason",
       [](const core::UnitBooks& b, std::string& why) {
         why = "写不进去";
         return RemoveVoucher(b, 2) && false;
       },
       false, "写不进去", "", 6},
      {"the table emptied: no summary is named",
       [](const core::UnitBooks& b, std::string&) {
         core::ScopedTable lines = b.Open(b.VoucherLines());
         return lines && platform::TableClear(*lines) && lines.Close();
       },
       true, "", "", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testsupport::ScopedProgramFolder folder;
    const core::UnitBooks books = voucherfixture::MakeUnit(
        folder,
        {voucherfixture::MayLine(1, 3, "库存现金", 10000, 0), voucherfixture::MayLine(1, 3, "应收账款", 0, 10000),
         voucherfixture::MayLine(2, 9, "管理费用", 2000, 0), voucherfixture::MayLine(2, 9, "库存现金", 0, 2000),
         voucherfixture::MayLine(3, 28, "银行存款", 300, 0), voucherfixture::MayLine(3, 28, "库存现金", 0, 300)});
    const core::Reading<vouchers::SummaryLines> may = vouchers::ReadMonthLines(books, 2024, 5);
    ASSERT_TRUE(may);
    ASSERT_EQ(
        vouchers::SaveSummary(books, vouchers::SummariseVouchers({"2024", "5", "1", "2", "1", {}}, *may, 31).postings),
        vouchers::SummarySave::Saved);

    const vouchers::VoucherLinesWritten result =
        vouchers::WriteVoucherLines(books, [&](std::string& why) { return c.write(books, why); });
    EXPECT_EQ(result.written, c.written);
    EXPECT_EQ(result.why, c.why);
    EXPECT_EQ(result.summariseAgain, c.notice);
    EXPECT_EQ(voucherfixture::Rows(books.VoucherLines()).size(), c.linesLeft);
  }
}

// Whatever side a writer gives a line, the door stores its account's side in
// the chart: the side of 总账科目, or of 核算科目 for a detail line without
// one; a line of an account the chart lacks keeps its own. Lines of vouchers
// the writer left alone keep what they hold.
TEST(WriteVoucherLines, EveryLineWrittenTakesItsAccountsSideFromTheChart) {
  testsupport::ScopedProgramFolder folder;
  vouchers::VoucherLine untouched = voucherfixture::MayLine(1, 3, "应付职工薪酬", 0, 500);
  const core::UnitBooks books = voucherfixture::MakeUnit(folder, {untouched});
  {
    core::ScopedTable chart = books.Open(books.Accounts());
    ASSERT_TRUE(chart);
    ASSERT_TRUE(platform::TableAppendRecord(*chart, {platform::Value("应付职工薪酬"), platform::Value("假")}));
  }
  ASSERT_TRUE(testsupport::MakeVoucherCopies(books, voucherfixture::kTablePassword, 2024, 5));
  struct Written {
    const char* account;
    const char* carrying;
    const char* given;
    const char* stored;
  };
  const Written written[] = {
      {"管理费用", "管理费用", "假", "真"}, {"应付职工薪酬", "应付职工薪酬", "真", "假"},
      {"", "应付职工薪酬", "真", "假"},  // a detail line under the line above
      {"福利费", "福利费", "假", "假"},  // not in the chart
      {"福利费", "福利费", "真", "真"},
  };
  const vouchers::VoucherLinesWritten result = vouchers::WriteVoucherLines(books, [&](std::string&) {
    core::ScopedTable lines = books.Open(books.VoucherLines());
    for (const Written& w : written) {
      vouchers::VoucherLine line = voucherfixture::MayLine(2, 9, w.account, 100, 0);
      line.bookedAccount = w.carrying;
      line.direction = w.given;
      if (!lines || !platform::TableAppendRecord(*lines, vouchers::LineToValues(line))) return false;
    }
    return true;
  });
  ASSERT_TRUE(result.written) << result.why;

  std::vector<std::string> stored;
  platform::TableHandle h = platform::TableOpen(books.VoucherLines(), voucherfixture::kTablePassword);
  const core::Reading<std::size_t> walk =
      core::WalkTable(h, [&](const platform::Record& r) { stored.push_back(r.Text("方向")); });
  EXPECT_TRUE(walk) << walk.Refusal();
  platform::TableClose(h);
  std::vector<std::string> expected{"真"};  // the stored voucher as it was
  for (const Written& w : written) expected.push_back(w.stored);
  EXPECT_EQ(stored, expected);
  // The voucher window's copy holds the sides stored.
  EXPECT_TRUE(testsupport::VoucherCopiesInStep(books, voucherfixture::kTablePassword, 2024, 5));
}

}  // namespace
