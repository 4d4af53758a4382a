/*
 * Adds, renames, deletes and lists the details of an account, and adds columns to a multi-column
 * one. Each operation checks its input and the existing rows first and writes afterwards,
 * answering with a ChartOutcome that carries the message for the user. A table that cannot be read
 * counts as a refusal, not as an empty table. The account's 属性 follows its details: 2 once it has
 * one, 1 when the last is gone. Renaming and deleting reach the other books through RenameInBooks
 * and RemoveFromBooks.
 */
#include "accounts/detail_accounts.h"

#include <algorithm>

#include "accounts/account_rows.h"
#include "accounts/chart_names.h"
#include "accounts/multi_column_accounts.h"
#include "core/table_lookup.h"
#include "core/table_walk.h"
#include "core/voucher_lines_write.h"
#include "platform/fs/file_io.h"

namespace accounts {

using platform::NoValue;
using platform::Record;
using platform::Value;

namespace {

// The condition keeps the field name as a bare pointer, so the text must outlive it; the callers
// here pass literals.
platform::Condition PairIs(const char* accountField, const std::string& account, const std::string& name) {
  return [accountField, account, name](const Record& r) {
    return r.Text(accountField) == account && r.Text("明细科目") == name;
  };
}

// A refusal that names why a table could not be read.
ChartOutcome Unreadable(const std::string& what) {
  // Reads the last table error, so call it before another table operation can replace that error.
  const std::string& why = platform::TableLastError();
  return ChartOutcome::Refused(why.empty() ? what : what + "：" + why);
}

// The result says whether the table could be counted, `found` whether the pair is there. On false
// `found` keeps its old value and must not be used.
bool HasPair(const core::UnitBooks& tables, const std::string& path, const char* accountField,
             const std::string& account, const std::string& name, bool& found) {
  core::ScopedTable table = tables.Open(path);
  std::size_t n = 0;
  // A find that stops at a damaged block would read as "not there".
  if (!table || !platform::TableCount(*table, n, PairIs(accountField, account, name))) return false;
  found = n > 0;
  return true;
}

// Sets the 属性 of the account's record; nothing when the record is missing.
bool SetAccountKind(const core::UnitBooks& tables, const std::string& account, int kind) {
  core::ScopedTable chart = tables.Open(tables.Accounts());
  if (!chart) return false;
  // The search also leaves the table standing on the record it found, which is the one
  // TableSetFields then changes.
  const core::Reading<std::size_t> found =
      core::GoToFirstRecord(*chart, [&account](const Record& r) { return r.Text("总账科目") == account; });
  if (!found) return false;
  if (*found == 0) return true;
  return platform::TableSetFields(*chart, {{"属性", Value(kind)}});
}

}  // namespace

bool IsPartnerAccount(const std::string& account) {
  return account == "应收账款" || account == "应付账款" || account == "其他应收款";
}

bool ReadDetailNames(const core::UnitBooks& tables, const std::string& path, const std::string& account,
                     std::vector<std::string>& names) {
  names.clear();
  core::ScopedTable table = tables.Open(path);
  if (!table) return false;
  // Serves the detail table and the column table alike, as both name the account and the detail in
  // these two fields.
  const core::Reading<std::size_t> walk = core::WalkTable(*table, [&](const Record& r) {
    if (r.Text("总账科目") == account) names.push_back(r.Text("明细科目"));
  });
  // Part of the list is never shown as the whole.
  if (!walk) names.clear();
  return static_cast<bool>(walk);
}

ChartOutcome AddDetailAccount(const core::UnitBooks& tables, const std::string& account, const std::string& name,
                              const std::string& direction, int* kind) {
  if (direction.empty()) return ChartOutcome::Refused("请选择资金类型");
  bool found = false;
  if (!HasPair(tables, tables.DetailAccounts(), "总账科目", account, name, found)) return Unreadable("添加失败");
  // Starts as the duplicate's refusal and is replaced only when the name is new and an append was
  // tried.
  ChartOutcome outcome = ChartOutcome::Refused("名称重复，请修改");
  if (!found) {
    core::ScopedTable details = tables.Open(tables.DetailAccounts());
    const bool appended = details && platform::TableAppendRecord(*details, {NoValue(), NoValue(), Value(account),
                                                                            Value(name), NoValue(), Value(direction)});
    outcome = appended ? ChartOutcome::Done() : ChartOutcome::Refused("添加失败");
  }
  // The account has details now (also when the name was already there).
  if ((outcome.ok || found) && SetAccountKind(tables, account, 2) && kind) *kind = 2;
  return outcome;
}

ChartOutcome ModifyDetailAccount(const core::UnitBooks& tables, const std::string& account, const std::string& oldName,
                                 const std::string& newName, const std::string& direction) {
  if (direction.empty()) return ChartOutcome::Refused("请选择资金类型");
  if (newName.empty()) return ChartOutcome::Refused("请填写明细科目名称");
  if (IsPartnerAccount(account)) return ChartOutcome::Refused(kPartnerAccountMessage);
  // With an unchanged name the duplicate search would find the detail itself, so it is skipped and
  // only the direction is rewritten.
  const bool renamed = newName != oldName;
  bool found = false;
  if (renamed && !HasPair(tables, tables.DetailAccounts(), "总账科目", account, newName, found))
    return Unreadable("修改失败");
  // Two details of one name would merge their vouchers for good.
  if (found) return ChartOutcome::Refused("名称重复，请修改");
  const auto rename = [&](std::string&) {
    {
      // The inner block lets go of the detail table before RenameInBooks opens the books' tables
      // in turn.
      core::ScopedTable details = tables.Open(tables.DetailAccounts());
      if (!details) return false;
      const core::Reading<std::size_t> found = core::GoToFirstRecord(*details, PairIs("总账科目", account, oldName));
      // An old name with no record fails the whole change, so no voucher line is renamed to a
      // detail the table does not list.
      if (!found || *found == 0) return false;
      if (!platform::TableWriteRecord(
              *details, {NoValue(), NoValue(), Value(account), Value(newName), NoValue(), Value(direction)}))
        return false;
    }
    // The voucher lines are renamed with the rest, through the door of the voucher lines.
    return !renamed || RenameInBooks(tables, {account, oldName}, newName);
  };
  const bool written = core::WriteVoucherLines(tables, rename).written;
  return written ? ChartOutcome::Done() : ChartOutcome::Refused("修改失败");
}

ChartOutcome DeleteDetailAccount(const core::UnitBooks& tables, const std::string& account, const std::string& name,
                                 int* kind) {
  if (IsPartnerAccount(account)) return ChartOutcome::Refused(kPartnerAccountMessage);
  // Lines or balances that cannot be read may be the detail's: it is not deleted.
  const core::Reading<KeptBy> kept = WhatKeeps(tables, {account, name});
  if (!kept) return ChartOutcome::Refused("删除失败：" + kept.Refusal());
  // Amounts and lines are looked for before anything is deleted, because RemoveFromBooks itself
  // does not look at figures.
  if (*kept != KeptBy::Nothing) return ChartOutcome::Refused(DeletionRefusal(*kept, {account, name}));
  bool emptied = false, unreadable = false;
  core::TableTransaction save;
  // The steps run left to right and stop at the first false, so Commit is reached only when the
  // rows are gone, the remaining details are counted and the account's 属性 is right.
  const bool deleted = save.Began() && RemoveFromBooks(tables, {account, name}) && [&] {
    // A detail table that cannot be read says nothing of the account's other details.
    core::ScopedTable details = tables.Open(tables.DetailAccounts());
    // Counted after the removal. Of two details, deleting the first leaves 1 and the account keeps
    // its kind; deleting the second leaves 0 and sets kind 1.
    std::size_t left = 0;
    if (!details ||
        !platform::TableCount(*details, left, [&account](const Record& r) { return r.Text("总账科目") == account; })) {
      unreadable = true;
      return false;
    }
    emptied = left == 0;
    return !emptied || SetAccountKind(tables, account, 1);
  }() && save.Commit();
  if (!deleted) return unreadable ? Unreadable("删除失败") : ChartOutcome::Refused("删除失败");
  // The caller's copy changes only after the commit, so a failed deletion leaves it matching the
  // table.
  if (emptied && kind) *kind = 1;
  return ChartOutcome::Done();
}

ChartOutcome AddMultiColumnDetail(const core::UnitBooks& tables, const std::string& account, const std::string& name,
                                  const std::string& direction) {
  std::vector<std::string> existing;
  // The names read here serve both the duplicate check and the column limit below.
  if (!ReadDetailNames(tables, tables.MultiColumnAccounts(), account, existing))
    return ChartOutcome::Refused("添加失败");
  if (std::find(existing.begin(), existing.end(), name) != existing.end())
    return ChartOutcome::Refused("名称重复，请修改");
  if (std::string problem = CheckColumnName(name); !problem.empty()) return ChartOutcome::Refused(problem);
  // The existing columns are counted before the new one: at the limit nothing more is added, one
  // short of it this column still goes in.
  if (existing.size() >= static_cast<std::size_t>(kMaxMultiColumns)) return ChartOutcome::Refused(kTooManyColumns);
  core::ScopedTable columns = tables.Open(tables.MultiColumnAccounts());
  if (!columns ||
      !platform::TableAppendRecord(*columns, {NoValue(), NoValue(), Value(account), Value(name), Value(direction)}))
    return ChartOutcome::Refused("添加失败");
  return ChartOutcome::Done();
}

}  // namespace accounts
