/*
 * Checks how money amounts are written in Chinese capital figures, entered either as a double or
 * as a 64-bit count of whole cents. A parameterised table drives the form that returns the text,
 * and the remaining tests add the form that fills a string and returns whether it could. Refusal
 * must look the same through both: false with the string emptied, or an empty result.
 */
#include "platform/text/money_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

namespace {

struct MoneyCase {
  double amount;
  const char* capital;
};

class MoneyText : public ::testing::TestWithParam<MoneyCase> {};

TEST_P(MoneyText, WritesConventionalCapitalFigures) {
  EXPECT_EQ(platform::MoneyToCapitalText(GetParam().amount), GetParam().capital) << GetParam().amount;
}

// A zero in the 元 place puts 零 before the 角: 100.5 gives 壹佰元零伍角, while 1.5 gives 壹元伍角. 1.005 is
// stored as a double slightly below its written value and must still round up to 壹元零壹分.
INSTANTIATE_TEST_SUITE_P(
    Amounts, MoneyText,
    ::testing::Values(
        MoneyCase{0, "零元整"}, MoneyCase{0.05, "伍分"}, MoneyCase{0.5, "伍角"}, MoneyCase{10, "壹拾元整"},
        MoneyCase{15, "壹拾伍元整"}, MoneyCase{100.5, "壹佰元零伍角"}, MoneyCase{1.5, "壹元伍角"},
        MoneyCase{1.05, "壹元零伍分"}, MoneyCase{1680.32, "壹仟陆佰捌拾元零叁角贰分"},
        MoneyCase{107000.53, "壹拾万柒仟元零伍角叁分"}, MoneyCase{1000000.01, "壹佰万元零壹分"},
        MoneyCase{100010, "壹拾万零壹拾元整"}, MoneyCase{100700, "壹拾万零柒佰元整"},
        MoneyCase{100007000, "壹亿零柒仟元整"}, MoneyCase{100000001, "壹亿零壹元整"},
        MoneyCase{1234567890.12, "壹拾贰亿叁仟肆佰伍拾陆万柒仟捌佰玖拾元零壹角贰分"},
        MoneyCase{-310.5, "负叁佰壹拾元零伍角"},
        // Amounts round to whole cents, half away from zero.
        MoneyCase{2.345, "贰元叁角伍分"}, MoneyCase{-2.345, "负贰元叁角伍分"}, MoneyCase{1.005, "壹元零壹分"},
        MoneyCase{0.004, "零元整"}, MoneyCase{-0.004, "零元整"}, MoneyCase{1e-300, "零元整"},
        // Large amounts keep their exact cents.
        MoneyCase{5.6e12, "伍万陆仟亿元整"},
        // The highest section counts 万 of 亿; 亿 closes its section even when it is empty.
        MoneyCase{1e12, "壹万亿元整"}, MoneyCase{1000100000000, "壹万零壹亿元整"},
        MoneyCase{1000000000001, "壹万亿零壹元整"}, MoneyCase{1000000010000, "壹万亿零壹万元整"},
        MoneyCase{10050000000000, "壹拾万零伍佰亿元整"},
        MoneyCase{12345678901234.56, "壹拾贰万叁仟肆佰伍拾陆亿柒仟捌佰玖拾万壹仟贰佰叁拾肆元伍角陆分"},
        MoneyCase{1e13, "壹拾万亿元整"}, MoneyCase{10000000000000.01, "壹拾万亿元零壹分"},
        MoneyCase{123456789012.35, "壹仟贰佰叁拾肆亿伍仟陆佰柒拾捌万玖仟零壹拾贰元叁角伍分"},
        MoneyCase{9999999999999998, "玖仟玖佰玖拾玖万玖仟玖佰玖拾玖亿玖仟玖佰玖拾玖万玖仟玖佰玖拾捌元整"},
        MoneyCase{-9999999999999998, "负玖仟玖佰玖拾玖万玖仟玖佰玖拾玖亿玖仟玖佰玖拾玖万玖仟玖佰玖拾捌元整"}));

TEST(MoneyText, RefusesAmountsTooLargeOrNotNumbers) {
  // 1e16 is the first power of ten past the sixteen integer digits accepted above. 9.3e16 is
  // 9.3e18 in cents, more than an int64 holds, so the range must be tested before converting.
  for (double amount : {1e16, -1e16, 9.3e16, -9.3e16, 1e300, HUGE_VAL, -HUGE_VAL, std::nan("")}) {
    std::string text = "previous";
    EXPECT_FALSE(platform::MoneyToCapitalText(amount, text)) << amount;
    EXPECT_EQ(text, "") << amount;
    EXPECT_EQ(platform::MoneyToCapitalText(amount), "") << amount;
  }
  std::string text;
  EXPECT_TRUE(platform::MoneyToCapitalText(12.5, text));
  EXPECT_EQ(text, "壹拾贰元伍角");
}

TEST(MoneyTextCents, CoversTheLargestAmounts) {
  EXPECT_EQ(platform::MoneyCentsToCapitalText(100000000000000LL), "壹万亿元整");
  EXPECT_EQ(platform::MoneyCentsToCapitalText(-1), "负壹分");
  EXPECT_EQ(platform::MoneyCentsToCapitalText(999999999999999999LL),
            "玖仟玖佰玖拾玖万玖仟玖佰玖拾玖亿玖仟玖佰玖拾玖万玖仟玖佰玖拾玖元玖角玖分");
  // One cent more than the largest accepted amount, then the type's own limits; INT64_MIN has no
  // positive counterpart, so it cannot simply be negated.
  for (std::int64_t cents :
       {std::int64_t{1000000000000000000}, std::int64_t{-1000000000000000000}, INT64_MAX, INT64_MIN}) {
    std::string text = "previous";
    EXPECT_FALSE(platform::MoneyCentsToCapitalText(cents, text)) << cents;
    EXPECT_EQ(text, "") << cents;
  }
}

}  // namespace
