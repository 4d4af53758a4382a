// Exact amounts: conversion from stored doubles and typed text, rounding,
// overflow, and shares that add up to the amount.
#include "core/money.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <random>

namespace {

using core::Money;

// Stands for an invalid Money in the expected columns. The lowest valid amount used here is
// INT64_MIN + 1, so the marker is never mistaken for an amount.
constexpr std::int64_t kInvalid = std::numeric_limits<std::int64_t>::min();

// Asks for Units() only when the amount is valid, so a failed conversion can be compared like any
// other result.
std::int64_t UnitsOf(Money m) { return m.IsValid() ? m.Units() : kInvalid; }

std::vector<std::int64_t> UnitsOf(const std::vector<Money>& amounts) {
  std::vector<std::int64_t> out;
  for (Money m : amounts) out.push_back(UnitsOf(m));
  return out;
}

// One unit is 0.0001, so 12.5 becomes 125000. The fifth decimal decides the rounding as it reads
// in decimal: 1.00005 is 10000.5 units and gives 10001, although the stored double lies just below
// the half. The int64 range ends near 9.22e14, which is why 9.2e14 converts and 9.3e14 is invalid.
TEST(Money, FromStoredDoubleRoundsTheDecimalItStandsFor) {
  const struct {
    double stored;
    std::int64_t units;
  } cases[] = {
      {0.1, 1000},
      {-0.1, -1000},
      {12.5, 125000},
      {1.00005, 10001},  // stored as 1.0000499999..., still a half
      {-1.00005, -10001},
      {0.00005, 1},
      {-0.00005, -1},
      {0.00004999, 0},
      {12.34567, 123457},
      {1e-20, 0},
      {-0.0, 0},
      {123456789.1234, 1234567891234},
      {9.2e14, 9200000000000000000},
      {-9.2e14, -9200000000000000000},
      {9.3e14, kInvalid},
      {1e300, kInvalid},
      {std::numeric_limits<double>::infinity(), kInvalid},
      {std::numeric_limits<double>::quiet_NaN(), kInvalid},
  };
  for (const auto& c : cases) EXPECT_EQ(UnitsOf(Money::FromDouble(c.stored)), c.units) << c.stored;
}

// Commas are optional, but once used they must split the whole part into threes: "1,234,567" is
// read, "1234,567" and "12,345,67" are refused. A refusal is an empty optional, which keeps it
// apart from a typed zero; "0.00004" is accepted and rounds to 0.
TEST(Money, ParsesTypedAmounts) {
  const struct {
    const char* text;
    std::optional<std::int64_t> units;
  } cases[] = {
      {"12", 120000},
      {"1,234.5", 12345000},
      {"1,234,567", 12345670000},
      {"-0.01", -100},
      {"+3.25", 32500},
      {"  7.5  ", 75000},
      {".5", 5000},
      {"5.", 50000},
      {"12.34567", 123457},  // the fifth decimal rounds, halves away from zero
      {"-12.34565", -123457},
      {"0.00004", 0},
      {"923000000000000", std::nullopt},  // beyond the range
      {"", std::nullopt},
      {"   ", std::nullopt},
      {"-", std::nullopt},
      {".", std::nullopt},
      {"abc", std::nullopt},
      {"12元", std::nullopt},
      {"1e3", std::nullopt},
      {"1.2.3", std::nullopt},
      {"1,23", std::nullopt},
      {"12,345,67", std::nullopt},
      {"1234,567", std::nullopt},
      {",123", std::nullopt},
      {"123,", std::nullopt},
      {"1,,234", std::nullopt},
      {"1, 234", std::nullopt},
      {"0.1,2", std::nullopt},
  };
  for (const auto& c : cases) {
    const auto parsed = Money::Parse(c.text);
    // Must stop the test on a mismatch: past this point a parsed amount implies an expected one,
    // so *c.units below can be read.
    ASSERT_EQ(parsed.has_value(), c.units.has_value()) << c.text;
    if (parsed) {
      EXPECT_EQ(parsed->Units(), *c.units) << c.text;
    }
  }
}

// Stricter than Money::Parse about decimals and more lenient about blanks. A non-zero digit after
// the second decimal refuses the text instead of being rounded, so "12.345" fails while "12.340"
// gives 12.34; blank text counts as 0, where Parse refuses it. A nullptr amount marks an expected
// refusal.
TEST(Money, FenAmountsAreExactOrRefusedNeverZero) {
  const std::vector<std::pair<const char*, const char*>> cases{
      {"", "0"},          {"  ", "0"},          {"12.5", "12.5"},    {" 1,234.50 ", "1234.5"},
      {"-3", "-3"},       {"12.340", "12.34"},  {"0.01", "0.01"},    {"999999999999.99", "999999999999.99"},
      {".", nullptr},     {"abc", nullptr},     {"12.5元", nullptr}, {"1e15", nullptr},
      {"1e39", nullptr},  {"0.00001", nullptr}, {"12.345", nullptr}, {"1000000000000000", nullptr},
      {"0.001", nullptr}, {"1.23450", nullptr}};
  for (auto [text, amount] : cases) {
    const std::optional<core::Money> read = core::ParseFenAmount(text);
    if (amount) {
      ASSERT_TRUE(read) << text;
      EXPECT_EQ(read->ToText(), amount) << text;
    } else {
      EXPECT_EQ(read, std::nullopt) << text;
    }
  }
}

TEST(Money, TextIsTheExactDecimalWithoutTrailingZeros) {
  const struct {
    std::int64_t units;
    const char* text;
  } cases[] = {
      {125000, "12.5"}, {-1, "-0.0001"},    {1000000, "100"},
      {0, "0"},         {-125000, "-12.5"}, {1234, "0.1234"},
      {-10000, "-1"},   {100, "0.01"},      {INT64_MAX, "922337203685477.5807"},
  };
  // Amounts below one keep their leading zeros: 1234 units print as 0.1234 and -1 as -0.0001.
  for (const auto& c : cases) EXPECT_EQ(Money::FromUnits(c.units).ToText(), c.text) << c.units;
  EXPECT_EQ(Money::Invalid().ToText(), "");
  // Text and double agree with the typed amount.
  EXPECT_EQ(Money::Parse("1,234.5678")->ToText(), "1234.5678");
  EXPECT_EQ(Money::Parse("1,234.5678")->ToDouble(), 1234.5678);
}

// Both texts round to the fen first: 12345 units are 123.45 fen and show 1.23, while -12350 are
// -123.5 fen and show -1.24. The sign takes no part in the grouping, hence "-100,000.00". An
// invalid amount gives empty text, not a zero.
TEST(Money, ShownAsMoneyWithTwoDecimalsAndGroupedOnRequest) {
  const struct {
    Money amount;
    const char* plain;
    const char* grouped;
  } cases[] = {
      {Money::Cents(13681501), "136815.01", "136,815.01"},
      {Money::Cents(-30), "-0.30", "-0.30"},
      {Money{}, "0.00", "0.00"},
      {Money::Yuan(1000000), "1000000.00", "1,000,000.00"},
      {Money::Yuan(-100000), "-100000.00", "-100,000.00"},
      {Money::Yuan(999), "999.00", "999.00"},
      {Money::FromUnits(12345), "1.23", "1.23"},  // below the fen: halves away from zero
      {Money::FromUnits(-12350), "-1.24", "-1.24"},
      {Money::FromUnits(-49), "0.00", "0.00"},  // no "-0.00"
      {Money::Cents(92233720368547758), "922337203685477.58", "922,337,203,685,477.58"},
      {Money::FromUnits(INT64_MIN + 1), "-922337203685477.58", "-922,337,203,685,477.58"},
      {Money::Invalid(), "", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(core::CentsText(c.amount), c.plain) << c.plain;
    EXPECT_EQ(core::GroupedCentsText(c.amount), c.grouped) << c.grouped;
  }
}

// A table keeps amounts as doubles: every fen amount up to the largest stored
// one comes back exactly, and the fen after it already does not.
TEST(Money, AmountsUpToTheLargestStoredOneSurviveATable) {
  // The round trip a table puts an amount through: out as a double, back through FromDouble,
  // compared exactly.
  const auto survives = [](Money m) { return Money::FromDouble(m.ToDouble()) == m; };
  const Money largest = core::kLargestStoredAmount;
  EXPECT_EQ(core::CentsText(largest), "9999999999999.99");
  // A fixed seed makes a failure repeat with the same amounts.
  std::mt19937_64 random(7);
  for (int i = 0; i < 200000; ++i) {
    // The remainder runs from 0 to 999,999,999,999,999 fen, which is exactly the range from zero
    // to the largest stored amount.
    const Money m = Money::Cents(static_cast<std::int64_t>(random() % 1'000'000'000'000'000ULL));
    ASSERT_TRUE(survives(m) && survives(-m)) << m.ToText();
  }
  // Random draws seldom land at the upper end, where neighbouring doubles lie farthest apart, so
  // the last thousand fen are tried one by one.
  for (std::int64_t back = 0; back < 1000; ++back) {
    ASSERT_TRUE(survives(largest - Money::Cents(back))) << back;
    ASSERT_TRUE(survives(-largest + Money::Cents(back))) << back;
  }
  // A double keeps any fifteen significant digits; 10,000,000,000,000.01 needs sixteen.
  EXPECT_FALSE(survives(Money::Cents(1'000'000'000'000'001)));
  EXPECT_FALSE(survives(Money::Cents(9'999'999'999'999'999)));  // "99999999999999.99"
  // The limit itself still fits, on both sides of zero; one fen more does not.
  EXPECT_TRUE(core::FitsStoredAmount(largest));
  EXPECT_TRUE(core::FitsStoredAmount(-largest));
  EXPECT_FALSE(core::FitsStoredAmount(largest + Money::Cents(1)));
  EXPECT_FALSE(core::FitsStoredAmount(-largest - Money::Cents(1)));
  EXPECT_FALSE(core::FitsStoredAmount(Money::Invalid()));
}

// A fen is 100 units, so 50 is the half that moves outward to 100 and 49 falls back to 0. The sign
// only mirrors the result. 250 going to 300 and 150 to 200 rule out rounding halves to the even
// fen.
TEST(Money, RoundsToCentsHalvesAwayFromZero) {
  const struct {
    std::int64_t units;
    std::int64_t rounded;
  } cases[] = {
      {50, 100}, {-50, -100}, {49, 0}, {-49, 0}, {12350, 12400}, {12349, 12300}, {150, 200}, {250, 300}, {0, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(UnitsOf(Money::FromUnits(c.units).RoundToCents()), c.rounded) << c.units;
  // The largest value ends in 5807 units; the nearest fen below ends in 5800, so the result stays
  // in range.
  EXPECT_EQ(UnitsOf(Money::FromUnits(INT64_MAX).RoundToCents()), INT64_MAX - 7);
  EXPECT_EQ(UnitsOf(Money::FromUnits(INT64_MAX).RoundTo(Money::Yuan(1))), kInvalid);  // rounds up past the range
  // A step of zero has no multiples to round to, so the result is invalid instead of a division by
  // zero.
  EXPECT_EQ(UnitsOf(Money::Yuan(7).RoundTo(Money())), kInvalid);
}

// The exact decimal product is rounded once, straight to the step. 0.4951 x 0.01 is 0.004951,
// below half a fen, so it gives 0; rounding to units first would make it 0.0050 and then a whole
// fen. A finer step keeps more: 100 x 1.23456789 to one unit is 123.4568.
TEST(Money, MultipliesByARatioRoundingOnceOnTheDecimalProduct) {
  const struct {
    const char* amount;
    double ratio;
    Money step;
    const char* product;
  } cases[] = {
      {"1", 0.145, Money::Cents(1), "0.15"},  // 0.145 is stored as 0.14499999...
      {"-1", 0.145, Money::Cents(1), "-0.15"},
      {"0.10", 0.33, Money::Cents(1), "0.03"},
      {"0.5", 0.01, Money::Cents(1), "0.01"},
      {"0.4951", 0.01, Money::Cents(1), "0"},  // 0.004951: one rounding, not two
      {"1000", 0.6, Money::Cents(1), "600"},
      {"3", 1.0 / 3, Money::FromUnits(1), "1"},
      {"100", 1.23456789, Money::FromUnits(1), "123.4568"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Money::Parse(c.amount)->MultiplyByRatio(c.ratio, c.step).ToText(), c.product)
        << c.amount << " x " << c.ratio;
  // The product, 1.8e15, lies beyond the range of about 9.22e14 although both factors are valid.
  EXPECT_FALSE(Money::Yuan(900000000000000).MultiplyByRatio(2).IsValid());
  EXPECT_FALSE(Money::Yuan(1).MultiplyByRatio(std::numeric_limits<double>::infinity()).IsValid());
}

TEST(Money, LeavingTheRangeGivesAnInvalidValueThatStaysInvalid) {
  // 9e18 units, close under the int64 limit of about 9.22e18; another 3e13 yuan, or 3e17 units,
  // crosses it.
  const Money big = Money::Yuan(900000000000000);
  EXPECT_TRUE(big.IsValid());
  EXPECT_FALSE((big + Money::Yuan(30000000000000)).IsValid());
  EXPECT_FALSE((-big - Money::Yuan(30000000000000)).IsValid());
  // The factories scale to units and must catch the overflow themselves, before any arithmetic is
  // done.
  EXPECT_FALSE(Money::Yuan(1000000000000000).IsValid());
  EXPECT_FALSE(Money::Cents(INT64_MAX).IsValid());
  // 2 x big is out of range, yet taking big away again would lead back to a valid number; the sum
  // must not recover that way.
  Money sum = big + big;
  sum -= big;  // once invalid, a later operation does not bring it back
  EXPECT_FALSE(sum.IsValid());
  EXPECT_FALSE((-Money::Invalid()).IsValid());
  EXPECT_TRUE(std::isnan(Money::Invalid().ToDouble()));
  EXPECT_FALSE(core::Sum({big, big}).IsValid());
}

TEST(Money, ComparisonsAreExact) {
  // 0.1 + 0.2 is not 0.3 in doubles; in Money it is.
  EXPECT_EQ(Money::FromDouble(0.1) + Money::FromDouble(0.2), Money::FromDouble(0.3));
  EXPECT_LT(Money::FromUnits(-1), Money());
  // Parse returns an optional, and an empty one orders below every value, so a refused text would
  // fail here too.
  EXPECT_GT(Money::Parse("0.0001"), Money());
  EXPECT_NE(Money::Parse("100.0001"), Money::Yuan(100));
}

TEST(Money, AMillionLinesSumToTheExactTotal) {
  std::mt19937_64 random(20261212);
  // A million lines of at most 1e9 units each stay within 1e15, so neither the expected sum nor
  // the total can overflow.
  std::uniform_int_distribution<std::int64_t> cents(-10000000, 10000000);  // up to ±100,000.00
  std::int64_t expected = 0;
  Money total;
  for (int i = 0; i < 1000000; ++i) {
    const std::int64_t c = cents(random);
    expected += c * 100;
    const double stored = static_cast<double>(c) / 100;  // as a table keeps it
    // Each line becomes exact before it is added, so the tiny errors of the doubles cannot pile
    // up.
    total += Money::FromDouble(stored);
  }
  EXPECT_EQ(total.Units(), expected);
  EXPECT_EQ(Money::FromDouble(total.ToDouble()), total);
}

// Each share is total x weight / weightTotal rounded to the step, and the difference then goes to
// one share. For 0.10 by 33/33/34 every share rounds to 0.03, and the first takes the missing
// 0.01. An excess comes off the first share larger than it: 0.05 cannot give up 0.05, so the 100
// becomes 99.95. A weightTotal of 0 means the sum of the weights.
TEST(Money, AllocatedSharesAddUpToTheAmount) {
  const struct {
    const char* name;
    const char* total;
    std::vector<double> weights;
    double weightTotal;
    std::vector<std::int64_t> shares;
  } cases[] = {
      {"60/40 of 1000", "1000", {60, 40}, 100, {6000000, 4000000}},
      {"33/33/34 of 0.10: the first share takes the missing cent", "0.10", {33, 33, 34}, 100, {400, 300, 300}},
      {"60/40.5 of 100: the first share gives up the excess", "100", {60, 40.5}, 100, {595000, 405000}},
      {"a share too small for the excess: the next one takes it", "100", {0.05, 100}, 100, {500, 999500}},
      {"credit amount: the mirror image", "-0.10", {33, 33, 34}, 100, {-400, -300, -300}},
      {"weights out of their own sum", "100", {1, 1, 1}, 0, {333400, 333300, 333300}},
      {"no weight at all: the first share takes everything", "5", {0, 0}, 0, {50000, 0}},
      {"no share can take the excess alone", "0.01", {100, 100}, 100, {0, 100}},
      {"no weights, no shares", "5", {}, 0, {}},
  };
  for (const auto& c : cases) {
    const Money total = *Money::Parse(c.total);
    const auto shares = core::Allocate(total, c.weights, Money::Cents(1), c.weightTotal);
    EXPECT_EQ(UnitsOf(shares), c.shares) << c.name;
    // Without weights there are no shares, and an empty list cannot add up to 5.
    if (!shares.empty()) {
      EXPECT_EQ(core::Sum(shares), total) << c.name;
    }
  }
  // One unusable weight makes all shares invalid, not just its own; the list keeps one entry per
  // weight.
  EXPECT_EQ(UnitsOf(core::Allocate(Money::Yuan(1), {1, std::numeric_limits<double>::quiet_NaN()})),
            (std::vector<std::int64_t>{kInvalid, kInvalid}));
}

// Changes the typed columns in place so that they sum to the total, without rounding to fen. For
// 100, 2000 and 3000 against 4000 the excess is 1100, and 2000 is the first column above it,
// leaving 900. When none is large enough the columns are emptied in order: three times 100 against
// 50 gives 0, 0 and 50. Negative totals work as the mirror image.
TEST(Money, AdjustingTypedColumnsPutsTheDifferenceOnTheFirstThatCanTakeIt) {
  const struct {
    const char* name;
    std::vector<std::int64_t> shares;
    std::int64_t total;
    std::vector<std::int64_t> adjusted;
  } cases[] = {
      {"30 and 50 for 100: the first column becomes 50", {300000, 500000}, 1000000, {500000, 500000}},
      {"too much: the first column above the excess", {100, 2000, 3000}, 4000, {100, 900, 3000}},
      {"already right", {1, 2}, 3, {1, 2}},
      {"negative total, negative columns", {-300000, -500000}, -1000000, {-500000, -500000}},
      {"nothing positive to take from", {0, 0}, -100, {-100, 0}},
      {"spread over several columns", {100, 100, 100}, 50, {0, 0, 50}},
  };
  for (const auto& c : cases) {
    std::vector<Money> shares;
    for (std::int64_t u : c.shares) shares.push_back(Money::FromUnits(u));
    core::AdjustAllocationDifference(shares, Money::FromUnits(c.total));
    EXPECT_EQ(UnitsOf(shares), c.adjusted) << c.name;
  }
}

}  // namespace
