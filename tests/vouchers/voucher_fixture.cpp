/*
 * Sets up on disk the books of one unit for the voucher tests and reads tables back as text for
 * comparison. The tables are created directly under kTablePassword, and the unit carries that same
 * password taken out of a password store, so code working through the unit can open what is
 * written here. The month table is made last, from the voucher lines already stored.
 */
#include "voucher_fixture.h"

#include <gtest/gtest.h>

#include "accounts/account_tables.h"
#include "core/installation_settings.h"
#include "core/password_store.h"
#include "platform/fs/folders.h"
#include "platform/table/table.h"

namespace voucherfixture {

using platform::Value;

core::ModuleTablePassword TablePassword() {
  core::InstallationSettings settings;
  settings.settingsPassword = "settings-secret";
  settings.tablePassword = kTablePassword;
  return core::CopyTablePassword(core::BuildPasswordStore(settings));
}

// Each step is checked with EXPECT, so a failed one is reported but the rest still runs and a unit
// is returned. The lines are appended in the order given, without sorting.
core::UnitBooks MakeUnit(const testsupport::ScopedProgramFolder& folder, const vouchers::VoucherLines& stored) {
  core::UnitBooks place{folder / "hsk/1001", "演示单位", "1001", TablePassword(), folder.path()};
  EXPECT_TRUE(platform::CreateFolder(place.Folder()));
  EXPECT_TRUE(platform::CreateFolder(place.AllocationWorkFolder()));
  EXPECT_TRUE(platform::TableCreate(place.VoucherLines(), accounts::VoucherTableDef().fields, kTablePassword));
  platform::TableHandle pz = platform::TableOpen(place.VoucherLines(), kTablePassword);
  for (const auto& line : stored) EXPECT_TRUE(platform::TableAppendRecord(pz, vouchers::LineToValues(line)));
  platform::TableClose(pz);

  const std::string chart = place.Accounts();
  EXPECT_TRUE(platform::TableCreate(chart, accounts::AccountTableDef().fields, kTablePassword));
  platform::TableHandle h = platform::TableOpen(chart, kTablePassword);
  // Values go in by position and must keep to the field order of AccountTableDef.
  for (auto [name, attribute] : {std::pair{"库存现金", 1}, {"应收账款", 2}, {"管理费用", 3}, {"银行存款", 1}})
    EXPECT_TRUE(platform::TableAppendRecord(
        h, {Value(name), Value("真"), Value(""), platform::NoValue(), Value(""), Value(attribute)}));
  platform::TableClose(h);

  const std::string details = place.DetailAccounts();
  EXPECT_TRUE(platform::TableCreate(details, accounts::DetailAccountTableDef().fields, kTablePassword));
  h = platform::TableOpen(details, kTablePassword);
  // Both details name 应收账款, which the chart above holds with attribute 2.
  for (const char* detail : {"甲公司", "乙公司"})
    EXPECT_TRUE(platform::TableAppendRecord(
        h, {Value(""), Value(""), Value("应收账款"), Value(detail), Value(0.0), Value("真")}));
  platform::TableClose(h);

  // A month without lines gives an empty list, which still counts as a value, so `stored` may be
  // empty.
  EXPECT_TRUE(vouchers::BuildMonthTable(place, 2026, 3).has_value()) << platform::TableLastError();
  return place;
}

// Amounts are in cents: 12345 means 123.45. The date and number are left to the caller, as MayLine
// fills them.
vouchers::VoucherLine Line(const std::string& account, std::int64_t debitCents, std::int64_t creditCents) {
  vouchers::VoucherLine l;
  l.kind = vouchers::kOrdinaryLine;
  l.account = account;
  l.bookedAccount = account;
  l.direction = "真";
  l.debit = core::Money::Cents(debitCents);
  l.credit = core::Money::Cents(creditCents);
  return l;
}

vouchers::VoucherLine MayLine(int number, int day, const std::string& account, std::int64_t debitCents,
                              std::int64_t creditCents) {
  vouchers::VoucherLine line = Line(account, debitCents, creditCents);
  line.year = 2024;
  line.month = 5;
  line.day = day;
  line.number = number;
  return line;
}

// Fields count from 1 and each ends in "|", so "a" and "b" give "a|b|". A table that can't be
// opened gives one marker row, which tells it from an empty table's no rows.
std::vector<std::string> Rows(const std::string& path) {
  std::vector<std::string> rows;
  platform::TableHandle h = platform::TableOpen(path, kTablePassword);
  if (!h) return {"<unreadable>"};
  for (bool more = platform::TableFirst(h); more; more = platform::TableSkip(h)) {
    std::string row;
    for (int f = 1; f <= platform::TableFieldCount(h); ++f) row += platform::TableReadText(h, f) + "|";
    rows.push_back(row);
  }
  platform::TableClose(h);
  return rows;
}

}  // namespace voucherfixture
