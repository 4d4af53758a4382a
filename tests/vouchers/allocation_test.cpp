// Spreading an allocation line's amount over the account's columns, the
// schemes that give the ratios, and the work table row handed between the
// voucher window and the allocation window.
#include <gtest/gtest.h>

#include "platform/fs/file_io.h"
#include "platform/table/table.h"
#include "voucher_fixture.h"
#include "vouchers/allocation_request.h"
#include "vouchers/allocation_schemes.h"
#include "vouchers/allocation_shares.h"
#include "vouchers/allocation_tables.h"

namespace {

using core::Money;

std::vector<Money> Cents(std::initializer_list<std::int64_t> cents) {
  std::vector<Money> out;
  for (auto c : cents) out.push_back(Money::Cents(c));
  return out;
}

// An amount on the account's own side counts as positive and one on the other side as negative: a
// credit of 100000 cents is -100000 for a 真 account and 100000 for a 假 one.
TEST(AllocationAmount, SignedByTheAccountsSide) {
  struct Case {
    std::int64_t debit, credit;
    const char* direction;
    std::int64_t expected;
  };
  for (const Case& c : {Case{100000, 0, "真", 100000}, Case{0, 100000, "真", -100000}, Case{100000, 0, "假", -100000},
                        Case{0, 100000, "假", 100000}}) {
    SCOPED_TRACE(std::to_string(c.debit) + "/" + std::to_string(c.credit) + c.direction);
    EXPECT_EQ(vouchers::AllocationAmount(Money::Cents(c.debit), Money::Cents(c.credit), c.direction),
              Money::Cents(c.expected));
  }
}

TEST(SharesByRatios, EachToTheCentAndAddingUpToTheAmount) {
  struct Case {
    const char* name;
    std::int64_t amountCents;
    std::vector<double> ratios;
    std::vector<Money> expected;
  };
  // The first column takes up whatever rounding or surplus ratios leave over. For 10 cents at
  // 33/33/34 the parts 3.3, 3.3 and 3.4 round to 3 each, 9 in all, and the missing cent makes the
  // first 4. For 10000 at 60/40.5 the parts 6000 and 4050 are 50 too many, so the first falls to
  // 5950. A negative amount mirrors the positive one.
  const std::vector<Case> cases{
      {"60/40", 100000, {60, 40}, Cents({60000, 40000})},
      {"cent adjustment", 10, {33, 33, 34}, Cents({4, 3, 3})},
      {"ratios over 100", 10000, {60, 40.5}, Cents({5950, 4050})},
      {"negative amount", -10, {33, 33, 34}, Cents({-4, -3, -3})},
      {"negative 60/40", -100000, {60, 40}, Cents({-60000, -40000})},
      {"a column the scheme lacks", 10000, {0, 100}, Cents({0, 10000})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto shares = vouchers::SharesByRatios(Money::Cents(c.amountCents), c.ratios);
    EXPECT_EQ(shares, c.expected);
    // Holds even where the ratios do not add up to 100, because the shares must book exactly the
    // line's amount.
    EXPECT_EQ(core::Sum(shares), Money::Cents(c.amountCents));
  }
}

// Adding only whole parts would go wrong both ways: 50.5 and 49.5 would give 99 and be refused,
// while 0.5 and 100 would give 100 and pass. An empty list adds up to 0 and is refused.
TEST(RatiosAddUpTo100, ExactlyAndNotByTruncatedParts) {
  EXPECT_TRUE(vouchers::RatiosAddUpTo100({25, 25, 25, 25}));
  EXPECT_TRUE(vouchers::RatiosAddUpTo100({33.3, 33.3, 33.4}));
  EXPECT_TRUE(vouchers::RatiosAddUpTo100({50.5, 49.5}));
  EXPECT_TRUE(vouchers::RatiosAddUpTo100({60, 40, 0}));
  EXPECT_FALSE(vouchers::RatiosAddUpTo100({0.5, 100}));
  EXPECT_FALSE(vouchers::RatiosAddUpTo100({60, 39.99}));
  EXPECT_FALSE(vouchers::RatiosAddUpTo100({}));
}

// The result tells whether anything was changed. 30 and 50 yuan against 100 are 20 short, which
// the first column takes, giving 50 and 50. Columns that already match come back untouched with
// false.
TEST(BringColumnsToAmount, CorrectsTypedColumns) {
  auto columns = Cents({3000, 5000});
  EXPECT_TRUE(vouchers::BringColumnsToAmount(columns, Money::Yuan(100)));
  EXPECT_EQ(columns, Cents({5000, 5000}));
  columns = Cents({-3000, -5000});
  EXPECT_TRUE(vouchers::BringColumnsToAmount(columns, Money::Yuan(-100)));
  EXPECT_EQ(core::Sum(columns), Money::Yuan(-100));
  columns = Cents({6000, 4000});
  EXPECT_FALSE(vouchers::BringColumnsToAmount(columns, Money::Yuan(100)));
  EXPECT_EQ(columns, Cents({6000, 4000}));
}

// Gives each test a unit whose account 管理费用 has a structure table and a ledger, with 制造费用
// deliberately left without either. folder_ must stay declared before place_, because members are
// initialised in that order and place_ is built from it.
class AllocationTables : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(platform::TableCreate(place_.AllocationSchemes(), vouchers::AllocationSchemeTableDef().fields,
                                      voucherfixture::kTablePassword));
    // The first ten fields are the same for every voucher row; the account's own columns start at
    // index 10, here 办公费 and 差旅费.
    std::vector<platform::FieldDef> fields{
        {"年", platform::FieldType::Integer},      {"月", platform::FieldType::Integer},
        {"日", platform::FieldType::Integer},      {"号", platform::FieldType::Integer},
        {"摘要", platform::FieldType::Text, 200},  {"借方金额", platform::FieldType::Double},
        {"贷方金额", platform::FieldType::Double}, {"余额", platform::FieldType::Double},
        {"行次", platform::FieldType::Integer},    {"方向", platform::FieldType::Text, 2},
        {"办公费", platform::FieldType::Double},   {"差旅费", platform::FieldType::Double}};
    ASSERT_TRUE(platform::TableCreate(place_.AllocationStructure("管理费用"), fields, voucherfixture::kTablePassword));
    ASSERT_TRUE(platform::TableCreate(place_.AllocationLedger("管理费用"), fields, voucherfixture::kTablePassword));
    platform::TableHandle h = platform::TableOpen(place_.AllocationLedger("管理费用"), voucherfixture::kTablePassword);
    // The voucher 2026/3 no 4 was saved with line 2 apportioned; another voucher's row beside it.
    platform::TableAppendRecord(
        h, {platform::Value(2026), platform::Value(3), platform::Value(1), platform::Value(4), platform::Value("旧"),
            platform::Value(50.0), platform::Value(0.0), platform::Value(0.0), platform::Value(2),
            platform::Value("真"), platform::Value(20.0), platform::Value(30.0)});
    // Same month and day but voucher number 5, so a lookup that ignores the number would pick up a
    // wrong row.
    platform::TableAppendRecord(h, {platform::Value(2026), platform::Value(3), platform::Value(1), platform::Value(5),
                                    platform::Value("别的"), platform::Value(9.0)});
    platform::TableClose(h);
  }
  void TearDown() override { platform::TableCloseAll(); }

