#include "platform/text/money_text.h"

#include <gtest/gtest.h>

namespace {

struct MoneyCase {
  double amount;
  const char* capital;
};

class MoneyText : public ::testing::TestWithParam<MoneyCase> {};

TEST_P(MoneyText, WritesConventionalCapitalFigures) {
  EXPECT_EQ(platform::MoneyToCapitalText(GetParam().amount), GetParam().capital) << GetParam().amount;
}

INSTANTIATE_TEST_SUITE_P(
    Amounts, MoneyText,
    ::testing::Values(
        MoneyCase{0, "零元整"},
        MoneyCase{0.05, "伍分"},
        MoneyCase{0.5, "伍角"},
        MoneyCase{10, "壹拾元整"},
        MoneyCase{15, "壹拾伍元整"},
        MoneyCase{100.5, "壹佰元零伍角"},
        MoneyCase{1.5, "壹元伍角"},
        MoneyCase{1.05, "壹元零伍分"},
        MoneyCase{1680.32, "壹仟陆佰捌拾元零叁角贰分"},
        MoneyCase{107000.53, "壹拾万柒仟元零伍角叁分"},
        MoneyCase{1000000.01, "壹佰万元零壹分"},
        MoneyCase{100010, "壹拾万零壹拾元整"},
        MoneyCase{100700, "壹拾万零柒佰元整"},
        MoneyCase{100007000, "壹亿零柒仟元整"},
        MoneyCase{100000001, "壹亿零壹元整"},
        MoneyCase{1234567890.12, "壹拾贰亿叁仟肆佰伍拾陆万柒仟捌佰玖拾元零壹角贰分"},
        MoneyCase{-310.5, "负叁佰壹拾元零伍角"},
        // Amounts round to whole cents, half away from zero.
        MoneyCase{2.345, "贰元叁角伍分"},
        MoneyCase{0.004, "零元整"}));

TEST(MoneyTextCents, CoversTheLargestAmounts) {
  EXPECT_EQ(platform::MoneyCentsToCapitalText(100000000000000LL), "壹万亿元整");
  EXPECT_EQ(platform::MoneyCentsToCapitalText(-1), "负壹分");
}

}  // namespace
