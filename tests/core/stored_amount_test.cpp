// A typed number for a table's double field: taken to the fen up to the
// largest amount the field keeps exactly, or refused with the reason a
// message can name.
#include "core/stored_amount.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

using core::StoredAmountFault;

TEST(StoredAmount, TakenToTheFenOrRefusedWithItsReason) {
  const struct {
    const char* text;
    StoredAmountFault fault;
    const char* amount;  // as read, when taken
  } cases[] = {
      {"", StoredAmountFault::kNone, "0"},
      {" 1,234.50 ", StoredAmountFault::kNone, "1234.5"},
      {"12.340", StoredAmountFault::kNone, "12.34"},
      {"9999999999999.99", StoredAmountFault::kNone, "9999999999999.99"},
      {"-9999999999999.99", StoredAmountFault::kNone, "-9999999999999.99"},
      {"12元", StoredAmountFault::kNoNumber, nullptr},
      {".", StoredAmountFault::kNoNumber, nullptr},
      {"12.345", StoredAmountFault::kTooManyDecimals, nullptr},
      {"0.001", StoredAmountFault::kTooManyDecimals, nullptr},
      {"10000000000000", StoredAmountFault::kBeyondLargest, nullptr},
      {"99999999999999.99", StoredAmountFault::kBeyondLargest, nullptr},  // a double keeps it as ...98
      {"-99999999999999.99", StoredAmountFault::kBeyondLargest, nullptr},
      {"12345678901234567", StoredAmountFault::kBeyondLargest, nullptr},  // beyond money itself
      {"9999999999999.999", StoredAmountFault::kBeyondLargest, nullptr},
      {"1e2", StoredAmountFault::kNoNumber, nullptr},  // an exponent is no typed amount, small or large
      {"1e15", StoredAmountFault::kNoNumber, nullptr},
      {"12a", StoredAmountFault::kNoNumber, nullptr},
  };
  for (const auto& c : cases) {
    core::Money amount = core::Money::Invalid();
    EXPECT_EQ(core::ReadStoredAmount(c.text, amount), c.fault) << c.text;
    EXPECT_EQ(amount.ToText(), c.amount ? c.amount : "") << c.text;
    // The optional reader takes exactly what the fault reader takes.
    const std::optional<core::Money> read = core::StoredAmountOf(c.text);
    EXPECT_EQ(read ? read->ToText() : "", c.amount ? c.amount : "") << c.text;
  }
  EXPECT_EQ(core::BeyondLargestStoredAmount(), "超出金额范围（最大9,999,999,999,999.99）");
}

TEST(StoredAmount, TheRefusalNamesTheBoxAndTheText) {
  EXPECT_EQ(core::StoredAmountRefusal("预支", " 1,234.50 "), "");
  EXPECT_EQ(core::StoredAmountRefusal("预支", ""), "");
  EXPECT_EQ(core::StoredAmountRefusal("预支", "abc"), "预支不是金额：abc");
  EXPECT_EQ(core::StoredAmountRefusal("预支", "12.345"), "预支最多两位小数：12.345");
  EXPECT_EQ(core::StoredAmountRefusal("预支", "10000000000000"), "预支超出金额范围（最大9,999,999,999,999.99）");
}

}  // namespace
