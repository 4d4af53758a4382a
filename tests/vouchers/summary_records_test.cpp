// Stored voucher summaries after the save: read back by key, replaced by a
// new computation of the same summary, deleted; every refusal and failure
// leaving "zzk.edb" as it was. And the window's helpers for a stored summary:
// the boxes it fills and the list entry chosen after a deletion.
#include <gtest/gtest.h>

#include <optional>

#include "platform/table/table.h"
#include "support/failing_writes.h"
#include "support/table_damage.h"
#include "voucher_fixture.h"
#include "vouchers/summary_tables.h"
#include "vouchers/voucher_summary.h"

namespace {

using voucherfixture::MayLine;

using vouchers::SummaryChange;
using vouchers::SummaryKey;
using vouchers::SummaryPosting;

class SummaryRecords : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto lines = vouchers::ReadMonthLines(place, 2024, 5);
    ASSERT_TRUE(lines);
    lines_ = *lines;
    first = Summarise("1", "1", "3");
    second = Summarise("2", "2", "4");
    ASSERT_EQ(vouchers::SaveSummary(place, first), vouchers::SummarySave::Saved);
    ASSERT_EQ(vouchers::SaveSummary(place, second), vouchers::SummarySave::Saved);
  }

  std::vector<SummaryPosting> Summarise(const std::string& from, const std::string& to, const std::string& number) {
    return vouchers::SummariseVouchers({"2024", "5", from, to, number, {"张", "", "", ""}}, lines_, 31).postings;
  }
  std::vector<std::string> Stored() const { return voucherfixture::Rows(place.Summaries()); }

  testsupport::ScopedProgramFolder folder;
  core::UnitBooks place =
      voucherfixture::MakeUnit(folder, {MayLine(1, 3, "库存现金", 10000, 0), MayLine(1, 3, "应收账款", 0, 10000),
                                        MayLine(2, 9, "管理费用", 2550, 0), MayLine(2, 9, "库存现金", 0, 2550)});
  vouchers::SummaryLines lines_;
  std::vector<SummaryPosting> first, second;
};

TEST_F(SummaryRecords, ReadByKeyGivesOneSummaryInTableOrder) {
  EXPECT_EQ(vouchers::ReadSummary(place, {2024, 5, 3}), first);
  EXPECT_EQ(vouchers::ReadSummary(place, {2024, 5, 4}), second);
  EXPECT_EQ(vouchers::ReadSummary(place, {2024, 4, 3})->size(), 0u);
}

TEST_F(SummaryRecords, ModifyReplacesOnlyFromAComputationOfTheSameSummary) {
  const std::vector<std::string> before = Stored();
  std::vector<SummaryPosting> wider = Summarise("1", "2", "3");  // vouchers 1-2 under number 3
  std::vector<SummaryPosting> withPadding = wider;
  withPadding.insert(withPadding.end(), 4, SummaryPosting{});
  struct Case {
    const char* what;
    SummaryKey key;
    std::vector<SummaryPosting> postings;
    SummaryChange outcome;
  };
  const Case refusals[] = {
      {"nothing stored under the key", {2024, 5, 9}, Summarise("1", "2", "9"), SummaryChange::Missing},
      {"right after the window loads: nothing computed", {2024, 5, 3}, {}, SummaryChange::Mismatch},
      {"only the printout's blank rows", {2024, 5, 3}, std::vector<SummaryPosting>(4), SummaryChange::Mismatch},
      {"a computation of another number", {2024, 5, 3}, second, SummaryChange::Mismatch},
  };
  for (const Case& c : refusals) {
    EXPECT_EQ(vouchers::ModifySummary(place, c.key, c.postings), c.outcome) << c.what;
    EXPECT_EQ(Stored(), before) << c.what;
  }

  EXPECT_EQ(vouchers::ModifySummary(place, {2024, 5, 3}, withPadding), SummaryChange::Done);
  EXPECT_EQ(vouchers::ReadSummary(place, {2024, 5, 3}), wider);
  EXPECT_EQ(vouchers::ReadSummary(place, {2024, 5, 4}), second);
  EXPECT_EQ(Stored().size(), wider.size() + second.size());  // no blank row stored
}

TEST_F(SummaryRecords, DeleteRemovesOneSummaryAndAMissingOneChangesNothing) {
  const std::vector<std::string> before = Stored();
  EXPECT_EQ(vouchers::DeleteSummary(place, {2024, 5, 7}), SummaryChange::Missing);
  EXPECT_EQ(vouchers::DeleteSummary(place, {2023, 5, 3}), SummaryChange::Missing);
  EXPECT_EQ(Stored(), before);
  EXPECT_EQ(vouchers::DeleteSummary(place, {2024, 5, 3}), SummaryChange::Done);
  EXPECT_EQ(vouchers::ReadSummary(place, {2024, 5, 3})->size(), 0u);
  EXPECT_EQ(vouchers::ReadSummary(place, {2024, 5, 4}), second);
  EXPECT_EQ(vouchers::SummaryListEntries(*vouchers::ReadPostings(place, 2024, 5)),
            std::vector<std::string>{"汇4号  2-2号  9-9 日"});
}

