/*
 * Builds a unit with empty tables that tests fill through Append and inspect through Read or
 * FieldNames; each of these opens and closes the table itself, so no handle stays open between
 * steps. `tables` is what goes to the code under test. Line, Account and Detail lay out rows by
 * field position for the voucher, chart and detail tables.
 */
#pragma once
// A small unit folder for the chart operations: the chart, detail, column,
// scheme and voucher tables under the module's password, filled by the test.
#include <string>
#include <vector>

#include "accounts/account_tables.h"
#include "accounts/chart_store.h"
#include "core/password_store.h"
#include "platform/table/table.h"
#include "support/test_support.h"

namespace chartfixture {

using Row = std::vector<platform::FieldValue>;

inline constexpr const char* kPassword = "unit-secret";

class Unit {
 public:
  // The files are created through `tables`, whose password is kPassword, the one that Append, Read
  // and FieldNames open them with.
  Unit() {
    for (const auto* def :
         {&accounts::AccountTableDef(), &accounts::DetailAccountTableDef(), &accounts::MultiColumnAccountTableDef(),
          &accounts::VoucherTableDef(), &accounts::AllocationSchemeTableDef()})
      tables.Create(tables.Path(def->file), def->fields);
  }

  void Append(const std::string& file, const std::vector<Row>& rows) const {
    platform::TableHandle h = platform::TableOpen(Path(file), kPassword);
    for (const Row& row : rows) platform::TableAppendRecord(h, row);
    platform::TableClose(h);
  }
  // Every record's values of the named fields, as texts, in record order.
  std::vector<std::vector<std::string>> Read(const std::string& file, const std::vector<std::string>& fields) const {
    std::vector<std::vector<std::string>> rows;
    platform::TableHandle h = platform::TableOpen(Path(file), kPassword);
    // A failed open comes back as one row holding the error, so a comparison fails showing the
    // reason instead of looking like an empty table.
    if (!h) return {{"cannot open: " + platform::TableLastError()}};
    for (bool more = platform::TableFirst(h); more && !platform::TableAtEnd(h); more = platform::TableSkip(h)) {
      std::vector<std::string> row;
      for (const auto& f : fields) row.push_back(platform::TableReadText(h, f));
      rows.push_back(row);
    }
    platform::TableClose(h);
    return rows;
  }
  std::vector<std::string> FieldNames(const std::string& file) const {
    std::vector<std::string> names;
    platform::TableHandle h = platform::TableOpen(Path(file), kPassword);
    for (const auto& f : platform::TableFields(h)) names.push_back(f.name);
    platform::TableClose(h);
    return names;
  }
  std::string Path(const std::string& file) const { return folder / file; }

  // Must stay declared before `tables`: members are initialised in declaration order, and `tables`
  // takes its paths from this folder.
  testsupport::ScopedProgramFolder folder;
  core::UnitBooks tables{folder.path(), "演示单位", "1001", core::CopyTablePassword(core::BuildPasswordStore([] {
                           core::InstallationSettings settings;
                           settings.tablePassword = kPassword;
                           return settings;
                         }())),
                         folder.path()};
};

// A voucher line: 年 月 日 号 行次, then the account, the line's own account,
// the detail and the two amounts.
inline Row Line(int number, const std::string& account, const std::string& booked, const std::string& detail,
                double debit, double credit) {
  using platform::NoValue;
  using platform::Value;
  // Each line is dated 1 May 2024 and has line number 1, so only `number` tells vouchers apart.
  return {Value(2024), Value(5),       Value(1),      Value(number), Value(1),     NoValue(),
          NoValue(),   Value(account), Value(booked), Value(detail), Value(debit), Value(credit)};
}

inline Row Account(const std::string& name, const std::string& direction, const std::string& shortcut,
                   const std::string& number, int kind) {
  using platform::Value;
  // The fourth field is left without a value so that the account number lands in the fifth and the
  // kind in the sixth, as in 短期借款 with "2001" and 2.
  return {Value(name), Value(direction), Value(shortcut), platform::NoValue(), Value(number), Value(kind)};
}

inline Row Detail(const std::string& account, const std::string& name) {
  using platform::NoValue;
  using platform::Value;
  return {NoValue(), NoValue(), Value(account), Value(name), NoValue(), Value("真")};
}

}  // namespace chartfixture
