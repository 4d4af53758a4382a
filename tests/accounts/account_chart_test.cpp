/*
 * Checks what LoadAccountChart leaves in the caller's list, for readable and unreadable tables.
 * ChartWith writes "zzkm.edb" into the test's folder under kChartPassword, and BooksIn describes
 * the same folder to the loader, with a password that a test may set to a different one. Some
 * lists start out filled, to show what happens to rows already there.
 */
#include "accounts/account_chart.h"

#include <gtest/gtest.h>

#include "accounts/account_tables.h"
#include "core/password_store.h"
#include "platform/table/table.h"
#include "support/test_support.h"

namespace {

using accounts::AccountList;
using accounts::AccountRow;
using platform::NoValue;
using platform::Value;

constexpr const char* kChartPassword = "chart-secret";

// The books of a unit in `folder` whose tables open with `password`.
core::UnitBooks BooksIn(const std::string& folder, const std::string& password = kChartPassword) {
  core::InstallationSettings settings;
  settings.tablePassword = password;
  return core::UnitBooks(folder, "演示单位", "1001", core::CopyTablePassword(core::BuildPasswordStore(settings)));
}

// Returns with the table closed, so the load opens it afresh. The checks are EXPECT because ASSERT
// cannot be used in a function that returns a value.
std::string ChartWith(const testsupport::ScopedProgramFolder& folder,
                      const std::vector<std::vector<platform::FieldValue>>& rows) {
  const std::string path = folder / "zzkm.edb";
  EXPECT_TRUE(platform::TableCreate(path, accounts::AccountTableDef().fields, kChartPassword));
  platform::TableHandle h = platform::TableOpen(path, kChartPassword);
  for (const auto& r : rows) EXPECT_TRUE(platform::TableAppendRecord(h, r)) << platform::TableLastError();
  platform::TableClose(h);
  return path;
}

TEST(LoadAccountChart, EmptyTableGivesThePlaceholderRow) {
  testsupport::ScopedProgramFolder folder;
  // Two stale rows go in and one placeholder comes out, so the load replaces the list and does not
  // append to it.
  AccountList list{{"old", "", "", "9"}, {"old2", "", "", "10"}};
  ChartWith(folder, {});
  EXPECT_TRUE(accounts::LoadAccountChart(BooksIn(folder.path()), list));
  EXPECT_EQ(list, (AccountList{{"", "真", "", "1"}}));
}

TEST(LoadAccountChart, ThreeRecordsInRecordOrderWithTheirNumbers) {
  testsupport::ScopedProgramFolder folder;
  // A row ends with the record's position, not the account number: the third record holds 2001 in
  // the table but gives "3". The nameless second record still takes a row.
  ChartWith(folder, {{Value("库存现金"), Value("真"), Value("kcxj"), NoValue(), Value("1001"), Value(1)},
                     {Value(""), Value("假"), Value(""), NoValue(), Value("9"), Value(1)},
                     {Value("短期借款"), Value("假"), Value("dqjk"), NoValue(), Value("2001"), Value(2)}});
  AccountList list;
  ASSERT_TRUE(accounts::LoadAccountChart(BooksIn(folder.path()), list));
  EXPECT_EQ(list, (AccountList{{"库存现金", "真", "kcxj", "1"}, {"", "假", "", "2"}, {"短期借款", "假", "dqjk", "3"}}));
}

TEST(LoadAccountChart, AMarkedRecordKeepsItsPlaceSoNumbersStayRight) {
  testsupport::ScopedProgramFolder folder;
  auto path = ChartWith(folder, {{Value("甲")}, {Value("乙")}, {Value("丙")}});
  platform::TableHandle h = platform::TableOpen(path, kChartPassword);
  // The deleted 乙 leaves an empty row at index 1. Closing the gap would give 丙 the number 2, which
  // is not its record.
  platform::TableDeleteWhere(h, [](const platform::Record& r) { return r.Text("总账科目") == "乙"; });
  platform::TableClose(h);
  AccountList list;
  ASSERT_TRUE(accounts::LoadAccountChart(BooksIn(folder.path()), list));
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(list[2], (AccountRow{"丙", "", "", "3"}));
  EXPECT_EQ(list[1], AccountRow{});
}

TEST(LoadAccountChart, UnreadableTableGivesThePlaceholderAndFalse) {
  testsupport::ScopedProgramFolder folder;
  ChartWith(folder, {{Value("甲")}});
  AccountList list{{"old", "", "", "1"}};
  EXPECT_FALSE(accounts::LoadAccountChart(BooksIn(folder.path(), "wrong"), list));
  EXPECT_EQ(list, accounts::EmptyChartList());
  EXPECT_FALSE(accounts::LoadAccountChart(BooksIn(folder / "missing"), list));
}

}  // namespace
