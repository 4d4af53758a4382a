// The unit's claim table: created once, claims saved, replaced after the
// question, found by month and loaded back; a replace whose write fails keeps
// the earlier claim.
#include <gtest/gtest.h>

#include <cmath>
#include <tuple>

#include "core/table_walk.h"
#include "documents/travel_claim_store.h"
#include "platform/fs/file_io.h"
#include "platform/table/table.h"
#include "support/failing_writes.h"
#include "travel_fixture.h"

namespace {

std::string FileBytes(const std::string& path) {
  std::string bytes;
  platform::ReadFileBytes(path, bytes);
  return bytes;
}

using documents::ClaimSaveOutcome;
using documents::ClaimSearch;
using travelfixture::MarchClaim;

// Every test starts with the claim table already made in a folder of its own; a test that needs
// the table missing can't use this fixture.
class TravelStore : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    ASSERT_TRUE(documents::EnsureTravelClaimTable(unit.Books(), &error)) << error;
  }

  // Saves and answers the replace question with `replace`. The counter restarts on each call, so
  // `asked` tells about the last save alone: 0 means the number was free.
  ClaimSaveOutcome Save(const documents::TravelClaim& claim, bool replace = true) {
    asked = 0;
    return documents::SaveTravelClaim(unit.Books(), claim,
                                      [&] {
                                        ++asked;
                                        return replace;
                                      })
        .outcome;
  }
  // Checks the outcome itself as well as returning the numbers, so a call whose result is dropped
  // still tests something.
  std::vector<std::int32_t> Numbers(int year, int month, ClaimSearch expected = ClaimSearch::Found) {
    std::vector<std::int32_t> numbers;
    std::string error;
    EXPECT_EQ(documents::FindTravelClaimNumbers(unit.Books(), year, month, numbers, &error), expected) << error;
    return numbers;
  }
  // Numbers of the stored records in table order, duplicates and all.
  std::vector<std::int64_t> Records() const {
    // Walks the table directly rather than through the store's search, which lists a number once
    // and would hide a duplicate record.
    std::vector<std::int64_t> numbers;
    platform::TableHandle h = platform::TableOpen(unit.Path("clbx.edb"), travelfixture::kTravelPassword);
    EXPECT_TRUE(core::WalkTable(h, [&](const platform::Record& r) { numbers.push_back(std::llround(r.Num("编号"))); }));
    platform::TableClose(h);
    return numbers;
  }

  travelfixture::TravelUnit unit;
  int asked = 0;
};

TEST_F(TravelStore, TheTableIsCreatedSealedOnceAndThenLeftAlone) {
  ASSERT_TRUE(platform::FileExists(unit.Path("clbx.edb")));
  EXPECT_EQ(platform::TableOpen(unit.Path("clbx.edb")), 0);  // never without the password
  ASSERT_EQ(Save(MarchClaim(5)), ClaimSaveOutcome::Saved);
  std::string error;
  // Called a second time on a table that holds a claim: it must succeed and leave record 5 in
  // place.
  EXPECT_TRUE(documents::EnsureTravelClaimTable(unit.Books(), &error));
  EXPECT_EQ(Records(), (std::vector<std::int64_t>{5}));
}

TEST_F(TravelStore, AClaimWithChineseTextsAndSeparatorsComesBackWhole) {
  // The texts carry ",", "&", "!" and "|" on purpose, in header and legs alike, to show that none
  // of them splits a stored field. The added leg has no amounts, so empty figures make the trip
  // too.
  documents::TravelClaim claim = MarchClaim(7, 9, "验收,调试&培训!");
  claim.header.name = "欧阳|娜娜";
  claim.legs.push_back({"3", "7", "上海!虹桥", "北京&南站"});
  ASSERT_EQ(Save(claim), ClaimSaveOutcome::Saved);

  documents::TravelClaim loaded;
  ASSERT_TRUE(documents::LoadTravelClaim(unit.Books(), 7, 2024, 3, loaded));
  EXPECT_EQ(loaded.number, 7);
  EXPECT_EQ(loaded.legs, claim.legs);
  // MarchClaim sets the time to 15:30, so the loaded header equals the saved one only after that
  // time is taken off.
  documents::TravelHeader expected = claim.header;
  expected.claimDate = platform::MakeDateTime(2024, 3, 9);  // the date alone is kept
  EXPECT_EQ(loaded.header, expected);
}

TEST_F(TravelStore, SavingAnExistingNumberAsksAndReplacesItAtTheEnd) {
  ASSERT_EQ(Save(MarchClaim(5, 9, "第一次")), ClaimSaveOutcome::Saved);
  ASSERT_EQ(Save(MarchClaim(6)), ClaimSaveOutcome::Saved);
  EXPECT_EQ(asked, 0);

  // The question is put once and declined, so the purpose loaded afterwards must still be the
  // first one.
  EXPECT_EQ(Save(MarchClaim(5, 9, "取消的"), false), ClaimSaveOutcome::Cancelled);
  EXPECT_EQ(asked, 1);
  documents::TravelClaim kept;
  ASSERT_TRUE(documents::LoadTravelClaim(unit.Books(), 5, 2024, 3, kept));
  EXPECT_EQ(kept.header.purpose, "第一次");

  EXPECT_EQ(Save(MarchClaim(5, 10, "第二次")), ClaimSaveOutcome::Saved);
  EXPECT_EQ(asked, 1);
  // The replaced claim moves behind number 6, and the month search below follows the same table
  // order.
  EXPECT_EQ(Records(), (std::vector<std::int64_t>{6, 5}));
  ASSERT_TRUE(documents::LoadTravelClaim(unit.Books(), 5, 2024, 3, kept));
  EXPECT_EQ(kept.header.purpose, "第二次");
  EXPECT_EQ(Numbers(2024, 3), (std::vector<std::int32_t>{6, 5}));
}

