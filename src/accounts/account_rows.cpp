#include "accounts/account_rows.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <vector>

#include "core/book_registry.h"
#include "core/scoped_table.h"
#include "core/table_lookup.h"
#include "core/unit_tables.h"
#include "platform/fs/file_io.h"
#include "platform/table/table.h"

namespace accounts {

using platform::Record;

namespace {

bool HasField(platform::TableHandle h, const std::string& field) {
  return !field.empty() && platform::TableFieldType(h, field) != platform::FieldType{0};
}

// Whether a row of the table belongs to the entry: its account's, and for a
// detail that detail's. A table without a detail field holds no detail's rows.
platform::Condition BelongsTo(const core::AccountFields& fields, const ChartEntry& entry) {
  return [fields, entry](const Record& r) {
    return r.Text(fields.account) == entry.account && (entry.detail.empty() || r.Text(fields.detail) == entry.detail);
  };
}

// The figures a row of the table holds: the two amounts, and a balance row's balance.
std::vector<std::string> FigureFields(platform::TableHandle h, core::AccountRows rows) {
  std::vector<std::string> fields;
  for (const char* field : {"借方金额", "贷方金额", "余额"}) {
    if (rows != core::AccountRows::Balances && std::string(field) == "余额") continue;
    if (HasField(h, field)) fields.push_back(field);
  }
  return fields;
}

bool HoldsFigure(const Record& r, const std::vector<std::string>& fields) {
  for (const std::string& field : fields)
    if (std::fabs(r.Num(field)) > platform::kNumberTolerance) return true;
  return false;
}

platform::Condition NameIs(const std::string& field, const std::string& name) {
  return [field, name](const Record& r) { return r.Text(field) == name; };
}

// Each table of the description that the unit has, can hold the entry's rows
// and is of one of the kinds asked for, opened in turn until `each` fails.
template <typename Each>
bool ForEachTable(const core::UnitBooks& books, const ChartEntry& entry, std::initializer_list<core::AccountRows> kinds,
                  const Each& each) {
  for (const core::BookFile& file : core::UnitTablesNamingAccounts()) {
    const core::AccountFields& fields = file.accountFields;
    if (std::find(kinds.begin(), kinds.end(), fields.rows) == kinds.end()) continue;
    if (!entry.detail.empty() && fields.detail.empty()) continue;
    const std::string path = books.Path(file.name);
    if (!platform::FileExists(path)) continue;
    core::ScopedTable table = books.Open(path);
    if (!table || !each(fields, *table)) return false;
  }
  return true;
}

constexpr std::initializer_list<core::AccountRows> kEveryKind = {
    core::AccountRows::Defining, core::AccountRows::Recorded, core::AccountRows::Balances};

}  // namespace

bool RenameInBooks(const core::UnitBooks& books, const ChartEntry& entry, const std::string& newName) {
  return ForEachTable(books, entry, kEveryKind, [&](const core::AccountFields& fields, platform::TableHandle h) {
    if (!entry.detail.empty())
      return !HasField(h, fields.detail) ||
             platform::TableSetFieldsWhere(h, BelongsTo(fields, entry), {{fields.detail, platform::Value(newName)}});
    std::vector<std::string> naming = fields.naming;
    naming.insert(naming.begin(), fields.account);
    // Each field on its own: a line whose 核算科目 alone names the account gets only that one.
    for (const std::string& field : naming)
      if (HasField(h, field) &&
          !platform::TableSetFieldsWhere(h, NameIs(field, entry.account), {{field, platform::Value(newName)}}))
        return false;
    return true;
  });
}

// Whether a column's own field in the account's tables named by it (its
// allocation ledger) holds an amount.
core::Reading<bool> ColumnHoldsAmounts(const core::UnitBooks& books, const ChartEntry& entry) {
  if (entry.detail.empty()) return false;
  for (const core::BookFile& file : core::UnitFilesNamedByAccounts()) {
    const std::string path = books.Path(entry.account + file.name);
    if (!platform::FileExists(path)) continue;
    core::ScopedTable table = books.Open(path);
    if (!table) return core::Reading<bool>::Refused(platform::TableLastError());
    if (!HasField(*table, entry.detail)) continue;
    const core::Reading<std::size_t> found = core::GoToFirstRecord(
        *table, [&](const Record& r) { return std::fabs(r.Num(entry.detail)) > platform::kNumberTolerance; });
    if (!found) return core::Reading<bool>::Refused(found.Refusal());
    if (*found != 0) return true;
  }
  return false;
}

core::Reading<KeptBy> WhatKeeps(const core::UnitBooks& books, const ChartEntry& entry) {
  const core::Reading<bool> columnAmounts = ColumnHoldsAmounts(books, entry);
  if (!columnAmounts) return core::Reading<KeptBy>::Refused(columnAmounts.Refusal());
  if (*columnAmounts) return KeptBy::Lines;
  for (const core::AccountRows kind : {core::AccountRows::Recorded, core::AccountRows::Balances}) {
    bool kept = false;
    std::string refusal;
    const bool read =
        ForEachTable(books, entry, {kind}, [&](const core::AccountFields& fields, platform::TableHandle h) {
          if (!HasField(h, fields.account)) return true;
          const std::vector<std::string> figures = FigureFields(h, kind);
          // Any line of a detail keeps it; an account only lines and balances with figures.
          const bool anyRow = kind == core::AccountRows::Recorded && !entry.detail.empty();
          if (!anyRow && figures.empty()) return true;
          const platform::Condition belongs = BelongsTo(fields, entry);
          const core::Reading<std::size_t> found = core::GoToFirstRecord(
              h, [&](const Record& r) { return belongs(r) && (anyRow || HoldsFigure(r, figures)); });
          if (!found) {
            refusal = found.Refusal();
            return false;
          }
          kept = *found != 0;
          return !kept;
        });
    if (kept) return kind == core::AccountRows::Recorded ? KeptBy::Lines : KeptBy::Balances;
    if (!read) return core::Reading<KeptBy>::Refused(refusal.empty() ? platform::TableLastError() : refusal);
  }
  return KeptBy::Nothing;
}

std::string DeletionRefusal(KeptBy kept, const ChartEntry& entry) {
  switch (kept) {
    case KeptBy::Lines: return entry.detail.empty() ? kAccountInUseMessage : kDetailInUseMessage;
    case KeptBy::Balances: return kBalanceLeftMessage;
    case KeptBy::Nothing: break;
  }
  return {};
}

bool RemoveFromBooks(const core::UnitBooks& books, const ChartEntry& entry) {
  return ForEachTable(books, entry, {core::AccountRows::Defining, core::AccountRows::Balances},
                      [&](const core::AccountFields& fields, platform::TableHandle h) {
                        return platform::TableDeleteWhere(h, BelongsTo(fields, entry)) && platform::TablePurge(h);
                      });
}

}  // namespace accounts