  testsupport::ScopedProgramFolder folder_;
  core::UnitBooks place_ = voucherfixture::MakeUnit(folder_);
};

// A scheme is identified by account and name together. Saving 甲 again replaces its 60/40 rows
// instead of adding to them, and the 甲 of 制造费用 stays apart.
TEST_F(AllocationTables, SchemesSavedReplacedAndReadPerAccount) {
  EXPECT_EQ(vouchers::SaveScheme(place_, "管理费用", "", {{"办公费", 100}}), "请填写一个便于识别的方案名称");
  EXPECT_EQ(vouchers::SaveScheme(place_, "管理费用", "甲", {{"办公费", 0.5}, {"差旅费", 100}}),
            "分配比例相加要等于100");
  EXPECT_EQ(vouchers::SaveScheme(place_, "管理费用", "甲", {{"办公费", 60}, {"差旅费", 40}}), "");
  EXPECT_EQ(vouchers::SaveScheme(place_, "制造费用", "甲", {{"电费", 100}}), "");
  EXPECT_EQ(vouchers::SaveScheme(place_, "管理费用", "乙", {{"差旅费", 100}}), "");
  EXPECT_EQ(vouchers::SaveScheme(place_, "管理费用", "甲", {{"办公费", 33.3}, {"差旅费", 66.7}}), "");
  EXPECT_EQ(vouchers::SchemeNames(place_, "管理费用"), (std::vector<std::string>{"乙", "甲"}));
  EXPECT_EQ(vouchers::ReadScheme(place_, "管理费用", "甲"), (vouchers::SchemeRows{{"办公费", 33.3}, {"差旅费", 66.7}}));
  EXPECT_EQ(vouchers::ReadScheme(place_, "制造费用", "甲"), (vouchers::SchemeRows{{"电费", 100}}));
  const auto columns = vouchers::AccountColumns(place_, "管理费用");
  EXPECT_EQ(columns, (std::vector<std::string>{"办公费", "差旅费"}));
  // 乙 has no row for 办公费, so that place is filled with 0. The ratios must line up with the columns
  // by position, as the shares are worked out that way.
  EXPECT_EQ(vouchers::SchemeRatios(place_, "管理费用", "乙", columns), (std::vector<double>{0, 100}));
}