TEST_F(TravelStore, AReplaceWhoseWriteFailsKeepsTheEarlierClaim) {
  ASSERT_EQ(Save(MarchClaim(5, 9, "原来的")), ClaimSaveOutcome::Saved);
  // The whole file is kept for comparison, since a failed replace must leave every byte as it was,
  // not only the claim that loads.
  const std::string before = FileBytes(unit.Path("clbx.edb"));

  documents::ClaimSaveResult result;
  // Writes fail only while the callback runs, so the result is carried out by reference and the
  // checks after it work on a normal disk.
  testsupport::WithFileWritesFailing(
      [&] { result = documents::SaveTravelClaim(unit.Books(), MarchClaim(5, 9, "新的"), [] { return true; }); });
  EXPECT_EQ(result.outcome, ClaimSaveOutcome::Failed);
  EXPECT_FALSE(result.error.empty());
  // A failed save must also end its transaction, or later table work would still fall inside it.
  EXPECT_FALSE(platform::TableInTransaction());

  EXPECT_EQ(FileBytes(unit.Path("clbx.edb")), before);
  documents::TravelClaim kept;
  ASSERT_TRUE(documents::LoadTravelClaim(unit.Books(), 5, 2024, 3, kept));
  EXPECT_EQ(kept.header.purpose, "原来的");
  EXPECT_EQ(Records(), (std::vector<std::int64_t>{5}));
}

TEST_F(TravelStore, AMonthListsItsNumbersOnceInTableOrder) {
  // Number 8 has the right month in the wrong year and 9 the right year in the wrong month, so the
  // search has to match both. The numbers are out of order to tell table order from sorted order.
  for (const auto& [number, year, month] : {std::tuple{12, 2024, 3}, std::tuple{3, 2024, 3}, std::tuple{8, 2023, 3},
                                            std::tuple{7, 2024, 3}, std::tuple{9, 2024, 4}}) {
    documents::TravelClaim c = MarchClaim(number);
    c.header.claimDate = platform::MakeDateTime(year, month, 28);
    ASSERT_EQ(Save(c), ClaimSaveOutcome::Saved);
  }
  // A second record of 3 written before saves replaced: listed once, the first loads.
  platform::TableHandle h = platform::TableOpen(unit.Path("clbx.edb"), travelfixture::kTravelPassword);
  // Appended directly, because a save would replace the first record of 3. Its header text is
  // short and lacks the name, which is how the load below shows which record it took.
  platform::TableAppendRecord(h, {platform::Value(3), platform::Value(platform::MakeDateTime(2024, 3, 1)),
                                  platform::Value("2024,3,1,旧的"), platform::Value("")});
  platform::TableClose(h);

  // Number 3 keeps the place of its first record, between 12 and 7, though its second one stands
  // last.
  EXPECT_EQ(Numbers(2024, 3), (std::vector<std::int32_t>{12, 3, 7}));
  EXPECT_EQ(Numbers(2023, 3), (std::vector<std::int32_t>{8}));
  Numbers(2024, 5, ClaimSearch::None);
  documents::TravelClaim first;
  ASSERT_TRUE(documents::LoadTravelClaim(unit.Books(), 3, 2024, 3, first));
  EXPECT_EQ(first.header.name, "张三");
  // Number 8 lies in March 2023: asked for March 2024 it still loads.
  ASSERT_TRUE(documents::LoadTravelClaim(unit.Books(), 8, 2024, 3, first));
  EXPECT_EQ(first.number, 8);
  // A number that stands nowhere in the table does not load.
  EXPECT_FALSE(documents::LoadTravelClaim(unit.Books(), 99, 2024, 3, first));
}

// Uses a bare unit instead of the fixture, so the table is never made. A search then reports no
// claims rather than a failure, and takes a null error pointer; a save fails with a text to show.
TEST(TravelStoreWithoutTable, SearchesFindNothingAndSavesSayWhy) {
  travelfixture::TravelUnit unit;
  std::vector<std::int32_t> numbers;
  EXPECT_EQ(documents::FindTravelClaimNumbers(unit.Books(), 2024, 3, numbers, nullptr), ClaimSearch::None);
  const documents::ClaimSaveResult r = documents::SaveTravelClaim(unit.Books(), MarchClaim(1), [] { return true; });
  EXPECT_EQ(r.outcome, ClaimSaveOutcome::Failed);
  EXPECT_FALSE(r.error.empty());
}

}  // namespace
