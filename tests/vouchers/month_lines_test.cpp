// Reading a month of stored voucher lines for a summary, and its highest
// voucher number: fields found by position once per table, so a table whose
// fields come in another order reads the same; a table without a field the
// reading needs, or with an amount that is no money, is refused, never read
// as blanks and zeros; marked lines and other periods never count.
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <optional>
#include <tuple>

#include "accounts/account_tables.h"
#include "platform/fs/file_ops.h"
#include "platform/table/table.h"
#include "support/whole_reading.h"
#include "voucher_fixture.h"
#include "vouchers/summary_tables.h"

namespace {

using vouchers::VoucherLine;

// The usual field list in the order `order` gives (positions in it), fields
// not named left out.
std::vector<platform::FieldDef> Reordered(const std::vector<int>& order) {
  const std::vector<platform::FieldDef>& usual = accounts::VoucherTableDef().fields;
  std::vector<platform::FieldDef> fields;
  for (int i : order) fields.push_back(usual[i]);
  return fields;
}

std::vector<int> UsualOrder() {
  std::vector<int> order(accounts::VoucherTableDef().fields.size());
  std::iota(order.begin(), order.end(), 0);
  return order;
}

std::vector<int> ReversedOrder() {
  std::vector<int> order = UsualOrder();
  std::reverse(order.begin(), order.end());
  return order;
}

// The usual order without the field of that name.
std::vector<int> Without(const std::string& name) {
  std::vector<int> order;
  for (int i : UsualOrder())
    if (accounts::VoucherTableDef().fields[i].name != name) order.push_back(i);
  return order;
}

struct StoredLine {
  VoucherLine line;
  bool marked = false;
};

// Makes "pz.edb" anew with the fields in `order`, holding `lines`.
void WriteLines(const core::UnitBooks& place, const std::vector<int>& order, const std::vector<StoredLine>& lines) {
  ASSERT_TRUE(platform::DeleteFileAt(place.VoucherLines()));
  ASSERT_TRUE(platform::TableCreate(place.VoucherLines(), Reordered(order), voucherfixture::kTablePassword));
  platform::TableHandle h = platform::TableOpen(place.VoucherLines(), voucherfixture::kTablePassword);
  ASSERT_NE(h, 0) << platform::TableLastError();
  for (const StoredLine& s : lines) {
    const std::vector<platform::FieldValue> usual = vouchers::LineToValues(s.line);
    std::vector<platform::FieldValue> values;
    for (int i : order) values.push_back(usual[i]);
    ASSERT_TRUE(platform::TableAppendRecord(h, values)) << platform::TableLastError();
    if (s.marked) {
      ASSERT_TRUE(platform::TableDeleteCurrent(h));
    }
  }
  ASSERT_TRUE(platform::TableClose(h)) << platform::TableLastError();
}

VoucherLine MonthLineAt(int year, int month, int number, int day, const std::string& account, std::int64_t debitCents,
                        std::int64_t creditCents, const std::string& direction = "真") {
  VoucherLine l = voucherfixture::Line(account, debitCents, creditCents);
  l.year = year;
  l.month = month;
  l.number = number;
  l.day = day;
  l.direction = direction;
  l.narration = "摘要" + std::to_string(number);
  l.maker = "张";
  return l;
}

// What a summary reads of a line, stored or read back.
using SummaryFields = std::tuple<int, int, int, int, std::string, core::Money, core::Money, std::string>;
template <typename Line>
SummaryFields FieldsOf(const Line& l) {
  return {l.year, l.month, l.day, l.number, l.account, l.debit, l.credit, l.direction};
}

// The unmarked stored lines of May 2024, in table order.
std::vector<SummaryFields> StoredMay(const std::vector<StoredLine>& lines) {
  std::vector<SummaryFields> may;
  for (const StoredLine& s : lines)
    if (!s.marked && s.line.year == 2024 && s.line.month == 5) may.push_back(FieldsOf(s.line));
  return may;
}

// May 2024 as ReadMonthLines gives it; none when it was refused (`why` says why).
std::optional<std::vector<SummaryFields>> ReadMay(const core::UnitBooks& place, std::string& why) {
  const core::Reading<vouchers::SummaryLines> read = vouchers::ReadMonthLines(place, 2024, 5);
  why = read.Refusal();
  if (!read) return std::nullopt;
  std::vector<SummaryFields> may;
  for (const vouchers::SummaryLine& l : *read) may.push_back(FieldsOf(l));
  return may;
}

class MonthLines : public ::testing::Test {
 protected:
  void TearDown() override { platform::TableCloseAll(); }