TEST_F(SummaryRecords, AFailedWriteLeavesTheStoredSummariesAsTheyWere) {
  const std::vector<std::string> before = Stored();
  SummaryChange modified{}, deleted{};
  testsupport::WithFileWritesFailing([&] {
    modified = vouchers::ModifySummary(place, {2024, 5, 3}, Summarise("1", "2", "3"));
    deleted = vouchers::DeleteSummary(place, {2024, 5, 4});
  });

  EXPECT_EQ(modified, SummaryChange::Failed);
  EXPECT_EQ(deleted, SummaryChange::Failed);
  EXPECT_FALSE(platform::TableInTransaction());
  EXPECT_EQ(Stored(), before);
}

TEST(StoredSummaryBoxes, TheFirstPostingFillsTheBoxes) {
  struct Case {
    const char* memo;
    std::array<std::string, 5> boxes;  // year, month, first, last, number
    std::array<std::string, 4> signers;
  };
  const Case cases[] = {
      {"1&12&3&28 &张&李&王&", {"2024", "5", "1", "12", "3"}, {"张", "李", "王", ""}},
      {"4&9&1&2 &甲&乙&丙&丁&多余", {"2024", "5", "4", "9", "3"}, {"甲", "乙", "丙", "丁"}},
      {"7&8", {"2024", "5", "7", "8", "3"}, {"", "", "", ""}},  // missing parts are empty
      {"", {"2024", "5", "", "", "3"}, {"", "", "", ""}},
  };
  for (const Case& c : cases) {
    SummaryPosting first{2024, 5, 30, 3, c.memo, "库存现金", {}, {}, "真"};
    const vouchers::SummaryBoxes boxes = vouchers::BoxesOfSummary(first);
    EXPECT_EQ((std::array<std::string, 5>{boxes.year, boxes.month, boxes.first, boxes.last, boxes.summaryNumber}),
              c.boxes)
        << c.memo;
    EXPECT_EQ(boxes.signers, c.signers) << c.memo;
  }
}

TEST(StoredSummaryBoxes, TheBoxesNameASummaryOrSayWhyNot) {
  struct Case {
    const char *year, *month, *number;
    std::optional<SummaryKey> key;
    const char* refusal;
  };
  const Case cases[] = {
      {"2024", "5", "03", SummaryKey{2024, 5, 3}, ""},
      {"2024", "5", "", SummaryKey{2024, 5, 0}, ""},  // no summary number yet: nothing stored under it
      {"2024", "5", " 7 ", SummaryKey{2024, 5, 7}, ""},
      {"2024", " ", "3", std::nullopt, "会计月份填写错误"},
      {"abc", "5", "3", std::nullopt, "会计年度填写错误"},
      {"2024", "13", "3", std::nullopt, "会计月份填写错误"},
      {"2024", "5", "abc", std::nullopt, "汇总号应为0至2147483647的整数：abc"},
      {"2024", "5", "1.5", std::nullopt, "汇总号应为0至2147483647的整数：1.5"},
  };
  for (const Case& c : cases) {
    const auto key = vouchers::ReadSummaryKey({c.year, c.month, "1", "2", c.number, {}});
    EXPECT_EQ(key ? std::optional<SummaryKey>(*key) : std::nullopt, c.key)
        << c.year << "/" << c.month << "/" << c.number;
    EXPECT_EQ(key.Refusal(), c.refusal) << c.year << "/" << c.month << "/" << c.number;
  }
}

TEST(SummaryListAfterDelete, ChoosesTheNeighbourOrEmptiesTheList) {
  struct Case {
    int deleted, left, next;
  };
  // Entries 0 and 1 are the hint and the blank line.
  const Case cases[] = {
      {2, 2, vouchers::kNoSummaryLeft},  // the only summary went
      {2, 4, 2},                         // entry 2 of five: the new entry 2
      {4, 4, 3},                         // the last entry: the one before it
      {3, 4, 3},                         // the middle one of three: the one after it moved up
      {2, 3, 2},                         // the first of two: the other, never the blank line
      {-1, 4, -1},                       // none was chosen: none is
  };
  for (const Case& c : cases)
    EXPECT_EQ(vouchers::EntryAfterDelete(c.deleted, c.left), c.next) << c.deleted << " of " << c.left;
}

// A summary table that cannot be read never reads as holding no summary: the
// save, change and deletion fail instead of saying "not saved yet".
TEST_F(SummaryRecords, ADamagedTableFailsEveryChange) {
  platform::TableCloseAll();
  testsupport::DamageRecordBlocks(place.Summaries());
  EXPECT_EQ(vouchers::SaveSummary(place, Summarise("1", "2", "5")), vouchers::SummarySave::Failed);
  EXPECT_EQ(vouchers::ModifySummary(place, {2024, 5, 3}, first), SummaryChange::Failed);
  EXPECT_EQ(vouchers::DeleteSummary(place, {2024, 5, 3}), SummaryChange::Failed);
  EXPECT_FALSE(platform::TableInTransaction());
}

}  // namespace
