#pragma once
// Amounts written in Chinese capital money figures (大写金额), as on invoices,
// cheques and claim forms: 壹贰叁肆伍陆柒捌玖 with 拾佰仟万亿 and 元角分整.
#include <cstdint>
#include <string>

namespace platform {

// The amount rounded to whole cents (half away from zero, on the decimal the
// double stands for, so 2.345 gives 2.35), in capital figures:
//   0          -> 零元整             10         -> 壹拾元整
//   0.05       -> 伍分               100.5      -> 壹佰元零伍角
//   1680.32    -> 壹仟陆佰捌拾元零叁角贰分
//   1000000.01 -> 壹佰万元零壹分     -100       -> 负壹佰元整
// Rules: one 零 for each run of skipped places, none for zeros that a 万 or
// 亿 just written stands for (壹拾万柒仟元整); 零 between 元 and 角 when the
// units place is empty (壹拾元零伍角); 整 only when there are neither 角 nor
// 分; no 元 when the amount is below one yuan; 负 before a negative amount.
// Amounts of 10^16 yuan or more (either sign) and values that are not numbers
// are refused: false and an empty text.
bool MoneyToCapitalText(double amount, std::string& text);
std::string MoneyToCapitalText(double amount);  // empty when refused
bool MoneyCentsToCapitalText(std::int64_t cents, std::string& text);
std::string MoneyCentsToCapitalText(std::int64_t cents);  // empty when refused

}  // namespace platform