  testsupport::ScopedProgramFolder folder;
  core::UnitBooks place = voucherfixture::MakeUnit(folder);
  // May 2024 with a gap in its numbers (1, 2, 5) and a marked voucher 9; a
  // marked voucher alone in July; other years and months around them.
  const std::vector<StoredLine> lines{
      {MonthLineAt(2024, 5, 2, 9, "管理费用", 2550, 0)},
      {MonthLineAt(2024, 5, 1, 3, "库存现金", 10000, 0)},
      {MonthLineAt(2024, 5, 1, 3, "应收账款", 0, 10000, "假")},
      {MonthLineAt(2024, 5, 9, 20, "库存现金", 70000, 0), true},
      {MonthLineAt(2024, 4, 12, 30, "库存现金", 100, 0)},
      {MonthLineAt(2023, 5, 30, 31, "库存现金", 100, 0)},
      {MonthLineAt(2024, 5, 5, 28, "", 0, 2550)},  // a detail line: no general account
      {MonthLineAt(2024, 7, 4, 1, "库存现金", 100, 0), true},
  };
};

TEST_F(MonthLines, SameLinesWhateverTheFieldOrder) {
  for (const auto& [what, order] : {std::pair{"usual order", UsualOrder()}, {"reversed order", ReversedOrder()}}) {
    SCOPED_TRACE(what);
    WriteLines(place, order, lines);
    std::string why;
    EXPECT_EQ(ReadMay(place, why), StoredMay(lines)) << why;
  }
}

TEST_F(MonthLines, HighestNumberCountsOnlyTheMonthsUnmarkedLines) {
  const struct {
    int year, month, highest;
  } cases[] = {
      {2024, 5, 5},  // 1, 2 and 5: the marked 9 does not count
      {2024, 6, 0},  // no lines
      {2024, 7, 0},  // only a marked line
      {2024, 4, 12}, {2023, 5, 30},
  };
  for (const auto& [what, order] : {std::pair{"usual order", UsualOrder()}, {"reversed order", ReversedOrder()}}) {
    WriteLines(place, order, lines);
    for (const auto& c : cases)
      EXPECT_EQ(testsupport::Whole(vouchers::HighestVoucherNumber(place, c.year, c.month)), c.highest)
          << what << " " << c.year << "-" << c.month;
  }
}

TEST_F(MonthLines, RefusedWithoutAFieldOrWithAnAmountThatIsNoMoney) {
  const struct {
    const char* what;
    std::vector<int> order;
    std::vector<StoredLine> lines;
    std::optional<double> firstDebit;  // written over the first record's 借方金额
    const char* named;                 // the field the refusal names
  } cases[] = {
      {"no 贷方金额", Without("贷方金额"), lines, {}, "贷方金额"},
      {"no 日", Without("日"), lines, {}, "日"},
      {"no 方向", Without("方向"), lines, {}, "方向"},
      {"no 年, and no lines either", Without("年"), {}, {}, "年"},
      {"a debit beyond any amount", UsualOrder(), {{MonthLineAt(2024, 5, 1, 3, "库存现金", 0, 0)}}, 1e300, "借方金额"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    WriteLines(place, c.order, c.lines);
    if (c.firstDebit) {
      platform::TableHandle h = platform::TableOpen(place.VoucherLines(), voucherfixture::kTablePassword);
      ASSERT_TRUE(platform::TableFirst(h));
      ASSERT_TRUE(platform::TableWriteField(h, "借方金额", platform::Value(*c.firstDebit)));
      ASSERT_TRUE(platform::TableClose(h));
    }
    const core::Reading<vouchers::SummaryLines> read = vouchers::ReadMonthLines(place, 2024, 5);
    EXPECT_FALSE(read);
    EXPECT_NE(read.Refusal().find(c.named), std::string::npos) << read.Refusal();
  }
  WriteLines(place, Without("号"), lines);
  EXPECT_FALSE(vouchers::HighestVoucherNumber(place, 2024, 5));
}

// A month spread over several blocks of records, between other months and
// marked lines: every line is read once, in table order, and an amount that
// is no money far into the table is refused with its record named.
TEST_F(MonthLines, AMonthOverManyBlocksReadsEachLineOnceInOrder) {
  std::vector<StoredLine> many;
  for (int i = 0; i < 900; ++i) {
    const int month = i % 7 == 0 ? 4 : i % 5 == 0 ? 6 : 5;
    many.push_back({MonthLineAt(2024, month, i / 10 + 1, i % 28 + 1, "科目" + std::to_string(i % 13), i, 900 - i,
                                i % 2 ? "真" : "假"),
                    i % 11 == 3});
  }
  WriteLines(place, UsualOrder(), many);
  std::string why;
  EXPECT_EQ(ReadMay(place, why), StoredMay(many)) << why;
  EXPECT_EQ(testsupport::Whole(vouchers::HighestVoucherNumber(place, 2024, 5)), 90);

  // Record 800 (line 799, of May) in the fourth block.
  platform::TableHandle h = platform::TableOpen(place.VoucherLines(), voucherfixture::kTablePassword);
  ASSERT_TRUE(platform::TableGoTo(h, 800));
  ASSERT_TRUE(platform::TableWriteField(h, "借方金额", platform::Value(1e300)));
  ASSERT_TRUE(platform::TableClose(h));
  const core::Reading<vouchers::SummaryLines> damaged = vouchers::ReadMonthLines(place, 2024, 5);
  EXPECT_FALSE(damaged);
  EXPECT_NE(damaged.Refusal().find("第800条记录的借方金额"), std::string::npos) << damaged.Refusal();
}

}  // namespace
