#include "platform/text/money_text.h"

#include <cfloat>
#include <cmath>
#include <cstdlib>

namespace platform {
namespace {

const char* const kDigits[] = {"零", "壹", "贰", "叁", "肆", "伍", "陆", "柒", "捌", "玖"};
const char* const kPlaces[] = {"", "拾", "佰", "仟"};
// Units of the four-digit sections from the lowest (int64 cents reach 10^16 yuan).
const char* const kSections[] = {"", "万", "亿", "万亿", "亿亿"};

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
      const std::uint64_t sectionValue = (yuan / scale) % 10000;
      if (sectionValue != 0) {
        out += kSections[section];
        pendingZero = false;
      }
    }
  }
  return out;
}

}  // namespace

std::string MoneyCentsToCapitalText(std::int64_t cents) {
  std::string sign;
  std::uint64_t magnitude = static_cast<std::uint64_t>(cents);
  if (cents < 0) {
    sign = "负";
    magnitude = 0 - magnitude;
  }
  const std::uint64_t yuan = magnitude / 100;
  const int jiao = static_cast<int>(magnitude / 10 % 10);
  const int fen = static_cast<int>(magnitude % 10);
  if (yuan == 0 && jiao == 0 && fen == 0) return "零元整";

  std::string out = sign;
  if (yuan > 0) out += YuanText(yuan) + "元";
  if (jiao == 0 && fen == 0) return out + "整";
  if (jiao > 0) {
    if (yuan > 0 && yuan % 10 == 0) out += kDigits[0];
    out += std::string(kDigits[jiao]) + "角";
  } else if (yuan > 0) {
    out += kDigits[0];
  }
  if (fen > 0) out += std::string(kDigits[fen]) + "分";
  return out;
}

std::string MoneyToCapitalText(double amount) {
  if (!std::isfinite(amount)) return "";
  // The nudge of a few units in the last place makes amounts such as 2.345,
  // stored as 2.34499..., round as written.
  return MoneyCentsToCapitalText(static_cast<std::int64_t>(std::llround(amount * 100.0 * (1 + 4 * DBL_EPSILON))));
}

}  // namespace platform