TEST_F(AllocationTables, RefusalsBeforeTheAllocationWindowOpens) {
  auto line = [](const char* account, std::int64_t debit, std::int64_t credit) {
    auto l = voucherfixture::Line(account, debit, credit);
    l.kind = vouchers::kAllocationLine;
    return l;
  };
  auto generated = line("管理费用", 100, 0);
  generated.generated = true;
  auto detail = voucherfixture::Line("", 100, 0);
  detail.detailAccount = "甲";
  struct Case {
    const char* name;
    vouchers::VoucherLines lines;
    const char* message;
    bool silent;
  };
  // Each refused case departs from the first one. An account name holding a path gets the same
  // answer as an account without a structure table. A following detail line is refused without a
  // message, so the caller has to look at the silent flag as well as the text.
  const std::vector<Case> cases{
      {"fine", {line("管理费用", 100, 0)}, "", false},
      {"no amount", {line("管理费用", 0, 0)}, "请填写分摊金额", false},
      {"both sides", {line("管理费用", 10000, 5000)}, "借贷方同时存在数据怎么分摊的了？", false},
      {"generated", {generated}, "系统自制凭证，不能修改", false},
      {"no structure", {line("制造费用", 100, 0)}, "尚未创建多栏科目", false},
      {"a path for an account", {line("../x", 100, 0)}, "尚未创建多栏科目", false},
      {"a detail line follows", {line("管理费用", 100, 0), detail}, "", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Reset for each case, so a flag set by an earlier one cannot carry over.
    bool silent = false;
    EXPECT_EQ(vouchers::CheckAllocatable(place_, c.lines, 0, silent), c.message);
    EXPECT_EQ(silent, c.silent);
  }
}

// Follows one work table through preparing, opening, saving and clearing. Rows are told apart by
// line number, and each step builds on what the one before left in the table.
TEST_F(AllocationTables, TheWorkRowStartsFromTheStoredApportioningAndIsWrittenBack) {
  vouchers::AllocationShared shared{"管理费用", Money::Yuan(80), Money{}, "真", 2026, 3, 8, 4, 2, "办公用品"};
  ASSERT_TRUE(vouchers::PrepareAllocationWork(place_, shared));
  std::vector<std::string> names;
  std::vector<double> values;
  ASSERT_TRUE(vouchers::OpenAllocationRow(place_, shared, names, values)) << platform::TableLastError();
  ASSERT_EQ(names.size(), 12u);
  EXPECT_EQ(names[10], "办公费");
  // Day 8 and the debit of 80 come from the request, not from the stored row with its day 1 and
  // 50.0. Only the shares 20 and 30 are taken over, although they no longer add up to the amount.
  // The text fields at 4 and 9 read as 0.
  EXPECT_EQ(values, (std::vector<double>{2026, 3, 8, 4, 0, 80, 0, 0, 2, 0, 20, 30}));

  ASSERT_TRUE(vouchers::SaveAllocationRow(place_, shared, {Money::Yuan(50), Money::Yuan(30)}));
  shared.lineNo = 4;  // a second allocation line of the same account adds its own row
  ASSERT_TRUE(vouchers::OpenAllocationRow(place_, shared, names, values));
  EXPECT_EQ(values[10], 0);
  EXPECT_EQ(voucherfixture::Rows(vouchers::AllocationWorkPath(place_, "管理费用")).size(), 2u);
  shared.lineNo = 2;
  ASSERT_TRUE(vouchers::OpenAllocationRow(place_, shared, names, values));
  EXPECT_EQ(values[10], 50);
  EXPECT_EQ(values[11], 30);

  // An existing work table is used as it is.
  ASSERT_TRUE(vouchers::PrepareAllocationWork(place_, shared));
  EXPECT_EQ(voucherfixture::Rows(vouchers::AllocationWorkPath(place_, "管理费用")).size(), 2u);
  // A line that picks the account again starts afresh.
  ASSERT_TRUE(vouchers::ClearLineApportioning(place_, "管理费用", 2));
  EXPECT_EQ(voucherfixture::Rows(vouchers::AllocationWorkPath(place_, "管理费用")).size(), 1u);
  EXPECT_FALSE(vouchers::SaveAllocationRow(place_, shared, {Money::Yuan(50), Money::Yuan(30)}));
  EXPECT_FALSE(vouchers::SaveAllocationRow(place_, {"管理费用", {}, {}, "真", 2026, 3, 8, 4, 4, ""}, {Money::Yuan(1)}));
}

}  // namespace
