#include "platform/text/money_text.h"

#include <charconv>
#include <cmath>
#include <string_view>

namespace platform {
namespace {

const char* const kDigits[] = {"零", "壹", "贰", "叁", "肆", "伍", "陆", "柒", "捌", "玖"};
const char* const kPlaces[] = {"", "拾", "佰", "仟"};
// Units of the four-digit sections from the lowest; amounts stay below 10^16 yuan,
// so the highest section counts 万 of 亿 (壹万零壹亿 is 1,0001,0000,0000).
const char* const kSections[] = {"", "万", "亿", "万"};
constexpr int kYiSection = 2;
constexpr std::int64_t kCentsLimit = 1'000'000'000'000'000'000;  // 10^16 yuan

// Whole yuan in capital figures without the trailing 元; "" for 0.
std::string YuanText(std::uint64_t yuan) {
  std::string out;
  bool pendingZero = false;  // a skipped place waits for the next written digit
  int digitCount = 0;
  for (std::uint64_t v = yuan; v > 0; v /= 10) ++digitCount;
  for (int pos = digitCount - 1; pos >= 0; --pos) {
    std::uint64_t scale = 1;
    for (int i = 0; i < pos; ++i) scale *= 10;
    const int digit = static_cast<int>((yuan / scale) % 10);
    const int place = pos % 4;
    const int section = pos / 4;
    if (digit == 0) {
      pendingZero = true;
    } else {
      if (pendingZero && !out.empty()) out += kDigits[0];
      pendingZero = false;
      out += kDigits[digit];
      out += kPlaces[place];
    }
    if (place == 0 && section > 0) {
      // Close a section that holds any digit with its unit (万, 亿 ...).
      // A zero at the foot of a written section needs no 零 of its own: the unit
      // stands for it (壹拾万柒仟); a whole zero section still does (壹亿零柒仟).
      // 亿 also closes an empty section under a written 万 of 亿 (壹万亿).
      const std::uint64_t sectionValue = (yuan / scale) % 10000;
      if (sectionValue != 0 || section == kYiSection) {
        out += kSections[section];
        pendingZero = false;
      }
    }
  }
  return out;
}

// The amount in whole cents, rounded half away from zero on its shortest decimal
// text (the digits that read back as the same double), so no binary fraction
// adds or loses a cent. False for amounts that are not numbers or too large.
bool ExactCents(double amount, std::int64_t& cents) {
  if (!std::isfinite(amount) || std::fabs(amount) >= kCentsLimit / 100) return false;
  char buf[512];  // a fixed text of a tiny double has some 330 digits
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, amount, std::chars_format::fixed);
  if (ec != std::errc()) return false;
  std::string_view digits(buf, static_cast<std::size_t>(end - buf));
  const bool negative = !digits.empty() && digits.front() == '-';
  if (negative) digits.remove_prefix(1);
  const std::size_t dot = digits.find('.');
  const std::string_view whole = digits.substr(0, dot);
  const std::string_view fraction = dot == std::string_view::npos ? std::string_view() : digits.substr(dot + 1);
  std::int64_t magnitude = 0;
  for (char c : whole) magnitude = magnitude * 10 + (c - '0');
  for (std::size_t i = 0; i < 2; ++i) magnitude = magnitude * 10 + (i < fraction.size() ? fraction[i] - '0' : 0);
  if (fraction.size() > 2 && fraction[2] >= '5') ++magnitude;
  cents = negative ? -magnitude : magnitude;
  return true;
}

}  // namespace

bool MoneyCentsToCapitalText(std::int64_t cents, std::string& text) {
  text.clear();
  if (cents <= -kCentsLimit || cents >= kCentsLimit) return false;
  std::string sign;
  std::uint64_t magnitude = static_cast<std::uint64_t>(cents);
  if (cents < 0) {
    sign = "负";
    magnitude = 0 - magnitude;
  }
  const std::uint64_t yuan = magnitude / 100;
  const int jiao = static_cast<int>(magnitude / 10 % 10);
  const int fen = static_cast<int>(magnitude % 10);
  if (yuan == 0 && jiao == 0 && fen == 0) {
    text = "零元整";
    return true;
  }

  std::string out = sign;
  if (yuan > 0) out += YuanText(yuan) + "元";
  if (jiao == 0 && fen == 0) {
    text = out + "整";
    return true;
  }
  if (jiao > 0) {
    if (yuan > 0 && yuan % 10 == 0) out += kDigits[0];
    out += std::string(kDigits[jiao]) + "角";
  } else if (yuan > 0) {
    out += kDigits[0];
  }
  if (fen > 0) out += std::string(kDigits[fen]) + "分";
  text = out;
  return true;
}

std::string MoneyCentsToCapitalText(std::int64_t cents) {
  std::string text;
  MoneyCentsToCapitalText(cents, text);
  return text;
}

bool MoneyToCapitalText(double amount, std::string& text) {
  std::int64_t cents = 0;
  if (!ExactCents(amount, cents)) {
    text.clear();
    return false;
  }
  return MoneyCentsToCapitalText(cents, text);
}

std::string MoneyToCapitalText(double amount) {
  std::string text;
  MoneyToCapitalText(amount, text);
  return text;
}

}  // namespace platform
