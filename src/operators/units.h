#pragma once
// Accounting units: the unit table "hsdw.edb", the unit folders "hsk/<code>"
// and the operators' unit lists that name them. The window 设置核算单位 calls
// these with its boxes and its selected row.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace operators {

struct UnitRecord {
  std::int64_t code = 0;  // 单位代码; its decimal text names the folder
  std::string name;       // 单位名称
  std::string address;    // 单位地址
  std::string legal;      // 法人代表
  std::string phone;      // 单位税号, shown as 联系电话
};

// The texts of the unit window's five boxes, in the grid's column order.
struct UnitBoxes {
  std::string code, name, address, legal, phone;
};

// Every unit in record order; false (with `error`) when the table cannot be read.
bool ReadUnits(const std::string& tablePath, const std::string& tablePassword, std::vector<UnitRecord>& units,
               std::string* error = nullptr);

// Whether a text is a plain unit code: 1 to 9 decimal digits without a leading
// zero, blank or sign. Only such texts become folder names.
bool IsPlainUnitCode(std::string_view text);
std::string UnitCodeText(std::int64_t code);

// The checks of 保存 and 修改 in their order; empty when the boxes may be
// written. `self` is the record being modified (-1 when adding), which does not
// count as a duplicate of itself.
std::string ValidateUnitBoxes(const std::vector<UnitRecord>& units, const UnitBoxes& boxes, int self);
// The checks that need no table, asked before it is read: both boxes filled, a
// plain code, no list separator in the name and every text within its field's
// width. The others only look for another unit with the code or the name.
std::string CheckUnitBoxes(const UnitBoxes& boxes);

struct UnitSetup {
  std::string programFolder;
  std::string templateUnitFolder;  // "ys/hsk/1001"
  std::string tablePassword;
  std::string signedInUnitCode;  // the unit the program has open; never deleted or re-coded
};

struct UnitOutcome {
  bool ok = false;
  std::vector<std::string> messages;  // shown in order
  bool errorIcon = false;             // for the last message
};

// The tables a new unit starts without records: the unit files of the books
// marked so (core::UnitBookFiles), a pattern's (the multi-column ledgers) as
// many as the template holds.
std::vector<std::string> UnitTablesToEmpty(const std::string& unitFolder);
// Removes the records of those tables; false (with `error`) when one that is
// there cannot be emptied.
bool EmptyUnitTables(const std::string& unitFolder, const std::string& tablePassword, std::string* error);

// 保存: checks, the new folder from the template with its books emptied, then
// the record. Nothing is left behind when a step fails. The folder is made
// whole elsewhere and renamed into place marked as unfinished until the record
// is saved: after a crash the unit is there whole or not at all, and a marked
// folder no unit lists does not stand in the way of the code.
UnitOutcome AddUnit(const UnitSetup& setup, const UnitBoxes& boxes);

// For tests: called with the number of each step (from 1) of 保存, of a
// re-code and of 删除 once it is on disk, so a test can stop the process there:
// the folder laid down in the scratch folder, marked, in place, (re-code) the
// old folder marked, the record saved; (删除) the folder moved aside, the
// tables saved, the folder removed.
void SetUnitFolderStepHook(std::function<void(int step)> hook);

// At start: a marked unit folder (an add or re-code a crash cut short) is
// removed when no unit lists its code and unmarked when one does; the scratch
// copy of such an add goes. A folder a 删除 moved aside is removed when the
// unit is no longer listed (the delete is finished) and put back when it still
// is (the delete is undone): the messages say which, for the user. Nothing is
// done when the unit table cannot be read.
std::vector<std::string> SettleUnfinishedUnitFolders(const std::string& programFolder,
                                                     const std::string& tablePassword);

// 修改 of the unit shown in the selected row (`rowCode`, `rowName`): the record,
// the operators' lists naming it and, for a new code, its folder.
UnitOutcome ModifyUnit(const UnitSetup& setup, const std::string& rowCode, const std::string& rowName,
                       const UnitBoxes& boxes);

// 删除 after the question was confirmed: refuses the last unit and the signed-in
// one; backs up both tables, moves the unit's folder aside ("hsk/<code>.deleted"),
// removes the unit from the operators' lists and the unit table all or nothing
// (the folder goes back when that fails), then removes the folder. Killed
// between, the next start finishes or undoes it (SettleUnfinishedUnitFolders).
UnitOutcome DeleteUnit(const UnitSetup& setup, const std::string& rowCode);

// The question 删除 asks first.
inline constexpr const char* kDeleteUnitQuestion =
    "本操作将删除指定单位的所有信息与数据，且不可恢复，请仔细核对后再操作,按确认将完成操作";

// One operator's unit list with the unit of `code` replaced by `name!newCode`,
// or dropped when `newCode` is empty.
std::string RewriteUnitList(const std::string& list, const std::string& code, const std::string& newName,
                            const std::string& newCode);

}  // namespace operators
