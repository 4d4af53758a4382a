// What cells show for their column's type.
#include "platform/grid/cell_text.h"

#include <gtest/gtest.h>

using namespace platform::grid;

// Text that does not fit its column's type is shown unchanged, as "n/a" is in a number column.
// Decimals of -1 leave a number as typed but give a currency two places, so "3" becomes "¥3.00". A
// date with a time of day keeps its stored form.
TEST(CellText, DisplayByColumnType) {
  struct Case {
    int type, decimals, dateFormat, currency;
    const char* text;
    const char* shown;
  };
  const Case cases[] = {
      {kText, 2, 1, kRmb, "12.5", "12.5"},
      {kNumber, 2, 1, kRmb, "12.5", "12.50"},
      {kNumber, 0, 1, kRmb, "12.5", "12"},  // rounds half to even as printf does
      {kNumber, -1, 1, kRmb, "12.50", "12.50"},
      {kNumber, 2, 1, kRmb, "n/a", "n/a"},
      {kNumber, 2, 1, kRmb, "-0.001", "0.00"},
      {kCurrency, -1, 1, kRmb, "3", "¥3.00"},
      {kCurrency, 1, 1, kUsd, "3", "$3.0"},
      {kCurrency, 2, 1, kEur, "1234.5", "€1234.50"},
      {kCurrency, 2, 1, kGbp, "", ""},
      {kDate, -1, 1, kRmb, "2026/3/5", "2026-03-05"},
      {kDate, -1, 2, kRmb, "2026-03-05", "2026/03/05"},
      {kDate, -1, 3, kRmb, "2026-03-05", "2026.03.05"},
      {kDate, -1, 4, kRmb, "2026-03-05", "03/05/2026"},
      {kDate, -1, 5, kRmb, "2026-03-05", "03-05-2026"},
      {kDate, -1, 6, kRmb, "2026-03-05", "Mar 5, 2026"},
      {kDate, -1, 7, kRmb, "2026-03-05", "March 5, 2026"},
      {kDate, -1, 8, kRmb, "2026-03-05", "2026年3月5日"},
      {kDate, -1, 8, kRmb, "2026-03-05 10:00:00", "2026-03-05 10:00:00"},
      {kCheck, -1, 1, kRmb, "1", ""},
  };
  for (const Case& c : cases) {
    ColumnFormat f;
    f.type = c.type;
    f.decimals = c.decimals;
    f.dateFormat = c.dateFormat;
    f.currency = c.currency;
    EXPECT_EQ(DisplayText(f, c.text), c.shown) << c.type << " " << c.text;
  }
  // Decimals are left at their default here, which still gives two places after the custom sign.
  ColumnFormat custom;
  custom.type = kCurrency;
  custom.currency = kCustomCurrency;
  custom.currencyText = "HK$";
  EXPECT_EQ(DisplayText(custom, "2"), "HK$2.00");
}

TEST(CellText, NumbersAndTypedText) {
  double v = 0;
  // Spaces around the number, a sign and an exponent are allowed; the whole text must be a plain
  // decimal number, so "12abc" fails despite its leading digits.
  for (const char* good : {"1", " -2.5 ", "1e3", "+4"}) EXPECT_TRUE(ParseNumber(good, v)) << good;
  for (const char* bad : {"", "abc", "1,000", "inf", "nan", "0x10", "12abc"}) EXPECT_FALSE(ParseNumber(bad, v)) << bad;
  EXPECT_EQ(NumberText(0.5, -1), "0.5");
  EXPECT_EQ(NumberText(-2.5, -1), "-2.5");
  EXPECT_EQ(NumberText(1234567.0, -1), "1234567");
  // Large values are written out in full, without an exponent.
  EXPECT_EQ(NumberText(1e20, -1), "100000000000000000000");
  ColumnFormat number;
  number.type = kNumber;
  // Empty text is accepted as a cleared cell, although ParseNumber refuses it.
  EXPECT_TRUE(AcceptsText(number, ""));
  EXPECT_FALSE(AcceptsText(number, "x"));
  ColumnFormat date;
  date.type = kDate;
  EXPECT_TRUE(AcceptsText(date, "2026年3月5日"));
  EXPECT_FALSE(AcceptsText(date, "2026-13-01"));
}
