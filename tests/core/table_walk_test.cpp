// The one walk of a table: every record or the reason, never the records read
// before a damaged block taken for the whole.
#include "core/table_walk.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/table/table.h"
#include "support/table_damage.h"
#include "support/test_support.h"

namespace {

constexpr int kRows = 700;  // three blocks of records

class TableWalk : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(platform::TableCreate(
        path_, {{"年", platform::FieldType::Integer, 4}, {"号", platform::FieldType::Integer, 4}}))
        << platform::TableLastError();
    const platform::TableHandle h = platform::TableOpen(path_);
    ASSERT_NE(h, 0) << platform::TableLastError();
    for (int i = 1; i <= kRows; ++i)
      ASSERT_TRUE(platform::TableAppendRecord(h, {platform::FieldValue(2026), platform::FieldValue(i)}));
    platform::TableClose(h);
  }
  void TearDown() override { platform::TableCloseAll(); }

  testsupport::ScopedProgramFolder folder_;
  std::string path_ = folder_.path() + "/pz.edb";
};

TEST_F(TableWalk, AWholeTableGivesEveryRecord) {
  const platform::TableHandle h = platform::TableOpen(path_);
  int sum = 0;
  const core::Reading<std::size_t> walk =
      core::WalkTable(h, [&](const platform::Record& r) { sum += static_cast<int>(r.Num("号")); });
  ASSERT_TRUE(walk) << walk.Refusal();
  EXPECT_EQ(*walk, static_cast<std::size_t>(kRows));
  EXPECT_EQ(sum, kRows * (kRows + 1) / 2);
}

// A damaged last block refuses the plain walk, the keyed walk and a search that
// did not find its record before it, naming the file; a search that found its
// record in a block before the damage has what it needs.
TEST_F(TableWalk, ADamagedBlockRefusesEveryWalkThatReachesIt) {
  testsupport::DamageRecordBlocks(path_);
  const platform::TableHandle h = platform::TableOpen(path_);
  ASSERT_NE(h, 0) << platform::TableLastError();
  const auto none = [](const platform::Record&) {};
  const core::Reading<std::size_t> walks[] = {
      core::WalkTable(h, none),
      core::WalkTable(h, none, platform::RecordKey{2026, std::nullopt, std::nullopt}),
      core::SearchTable(h, [](const platform::Record& r) { return r.Num("号") != kRows; }),
  };
  for (const core::Reading<std::size_t>& walk : walks) {
    ASSERT_FALSE(walk);
    EXPECT_NE(walk.Refusal().find("pz.edb"), std::string::npos) << walk.Refusal();
  }
  platform::TableClose(h);
  platform::TableCloseAll();
  const platform::TableHandle again = platform::TableOpen(path_);
  const core::Reading<std::size_t> found =
      core::SearchTable(again, [](const platform::Record& r) { return r.Num("号") != 3; });
  ASSERT_TRUE(found) << found.Refusal();
  EXPECT_EQ(*found, 3u);
}

}  // namespace
