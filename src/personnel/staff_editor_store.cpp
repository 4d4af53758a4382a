#include "personnel/staff_editor_store.h"

#include <optional>

#include "core/table_lookup.h"
#include "core/table_transaction.h"

namespace personnel::editing {

namespace {

StaffEditResult Refused(const std::string& message, int icon = 16) {
  return {StaffEditOutcome::Refused, message, icon};
}

StaffEditResult Failed(const std::string& what, const std::string& why) {
  return {StaffEditOutcome::Failed, what + (why.empty() ? std::string() : "：" + why), 16};
}

platform::Condition NumberIs(const std::string& number) {
  return [number](const platform::Record& r) { return r.Text(kNumberField) == number; };
}

// Finds the record with that number and makes it current: its record number,
// 0 when there is none, refused when a block before it cannot be read.
core::Reading<std::size_t> GoToNumber(platform::TableHandle table, const std::string& number) {
  return core::GoToFirstRecord(table, NumberIs(number));
}

// A record without a number could never be shown for 修改 or 删除 again:
// both find the record by its number.
bool NumberMissing(const std::string& number) { return number.find_first_not_of(" \t") == std::string::npos; }
constexpr char kNumberMissingMessage[] = "档案编号不能为空，请填写";
// A card designed without the number cell gives nothing to type the number into.
constexpr char kNoNumberCellMessage[] =
    "登记卡上没有档案编号一栏，无法保存。请在“人事登记卡设计”中加入档案编号一栏后重新打开本窗口";

// Whether a record holds the number; none when the table cannot be read.
std::optional<bool> NumberTaken(platform::TableHandle table, const std::string& number) {
  std::size_t n = 0;
  if (!platform::TableCount(table, n, NumberIs(number))) return std::nullopt;
  return n > 0;
}

// Runs `change` on each table under one guard; false with the reason when any
// of them cannot be opened or changed, and then every table stays as it was.
template <typename Change>
bool ChangeTables(const StaffTables& tables, Change change, std::string& error) {
  core::TableTransaction save;
  if (!save.Began()) {
    error = save.Error();
    return false;
  }
  std::vector<std::string> paths{tables.staffTable};
  if (!tables.queryResult.empty()) paths.push_back(tables.queryResult);
  for (const std::string& path : paths) {
    core::ScopedTable table = tables.books.Open(path);
    if (!table) {
      error = platform::TableErrorText("无法打开：" + platform::TableLastReason(), path);
      save.Rollback();
      return false;
    }
    if (!change(*table, error)) {
      save.Rollback();
      return false;
    }
  }
  if (save.Commit()) return true;
  error = save.Error();
  return false;
}

}  // namespace

StaffEditResult SaveNewStaffRecord(const StaffTables& tables, const CardPages& pages, const CardLocations& cells,
                                   StaffCardHolders& holders) {
  if (cells.numberRow == 0) return Refused(kNoNumberCellMessage);
  const std::string number = CardNumber(pages, cells);
  if (NumberMissing(number)) return Refused(kNumberMissingMessage);
  {
    core::ScopedTable staff = tables.books.Open(tables.staffTable);
    if (!staff) return Failed("无法打开" + tables.staffTable, platform::TableLastError());
    const std::optional<bool> taken = NumberTaken(*staff, number);
    if (!taken) return Failed("保存失败", platform::TableLastError());
    if (*taken) return Refused("编号重复，请修改");
    if (std::string why = CardRefusal(pages, *staff, holders); !why.empty()) return Refused(why);
  }
  std::string error;
  std::string saved;
  const bool ok = ChangeTables(
      tables,
      [&](platform::TableHandle table, std::string& why) {
        if (!platform::TableAppendBlank(table) || !WriteCardToRecord(pages, table, holders, &why)) {
          if (why.empty()) why = platform::TableLastError();
          return false;
        }
        saved = platform::TableReadText(table, kNumberField);
        return true;
      },
      error);
  if (!ok) return Failed("保存失败", error);
  holders.number = saved;
  return {StaffEditOutcome::Done, "保存完成！", 0};
}

StaffEditResult UpdateStaffRecord(const StaffTables& tables, const CardPages& pages, const CardLocations& cells,
                                  StaffCardHolders& holders) {
  const std::string current = holders.number;
  const std::string typed = CardNumber(pages, cells);
  {
    core::ScopedTable staff = tables.books.Open(tables.staffTable);
    if (!staff) return Failed("无法打开" + tables.staffTable, platform::TableLastError());
    if (current.empty()) return Refused("尚未保存本条信息，请先保存");
    const core::Reading<std::size_t> at = GoToNumber(*staff, current);
    if (!at) return Failed("修改失败", at.Refusal());
    if (*at == 0) return Refused("尚未保存本条信息，请先保存");
    if (cells.numberRow > 0 && NumberMissing(typed)) return Refused(kNumberMissingMessage);
    // A changed number must not become a second record's: a later 删除 would take both.
    if (cells.numberRow > 0 && typed != current) {
      const std::optional<bool> taken = NumberTaken(*staff, typed);
      if (!taken) return Failed("修改失败", platform::TableLastError());
      if (*taken) return Refused("编号重复，请修改");
    }
    if (std::string why = CardRefusal(pages, *staff, holders); !why.empty()) return Refused(why);
  }
  std::string error;
  std::string saved;
  const bool ok = ChangeTables(
      tables,
      [&](platform::TableHandle table, std::string& why) {
        // A query result that lacks the record (made before it was saved) has nothing to change.
        const core::Reading<std::size_t> at = GoToNumber(table, current);
        if (!at) {
          why = at.Refusal();
          return false;
        }
        if (*at == 0) return !saved.empty();
        if (!WriteCardToRecord(pages, table, holders, &why)) return false;
        if (saved.empty()) saved = platform::TableReadText(table, kNumberField);
        return true;
      },
      error);
  if (!ok) return Failed("修改失败", error);
  holders.number = saved;
  return {StaffEditOutcome::Done, "修改完成！", 0};
}

StaffEditResult DeleteStaffRecord(const StaffTables& tables, const StaffCardHolders& holders) {
  if (holders.number.empty()) return Refused("请选择删除对象", 0);
  std::string error;
  const bool ok = ChangeTables(
      tables,
      [&](platform::TableHandle table, std::string& why) {
        if (platform::TableDeleteWhere(table, NumberIs(holders.number)) && platform::TablePurge(table)) return true;
        why = platform::TableLastError();
        return false;
      },
      error);
  if (!ok) return Failed("删除失败", error);
  return {StaffEditOutcome::Done, "", 0};
}

}  // namespace personnel::editing
