#include "units.h"

#include <algorithm>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/book_registry.h"
#include "core/data_folders.h"
#include "core/error_out.h"
#include "core/field_width.h"
#include "core/scoped_table.h"
#include "core/step_hook.h"
#include "core/table_lookup.h"
#include "core/table_transaction.h"
#include "core/table_walk.h"
#include "core/unit_tables.h"
#include "operators/operator_tables.h"
#include "operators/text_lists.h"
#include "platform/fs/file_io.h"
#include "platform/fs/file_ops.h"
#include "platform/fs/folders.h"
#include "platform/fs/fs_error.h"
#include "platform/fs/program_folder.h"
#include "platform/table/table.h"
#include "platform/text/text_ops.h"

namespace operators {

namespace {

using core::Fail;

UnitOutcome Done(std::string message) { return {true, {std::move(message)}, false}; }
UnitOutcome Refused(std::string message, bool errorIcon = false) { return {false, {std::move(message)}, errorIcon}; }

std::string UnitsRoot(const UnitSetup& setup) { return core::DataSubfolder(setup.programFolder, core::kUnitsFolder); }
std::string FolderOf(const UnitSetup& setup, const std::string& code) { return UnitsRoot(setup) + "/" + code; }

// A folder named by a plain code and lying inside "hsk": the only folders the
// unit window copies, moves or removes.
bool IsUnitFolder(const UnitSetup& setup, const std::string& code) {
  return IsPlainUnitCode(code) && platform::IsInsideFolder(FolderOf(setup, code), UnitsRoot(setup));
}

// A unit folder is laid down complete in the scratch folder and renamed into
// place with this mark in it; the mark goes once the unit's record is saved.
// A crash between the two leaves a marked folder that no unit lists: the next
// add or re-code to that code takes its place.
constexpr const char* kUnfinishedMark = ".tavrin-adding";

// A deleted unit's folder waits under its code and this ending until the
// tables no longer list the unit.
constexpr const char* kDeletedSuffix = ".deleted";

core::StepHook& Steps() {
  static core::StepHook hook;
  return hook;
}

void Step(int& step) { Steps().Reached(step); }

bool MarkUnitFolder(const std::string& folder) { return platform::WriteFileBytes(folder + "/" + kUnfinishedMark, ""); }
bool IsMarked(const std::string& folder) { return platform::FileExists(folder + "/" + kUnfinishedMark); }
// The unit of the folder is listed: the folder is whole and the unit's.
void UnmarkUnitFolder(const std::string& folder) { platform::DeleteFileAt(folder + "/" + kUnfinishedMark); }

std::string UnitStaging(const UnitSetup& setup) {
  return core::DataSubfolder(setup.programFolder, core::kScratchFolder) + "/.unit-adding";
}

// Whether the unit folder of `code` stands in the way of a new one: a folder
// left by an add or re-code that a crash cut short does not (it is removed).
bool FolderInTheWay(const UnitSetup& setup, const std::string& code) {
  const std::string folder = FolderOf(setup, code);
  if (!platform::IsDirectory(folder)) return false;
  if (!IsMarked(folder)) return true;
  return !platform::RemoveFolderTree(folder, UnitsRoot(setup));
}

// Copies `from` into a staging folder (emptying its books for a new unit),
// marks it and renames it to the folder of `code`; false with the reason, and
// nothing left, when a step fails.
bool PlaceMarkedUnitFolder(const UnitSetup& setup, const std::string& from, const std::string& code, bool emptyBooks,
                           int& step, std::string* reason) {
  const std::string staging = UnitStaging(setup);
  const std::string scratchRoot = core::DataSubfolder(setup.programFolder, core::kScratchFolder);
  bool ok = platform::RemoveFolderTree(staging, scratchRoot) && platform::CopyFolderTree(from, staging);
  if (!ok) Fail(reason, platform::FsLastErrorInStaging(staging));
  // The new folder's tables need no guard: a failure removes the whole folder.
  ok = ok && (!emptyBooks || EmptyUnitTables(staging, setup.tablePassword, reason));
  if (ok) Step(step);
  if (ok && !MarkUnitFolder(staging)) ok = Fail(reason, platform::FsLastError());
  if (ok) Step(step);
  if (ok && !platform::RenameFileTo(staging, FolderOf(setup, code))) ok = Fail(reason, platform::FsLastError());
  if (!ok) {
    platform::RemoveFolderTree(staging, scratchRoot);
    return false;
  }
  platform::SyncFolder(UnitsRoot(setup));
  Step(step);
  return true;
}

// Rewrites 单位 of every operator record; the table joins the running transaction.
bool RewriteOperatorUnits(const UnitSetup& setup, const std::string& code, const std::string& newName,
                          const std::string& newCode) {
  core::ScopedTable table(platform::TableOpen(OperatorTablePath(setup.programFolder), setup.tablePassword));
  if (!table) return false;
  const platform::TableHandle h = *table;
  bool ok = true;
  // An operator past a damaged block would keep the old unit: the change is refused then.
  const core::Reading<std::size_t> walk = core::SearchTable(h, [&](const platform::Record& r) {
    const std::string stored = r.Text("单位");
    auto lists = platform::SplitText(stored, "|");
    for (auto& list : lists) list = RewriteUnitList(list, code, newName, newCode);
    const std::string joined = JoinTexts(lists, "|");
    if (joined != stored) ok = platform::TableSetFields(h, {{"单位", platform::Value(joined)}});
    return ok;
  });
  return table.Close() && walk && ok;
}

// Appends the new unit's record under a guard of its own.
bool AppendUnitRecord(const std::string& tablePath, const std::string& tablePassword, const UnitBoxes& boxes,
                      std::string* reason) {
  core::TableTransaction save;
  if (!save.Began()) return Fail(reason, save.Error());
  {
    const core::ScopedTable table(platform::TableOpen(tablePath, tablePassword));
    using platform::Value;
    if (!table || !platform::TableAppendRecord(
                      *table, {Value(static_cast<std::int64_t>(std::stoll(boxes.code))), Value(boxes.name),
                               Value(boxes.address), Value(boxes.legal), Value(boxes.phone)})) {
      Fail(reason, platform::TableLastError());
      save.Rollback();
      return false;
    }
  }
  return save.Commit() || Fail(reason, save.Error());
}

bool SameCode(const platform::Record& r, std::int64_t code) {
  return static_cast<std::int64_t>(r.Num("单位代码")) == code;
}

// Another unit with the code or the name (the boxes passed CheckUnitBoxes).
std::string DuplicateUnitRefusal(const std::vector<UnitRecord>& units, const UnitBoxes& boxes, int self) {
  const std::int64_t code = std::stoll(boxes.code);
  for (std::size_t i = 0; i < units.size(); ++i) {
    if (static_cast<int>(i) == self) continue;
    if (units[i].code == code || units[i].name == boxes.name)
      return self < 0 ? "单位代码或名称重复，请修改" : "代码或名称重复，请修改";
  }
  return {};
}

}  // namespace

bool ReadUnits(const std::string& tablePath, const std::string& tablePassword, std::vector<UnitRecord>& units,
               std::string* error) {
  units.clear();
  const core::ScopedTable table(platform::TableOpen(tablePath, tablePassword));
  if (!table) return Fail(error, platform::TableLastError());
  // A unit past a damaged block would be taken for one that is not there.
  const core::Reading<std::size_t> walk = core::WalkTable(*table, [&](const platform::Record& r) {
    UnitRecord u;
    u.code = static_cast<std::int64_t>(r.Num("单位代码"));
    u.name = r.Text("单位名称");
    u.address = r.Text("单位地址");
    u.legal = r.Text("法人代表");
    u.phone = r.Text("单位税号");
    units.push_back(std::move(u));
  });
  if (!walk) {
    units.clear();
    return Fail(error, walk.Refusal());
  }
  return true;
}

bool IsPlainUnitCode(std::string_view text) {
  if (text.empty() || text.size() > 9 || text[0] == '0') return false;
  return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::string UnitCodeText(std::int64_t code) { return std::to_string(code); }

std::string CheckUnitBoxes(const UnitBoxes& boxes) {
  if (boxes.code.empty() || boxes.name.empty()) return "请填写单位代码和单位名称";
  if (!IsPlainUnitCode(boxes.code)) return "单位代码只能是数字，不能以0开头，也不能含有空格";
  if (HasListSeparator(boxes.name)) return "单位名称不能含有“|”“&”“!”";
  // Each box by the label the window shows it under; 联系电话 is kept as 单位税号.
  const platform::TableDef& unitTable = UnitTableDef();
  return core::FirstWidthRefusal({{"单位名称", boxes.name, core::TextFieldWidth(unitTable, "单位名称")},
                                  {"单位地址", boxes.address, core::TextFieldWidth(unitTable, "单位地址")},
                                  {"法人代表", boxes.legal, core::TextFieldWidth(unitTable, "法人代表")},
                                  {"联系电话", boxes.phone, core::TextFieldWidth(unitTable, "单位税号")}});
}

std::string ValidateUnitBoxes(const std::vector<UnitRecord>& units, const UnitBoxes& boxes, int self) {
  if (std::string problem = CheckUnitBoxes(boxes); !problem.empty()) return problem;
  return DuplicateUnitRefusal(units, boxes, self);
}

std::vector<std::string> UnitTablesToEmpty(const std::string& unitFolder) {
  std::vector<std::string> files;
  platform::ListFiles(unitFolder, files);
  std::sort(files.begin(), files.end());
  std::vector<std::string> paths;
  for (const core::BookFile& book : core::UnitBookFiles()) {
    if (!book.emptyInNewUnit) continue;
    if (book.naming == core::BookNaming::Exact) paths.push_back(unitFolder + "/" + book.name);
    // A pattern: each of the template's files of it, whatever account it belongs to.
    else
      for (const std::string& file : files)
        if (core::NamesLeaf(book, file)) paths.push_back(unitFolder + "/" + file);
  }
  return paths;
}

bool EmptyUnitTables(const std::string& unitFolder, const std::string& tablePassword, std::string* error) {
  for (const auto& path : UnitTablesToEmpty(unitFolder)) {
    if (!platform::FileExists(path)) continue;
    core::ScopedTable table(platform::TableOpen(path, tablePassword));
    const bool ok = table && platform::TableClear(*table);
    const std::string reason = platform::TableLastError();
    if (!table.Close()) return Fail(error, platform::TableErrorText(platform::TableLastReason(), path));
    if (!ok) return Fail(error, reason);
  }
  return true;
}

void SetUnitFolderStepHook(std::function<void(int step)> hook) { Steps().Set(std::move(hook)); }

UnitOutcome AddUnit(const UnitSetup& setup, const UnitBoxes& boxes) {
  const std::string tablePath = UnitTablePath(setup.programFolder);
  std::vector<UnitRecord> units;
  std::string reason;
  if (std::string problem = CheckUnitBoxes(boxes); !problem.empty()) return Refused(problem);
  if (!ReadUnits(tablePath, setup.tablePassword, units, &reason)) return Refused("添加失败：" + reason, true);
  if (std::string problem = DuplicateUnitRefusal(units, boxes, -1); !problem.empty()) return Refused(problem);
  if (!IsUnitFolder(setup, boxes.code)) return Refused("添加失败", true);
  const std::string folder = FolderOf(setup, boxes.code);
  if (FolderInTheWay(setup, boxes.code))
    return Refused("单位目录" + platform::QuotedPlace(folder) + "已存在，请换一个单位代码", true);

  // The folder first: a unit whose books could not be laid down is not added.
  int step = 0;
  if (!PlaceMarkedUnitFolder(setup, setup.templateUnitFolder, boxes.code, true, step, &reason))
    return Refused("添加失败：" + reason, true);
  if (!AppendUnitRecord(tablePath, setup.tablePassword, boxes, &reason)) {
    platform::RemoveFolderTree(folder, UnitsRoot(setup));
    return Refused("添加失败：" + reason, true);
  }
  Step(step);
  UnmarkUnitFolder(folder);
  return {true, {}, false};
}

UnitOutcome ModifyUnit(const UnitSetup& setup, const std::string& rowCode, const std::string& rowName,
                       const UnitBoxes& boxes) {
  const std::string tablePath = UnitTablePath(setup.programFolder);
  std::vector<UnitRecord> units;
  std::string reason;
  if (std::string problem = CheckUnitBoxes(boxes); !problem.empty()) return Refused(problem);
  if (!ReadUnits(tablePath, setup.tablePassword, units, &reason)) return Refused("修改失败：" + reason, true);
  int self = -1;
  for (std::size_t i = 0; i < units.size(); ++i)
    if (IsPlainUnitCode(rowCode) && UnitCodeText(units[i].code) == rowCode && units[i].name == rowName)
      self = static_cast<int>(i);
  if (std::string problem = DuplicateUnitRefusal(units, boxes, self); !problem.empty()) return Refused(problem);
  if (self < 0)
    return {false,
            {"单位代码不存在，单位名称和代码不能修改，如果需要修改单位代码，请用新建命令创建一个", "修改失败"},
            false};
  const bool recoded = boxes.code != rowCode;
  if (recoded && rowCode == setup.signedInUnitCode)
    return Refused("不能修改当前登录单位的代码，请登录其他单位后再修改");
  const std::string oldFolder = FolderOf(setup, rowCode);
  const std::string newFolder = FolderOf(setup, boxes.code);
  int step = 0;
  if (recoded) {
    if (!IsUnitFolder(setup, rowCode) || !IsUnitFolder(setup, boxes.code)) return Refused("修改失败", true);
    if (FolderInTheWay(setup, boxes.code))
      return Refused("单位目录" + platform::QuotedPlace(newFolder) + "已存在，请换一个单位代码", true);
    if (!PlaceMarkedUnitFolder(setup, oldFolder, boxes.code, false, step, &reason))
      return Refused("修改失败：" + reason, true);
    // Marked too: once the record names the new code, the old folder is no unit's.
    if (!MarkUnitFolder(oldFolder)) {
      reason = platform::FsLastError();
      platform::RemoveFolderTree(newFolder, UnitsRoot(setup));
      return Refused("修改失败：" + reason, true);
    }
    Step(step);
  }
  const std::int64_t oldCode = units[self].code;
  core::TableTransaction save;
  bool written = false;
  {
    const core::ScopedTable table(save.Began() ? platform::TableOpen(tablePath, setup.tablePassword) : 0);
    const platform::TableHandle h = *table;
    using platform::Value;
    const auto row = [&](const platform::Record& r) { return SameCode(r, oldCode) && r.Text("单位名称") == rowName; };
    const core::Reading<std::size_t> at = h != 0 ? core::GoToFirstRecord(h, row) : core::Reading<std::size_t>(0);
    written =
        at && *at != 0 &&
        platform::TableWriteRecord(h, {Value(static_cast<std::int64_t>(std::stoll(boxes.code))), Value(boxes.name),
                                       Value(boxes.address), Value(boxes.legal), Value(boxes.phone)});
  }
  if (!written || !RewriteOperatorUnits(setup, rowCode, boxes.name, boxes.code)) save.Rollback();
  if (!save.Commit()) {
    reason = save.Error();
    if (recoded) {
      platform::RemoveFolderTree(newFolder, UnitsRoot(setup));
      UnmarkUnitFolder(oldFolder);
    }
    return Refused("修改失败：" + reason, true);
  }
  if (recoded) {
    Step(step);
    UnmarkUnitFolder(newFolder);
    platform::RemoveFolderTree(oldFolder, UnitsRoot(setup));
  }
  return Done("修改成功");
}

UnitOutcome DeleteUnit(const UnitSetup& setup, const std::string& rowCode) {
  const std::string tablePath = UnitTablePath(setup.programFolder);
  const std::string operatorPath = OperatorTablePath(setup.programFolder);
  std::vector<UnitRecord> units;
  std::string reason;
  if (!ReadUnits(tablePath, setup.tablePassword, units, &reason)) return Refused("操作失败：" + reason, true);
  if (units.size() == 1) return Refused("只有一个核算单位，不能删除，否则不能登陆");
  if (rowCode == setup.signedInUnitCode) return Refused("不能删除当前登录的核算单位，请登录其他单位后再删除");
  if (!IsUnitFolder(setup, rowCode)) return Refused("操作失败", true);

  // A failed backup stops here, so a restore never copies an older backup back.
  const std::string backups = core::DataSubfolder(setup.programFolder, core::kScratchFolder);
  platform::CreateFolder(backups);
  if (!platform::TableBackupTo(operatorPath, backups + "/pswd.edb") ||
      !platform::TableBackupTo(tablePath, backups + "/hsdw.edb"))
    return Refused("操作失败：" + platform::TableLastError(), true);

  // The folder is moved aside before the tables change and back when they
  // cannot: a removal that fails part way then leaves only a stray folder
  // under a name that is no unit's, never a listed unit with half its files.
  const std::string unitFolder = FolderOf(setup, rowCode);
  const std::string asideFolder = unitFolder + kDeletedSuffix;
  const bool hasFolder = platform::IsDirectory(unitFolder);
  int step = 0;
  if (hasFolder) {
    if (platform::IsDirectory(asideFolder)) platform::RemoveFolderTree(asideFolder, UnitsRoot(setup));
    if (!platform::RenameFileTo(unitFolder, asideFolder)) return Refused("操作失败：" + platform::FsLastError(), true);
    platform::SyncFolder(UnitsRoot(setup));
    Step(step);
  }
  const std::int64_t code = std::stoll(rowCode);
  core::TableTransaction save;
  bool removed = save.Began() && RewriteOperatorUnits(setup, rowCode, {}, {});
  if (removed) {
    const core::ScopedTable table(platform::TableOpen(tablePath, setup.tablePassword));
    removed = table &&
              platform::TableDeleteWhere(*table, [&](const platform::Record& r) { return SameCode(r, code); }) &&
              platform::TablePurge(*table);
  }
  if (!removed) save.Rollback();
  if (!save.Commit()) {
    if (hasFolder) platform::RenameFileTo(asideFolder, unitFolder);
    return Refused("操作失败：" + save.Error(), true);
  }
  Step(step);
  // What cannot be removed now stays aside: the next start or the next delete of this code takes it.
  if (hasFolder) platform::RemoveFolderTree(asideFolder, UnitsRoot(setup));
  Step(step);
  return {true, {}, false};
}

std::vector<std::string> SettleUnfinishedUnitFolders(const std::string& programFolder,
                                                     const std::string& tablePassword) {
  const UnitSetup setup{programFolder, {}, tablePassword, {}};
  std::vector<UnitRecord> units;
  std::vector<std::string> told;
  if (!ReadUnits(UnitTablePath(programFolder), tablePassword, units)) return told;  // nothing is judged unread
  platform::RemoveFolderTree(UnitStaging(setup), core::DataSubfolder(programFolder, core::kScratchFolder));
  const auto listed = [&](const std::string& code) {
    return std::any_of(units.begin(), units.end(),
                       [&](const UnitRecord& unit) { return UnitCodeText(unit.code) == code; });
  };
  std::vector<std::string> names;
  platform::ListFolders(UnitsRoot(setup), names);
  for (const std::string& name : names) {
    if (name.ends_with(kDeletedSuffix)) {
      const std::string code = name.substr(0, name.size() - std::string_view(kDeletedSuffix).size());
      if (!IsUnitFolder(setup, code)) continue;
      const std::string aside = UnitsRoot(setup) + "/" + name;
      if (!listed(code)) {
        // The unit is no longer listed: the delete had saved the tables.
        const bool removed = platform::RemoveFolderTree(aside, UnitsRoot(setup));
        told.push_back(
            "上次删除核算单位" + code + "时没有做完：该单位已删除，" +
            (removed ? std::string("其余下的文件现已删除。") : "其余下的文件未能全部删除，可以手动删除：" + aside));
      } else if (!platform::IsDirectory(FolderOf(setup, code))) {
        // Still listed: the tables never changed, and its books go back.
        const bool back = platform::RenameFileTo(aside, FolderOf(setup, code));
        told.push_back("上次删除核算单位" + code + "时程序被中断，没有完成：" +
                       (back ? std::string("该单位及其数据仍在。")
                             : "该单位的数据未能放回：" + platform::FsLastError() + "\n请检查文件夹：" + aside));
      } else {
        // A listed unit with a folder of its own: what lies aside is what an
        // earlier delete of the code could not remove.
        platform::RemoveFolderTree(aside, UnitsRoot(setup));
      }
      continue;
    }
    if (!IsUnitFolder(setup, name) || !IsMarked(FolderOf(setup, name))) continue;
    if (listed(name))
      UnmarkUnitFolder(FolderOf(setup, name));
    else
      platform::RemoveFolderTree(FolderOf(setup, name), UnitsRoot(setup));
  }
  return told;
}

std::string RewriteUnitList(const std::string& list, const std::string& code, const std::string& newName,
                            const std::string& newCode) {
  std::vector<std::string> kept;
  for (const auto& entry : platform::SplitText(list, "&")) {
    const auto bang = entry.rfind('!');
    const bool same = bang != std::string::npos && entry.substr(bang + 1) == code;
    if (!same)
      kept.push_back(entry);
    else if (!newCode.empty())
      kept.push_back(newName + "!" + newCode);
  }
  return JoinTexts(kept, "&");
}

}  // namespace operators
