#include "accounts/general_accounts.h"

#include <cmath>
#include <functional>

#include "accounts/account_rows.h"
#include "accounts/account_tables.h"
#include "accounts/chart_names.h"
#include "core/field_width.h"
#include "core/table_lookup.h"
#include "core/table_walk.h"
#include "core/unit_tables.h"
#include "core/voucher_lines_write.h"
#include "platform/fs/file_io.h"
#include "platform/fs/file_ops.h"

namespace accounts {

using platform::Record;
using platform::Value;

namespace {

platform::Condition NameIs(const char* field, const std::string& name) {
  return [field, name](const Record& r) { return r.Text(field) == name; };
}

std::vector<platform::FieldValue> RecordValues(const GeneralAccount& a) {
  return {Value(a.name), Value(a.direction), Value(a.shortcut), platform::NoValue(), Value(a.number), Value(a.kind)};
}

// The note of a rename whose multi-column tables still have to follow the
// chart: "<old name>\n<new name>\n", written before the chart changes and
// removed once the tables carry the new name.
constexpr const char* kPendingRenameFile = "kmgm.pending";

std::function<void()>& RenameStepHook() {
  static std::function<void()> hook;
  return hook;
}

void RenameStepDone() {
  if (RenameStepHook()) RenameStepHook()();
}

// Moves each of the account's tables named by it that is still under the old
// name to the new one; true when none is left behind.
bool MoveMultiColumnTables(const core::UnitBooks& tables, const std::string& from, const std::string& to) {
  bool allMoved = true;
  for (const core::BookFile& file : core::UnitFilesNamedByAccounts()) {
    const std::string source = tables.Path(from + file.name), target = tables.Path(to + file.name);
    if (!platform::FileExists(source)) continue;
    if (platform::FileExists(target) || !platform::RenameFileTo(source, target)) {
      allMoved = false;
      continue;
    }
    RenameStepDone();
  }
  return allMoved;
}

bool HasMultiColumnTables(const core::UnitBooks& tables, const std::string& account) {
  for (const core::BookFile& file : core::UnitFilesNamedByAccounts())
    if (platform::FileExists(tables.Path(account + file.name))) return true;
  return false;
}

bool NameTaken(const core::UnitBooks& tables, const char* field, const std::string& value, bool& taken) {
  core::ScopedTable table = tables.Open(tables.Accounts());
  if (!table) return false;
  const core::Reading<std::size_t> found = core::GoToFirstRecord(*table, NameIs(field, value));
  if (!found) return false;
  taken = *found != 0;
  return true;
}

}  // namespace

void SetAccountRenameStepHook(std::function<void()> hook) { RenameStepHook() = std::move(hook); }

bool FinishPendingAccountRename(const core::UnitBooks& tables) {
  const std::string notePath = tables.Path(kPendingRenameFile);
  if (!platform::FileExists(notePath)) return true;
  std::string note;
  if (!platform::ReadFileBytes(notePath, note)) return false;
  const size_t first = note.find('\n');
  const size_t second = first == std::string::npos ? first : note.find('\n', first + 1);
  const std::string from = note.substr(0, first);
  const std::string to = second == std::string::npos ? std::string() : note.substr(first + 1, second - first - 1);
  // A damaged note names nothing that could be moved safely.
  const bool readable = second != std::string::npos && !from.empty() && !to.empty() && CheckAccountName(from).empty() &&
                        CheckAccountName(to).empty();
  if (readable) {
    bool newNameInChart = false, oldNameInChart = false;
    if (!NameTaken(tables, "总账科目", to, newNameInChart) || !NameTaken(tables, "总账科目", from, oldNameInChart))
      return false;  // the chart cannot be read now: the note waits for the next time
    // Only a committed rename moves the tables; an uncommitted one left them where they are.
    if (newNameInChart && !oldNameInChart && !MoveMultiColumnTables(tables, from, to)) return false;
  }
  return platform::DeleteFileAt(notePath);
}

std::string FundTypeText(const std::string& direction) {
  if (direction == "真") return "资产类";
  if (direction == "假") return "负债权益类";
  return {};
}

std::string CheckGeneralAccountForm(const GeneralAccountForm& form) {
  if (form.name.empty()) return "请填写科目名称";
  if (!form.asset && !form.liability) return "请选择资金类型";
  if (form.shortcut.empty()) return "请输入快捷方式";
  if (std::string problem = CheckAccountName(form.name); !problem.empty()) return problem;
  const platform::TableDef& accountTable = AccountTableDef();
  return core::FirstWidthRefusal({{"科目编号", form.number, core::TextFieldWidth(accountTable, "编号")},
                                  {"快捷方式", form.shortcut, core::TextFieldWidth(accountTable, "快捷方式")}});
}

GeneralAccount AccountFromForm(const GeneralAccountForm& form) {
  return {form.name, form.asset ? "真" : "假", form.shortcut, form.number,
          form.threeColumn   ? 2
          : form.multiColumn ? 3
                             : 1};
}

bool ReadGeneralAccounts(const core::UnitBooks& tables, std::vector<GeneralAccount>& accounts) {
  accounts.clear();
  core::ScopedTable table = tables.Open(tables.Accounts());
  if (!table) return false;
  const core::Reading<std::size_t> walk = core::WalkTable(*table, [&](const Record& r) {
    if (r.Text("总账科目").empty()) return;
    const double kind = r.Num("属性");
    accounts.push_back({r.Text("总账科目"), r.Text("方向"), r.Text("快捷方式"), r.Text("编号"),
                        std::isfinite(kind) ? static_cast<int>(kind) : 0});
  });
  // Part of the chart is never listed as the whole.
  if (!walk) accounts.clear();
  return static_cast<bool>(walk);
}

ChartOutcome AddGeneralAccount(const core::UnitBooks& tables, const GeneralAccountForm& form) {
  if (std::string problem = CheckGeneralAccountForm(form); !problem.empty()) return ChartOutcome::Refused(problem);
  bool taken = false;
  if (!NameTaken(tables, "总账科目", form.name, taken))
    return ChartOutcome::Refused(platform::TableLastError() + ",添加失败！", 16);
  if (taken) return ChartOutcome::Refused("名称重复");
  if (!NameTaken(tables, "编号", form.number, taken))
    return ChartOutcome::Refused(platform::TableLastError() + ",添加失败！", 16);
  if (taken) return ChartOutcome::Refused("编号重复");
  core::ScopedTable table = tables.Open(tables.Accounts());
  if (!table || !platform::TableAppendRecord(*table, RecordValues(AccountFromForm(form))))
    return ChartOutcome::Refused(platform::TableLastError() + ",添加失败！", 16);
  return ChartOutcome::Done();
}

ChartOutcome ModifyGeneralAccount(const core::UnitBooks& tables, const std::string& oldName,
                                  const GeneralAccountForm& form) {
  if (std::string problem = CheckGeneralAccountForm(form); !problem.empty()) return ChartOutcome::Refused(problem);
  if (!FinishPendingAccountRename(tables)) return ChartOutcome::Refused("修改失败", 16);  // an earlier rename first
  const bool renamed = form.name != oldName;
  if (renamed) {
    bool taken = false;
    if (!NameTaken(tables, "总账科目", form.name, taken)) return ChartOutcome::Refused("修改失败", 16);
    if (taken) return ChartOutcome::Refused("名称重复");
    if (HasMultiColumnTables(tables, form.name))
      return ChartOutcome::Refused("已有名为“" + form.name + "”的多栏账表，请换一个名称");
  }
  // The account's multi-column tables follow the chart after the commit; the
  // note lets the next open finish their move when the program ends between.
  const bool movesTables = renamed && HasMultiColumnTables(tables, oldName);
  const std::string notePath = tables.Path(kPendingRenameFile);
  if (movesTables) {
    if (!platform::WriteFileBytes(notePath, oldName + "\n" + form.name + "\n"))
      return ChartOutcome::Refused("修改失败", 16);
    RenameStepDone();
  }
  const GeneralAccount account = AccountFromForm(form);
  const auto rename = [&](std::string&) {
    {
      core::ScopedTable chart = tables.Open(tables.Accounts());
      if (!chart) return false;
      const core::Reading<std::size_t> found = core::GoToFirstRecord(*chart, NameIs("总账科目", oldName));
      if (!found || *found == 0) return false;
      if (!platform::TableWriteRecord(*chart, RecordValues(account))) return false;
    }
    // The voucher lines are renamed with the rest, through the door of the voucher lines.
    return !renamed || RenameInBooks(tables, {oldName, {}}, form.name);
  };
  const bool written = core::WriteVoucherLines(tables, rename).written;
  if (!written) {
    if (movesTables) platform::DeleteFileAt(notePath);
    return ChartOutcome::Refused("修改失败", 16);
  }
  if (movesTables) {
    RenameStepDone();
    FinishPendingAccountRename(tables);  // what cannot be moved now is moved at the next open
  }
  return ChartOutcome::Done();
}

ChartOutcome DeleteGeneralAccount(const core::UnitBooks& tables, const std::string& name) {
  // Lines or balances that cannot be read may be the account's: it is not deleted.
  const core::Reading<KeptBy> kept = WhatKeeps(tables, {name, {}});
  if (!kept) return ChartOutcome::Refused("删除失败：" + kept.Refusal(), 16);
  if (*kept != KeptBy::Nothing) return ChartOutcome::Refused(DeletionRefusal(*kept, {name, {}}));
  core::TableTransaction save;
  const bool deleted = save.Began() && RemoveFromBooks(tables, {name, {}}) && save.Commit();
  return deleted ? ChartOutcome::Done() : ChartOutcome::Refused("删除失败");
}

}  // namespace accounts
