#include "accounts/general_accounts.h"

#include <cmath>
#include <functional>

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

// The unit tables besides the chart and the voucher lines that may hold a
// general account's name, in 总账科目 or 核算科目: details, columns, schemes,
// postings and balances. A table the unit does not have is passed over. The
// voucher lines are renamed with them, through the door of the voucher lines.
std::vector<std::string> TablesNamingAccounts(const core::UnitBooks& books) {
  return {books.DetailAccounts(), books.MultiColumnAccounts(), books.AllocationSchemes(),
          books.Summaries(),      books.AccountBalances(),     books.DetailBalances()};
}
const char* const kAccountFields[] = {"总账科目", "核算科目"};

platform::Condition NameIs(const char* field, const std::string& name) {
  return [field, name](const Record& r) { return r.Text(field) == name; };
}

std::vector<platform::FieldValue> RecordValues(const GeneralAccount& a) {
  return {Value(a.name), Value(a.direction), Value(a.shortcut), platform::NoValue(), Value(a.number), Value(a.kind)};
}

// Every 总账科目 and 核算科目 equal to `from` becomes `to` in the table at `path`.
bool RenameInTable(const core::UnitBooks& tables, const std::string& path, const std::string& from,
                   const std::string& to) {
  core::ScopedTable table = tables.Open(path);
  if (!table) return false;
  for (const char* field : kAccountFields) {
    if (platform::TableFieldType(*table, field) == platform::FieldType{0}) continue;
    if (!platform::TableSetFieldsWhere(*table, NameIs(field, from), {{field, Value(to)}})) return false;
  }
  return true;
}

// Marks and purges the records of `path` whose 总账科目 is `name`.
bool DeleteAccountRows(const core::UnitBooks& tables, const std::string& path, const std::string& name) {
  core::ScopedTable table = tables.Open(path);
  return table && platform::TableDeleteWhere(*table, NameIs("总账科目", name)) && platform::TablePurge(*table);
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

// Moves each of the account's multi-column tables that is still under the old
// name to the new one; true when none is left behind.
bool MoveMultiColumnTables(const core::UnitBooks& tables, const std::string& from, const std::string& to) {
  const std::pair<std::string, std::string> moves[] = {
      {tables.AllocationStructure(from), tables.AllocationStructure(to)},
      {tables.AllocationLedger(from), tables.AllocationLedger(to)}};
  bool allMoved = true;
  for (const auto& [source, target] : moves) {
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
  return platform::FileExists(tables.AllocationStructure(account)) ||
         platform::FileExists(tables.AllocationLedger(account));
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
    if (!renamed) return true;
    for (const std::string& path : TablesNamingAccounts(tables)) {
      if (platform::FileExists(path) && !RenameInTable(tables, path, oldName, form.name)) return false;
    }
    return !platform::FileExists(tables.VoucherLines()) ||
           RenameInTable(tables, tables.VoucherLines(), oldName, form.name);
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
  if (platform::FileExists(tables.VoucherLines())) {
    core::ScopedTable vouchers = tables.Open(tables.VoucherLines());
    if (!vouchers) return ChartOutcome::Refused("删除失败");
    const core::Reading<std::size_t> used = core::GoToFirstRecord(*vouchers, [&name](const Record& r) {
      return r.Text("核算科目") == name && (std::fabs(r.Num("借方金额")) > platform::kNumberTolerance ||
                                            std::fabs(r.Num("贷方金额")) > platform::kNumberTolerance);
    });
    // Lines that cannot be read may be the account's: it is not deleted.
    if (!used) return ChartOutcome::Refused("删除失败：" + used.Refusal(), 16);
    if (*used != 0) return ChartOutcome::Refused(kAccountInUseMessage);
  }
  core::TableTransaction save;
  const bool deleted = save.Began() && [&] {
    for (const std::string& path : {tables.MultiColumnAccounts(), tables.DetailAccounts()})
      if (platform::FileExists(path) && !DeleteAccountRows(tables, path, name)) return false;
    return DeleteAccountRows(tables, tables.Accounts(), name);
  }() && save.Commit();
  return deleted ? ChartOutcome::Done() : ChartOutcome::Refused("删除失败");
}

}  // namespace accounts
