// A ledger's period is read from its boxes once, by the shared readers; a
// request can only hold a period that was read.
#include "ledgers/ledger_period.h"

#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>
#include <type_traits>

#include "ledgers/running_ledger.h"

namespace {

using ledgers::LedgerPeriod;
using ledgers::LedgerRequest;

// Neither the texts of the boxes nor unread numbers make a request.
static_assert(!std::is_constructible_v<LedgerRequest, std::string, std::string, std::string, std::string, std::string,
                                       std::string>);
// Literals are checked apart from strings: a constructor taking const char* would not accept
// std::string and would slip past the check above.
static_assert(!std::is_constructible_v<LedgerRequest, const char*, const char*, const char*, const char*, const char*,
                                       const char*>);
static_assert(!std::is_constructible_v<LedgerPeriod, std::string, std::string, std::string>);
// Three bare numbers are refused because their range would go unchecked; LedgerPeriod::Of checks
// it and returns an optional.
static_assert(!std::is_constructible_v<LedgerPeriod, int, int, int>);
// Without a default constructor there is no unset period that a request could hold by accident.
static_assert(!std::is_default_constructible_v<LedgerPeriod>);

TEST(LedgerPeriod, ReadsTheBoxesOrNothing) {
  // An empty `read` means that the three texts must be refused as a whole, even when two of them
  // are good.
  struct Case {
    const char *year, *from, *to;
    std::optional<std::array<int, 3>> read;
  };
  // Surrounding blanks and leading zeros are accepted, but the rest must be a plain whole number:
  // "2026.0" and "1e1" are refused although a decimal reader would make 2026 and 10 of them.
  const Case cases[] = {
      {"2026", "1", "12", std::array{2026, 1, 12}},
      {"2026", "01", "03", std::array{2026, 1, 3}},
      {" 2026 ", " 4", "4 ", std::array{2026, 4, 4}},
      {"2026", "5", "3", std::array{2026, 5, 3}},  // a period without months: only the carried line
      {"abc", "1", "12", std::nullopt},
      {"2026", "abc", "12", std::nullopt},
      {"2026", "1", "abc", std::nullopt},
      {"", "1", "12", std::nullopt},
      {"2026", "", "12", std::nullopt},
      {"0", "1", "12", std::nullopt},
      {"10000", "1", "12", std::nullopt},
      {"-2026", "1", "12", std::nullopt},
      {"2026.0", "1", "12", std::nullopt},
      {"2026", "0", "12", std::nullopt},
      {"2026", "1", "13", std::nullopt},
      {"2026", "1.5", "12", std::nullopt},
      {"2026", "1e1", "12", std::nullopt},
      {"二〇二六", "1", "12", std::nullopt},
  };
  for (const Case& c : cases) {
    const std::optional<LedgerPeriod> period = LedgerPeriod::Read(c.year, c.from, c.to);
    const std::string what = std::string(c.year) + "|" + c.from + "|" + c.to;
    // Stops at the first disagreement, so that the comparison below never reads an empty `c.read`;
    // the joined text, such as "2026|5|3", names the case.
    ASSERT_EQ(period.has_value(), c.read.has_value()) << what;
    if (!period) continue;
    EXPECT_EQ((std::array{period->Year(), period->FromMonth(), period->ToMonth()}), *c.read) << what;
  }
}

// Tries the limits from both sides, years 1 to 9999 and months 1 to 12. A from month after the to
// month, as in 12 to 1, is still a period.
TEST(LedgerPeriod, NumbersOutOfRangeMakeNoPeriod) {
  EXPECT_TRUE(LedgerPeriod::Of(1, 1, 12));
  EXPECT_TRUE(LedgerPeriod::Of(9999, 12, 1));
  EXPECT_FALSE(LedgerPeriod::Of(0, 1, 12));
  EXPECT_FALSE(LedgerPeriod::Of(10000, 1, 12));
  EXPECT_FALSE(LedgerPeriod::Of(2026, 0, 12));
  EXPECT_FALSE(LedgerPeriod::Of(2026, 1, 13));
}

// The label depends on the month as a number, so "01" counts as January just as "1" does, and from
// February on the carried line is that of the previous month.
TEST(LedgerPeriod, TheYearsFirstMonthCarriesLastYear) {
  EXPECT_EQ(std::string(LedgerPeriod::Read("2026", "1", "3")->CarriedLabel()), "上年结转");
  EXPECT_EQ(std::string(LedgerPeriod::Read("2026", "01", "3")->CarriedLabel()), "上年结转");
  EXPECT_EQ(std::string(LedgerPeriod::Read("2026", "2", "3")->CarriedLabel()), "上月结转");
}

}  // namespace
