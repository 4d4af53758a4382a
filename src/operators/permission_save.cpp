/*
 * Saves one operator group from the permission window. The table is backed up, the rows are
 * checked and hashed, and the stored records are read to make sure that an administrator remains.
 * Then the group's record is replaced inside a transaction, so that a refusal or failure leaves
 * the table unchanged.
 */
#include "permission_save.h"

#include "core/scoped_table.h"
#include "core/table_transaction.h"
#include "operators/operator_password.h"
#include "operators/text_lists.h"
#include "platform/fs/folders.h"
#include "platform/table/table.h"

namespace operators {

namespace {

PermissionSaveResult RefuseSave(std::string message, bool errorIcon = false) {
  return {false, std::move(message), errorIcon};
}

// Looks at the state after the save: other groups as stored, the saved group as the window has it.
bool KeepsAnAdministrator(const std::vector<OperatorRecord>& records, const PermissionSave& save) {
  for (const auto& r : records) {
    // The stored record of this group is about to be replaced, so its old rights must not count.
    if (r.group == save.group) continue;
    // A group that has the right but no operators does not help, as nobody could sign in with it.
    if (!r.names.empty() && HasRight(ParseRights(r.rightNames, r.rightFlags), kAdministratorRight)) return true;
  }
  if (save.operators.empty()) return false;
  // The grid is turned into the stored text form and parsed back, so both sides are judged by the
  // same test.
  const RightTexts texts = RightsGridToText(save.rights);
  return HasRight(ParseRights(texts.names, texts.flags), kAdministratorRight) != 0;
}

}  // namespace

std::vector<OperatorRow> OperatorRowsOf(const OperatorRecord& record) {
  std::vector<OperatorRow> rows;
  for (std::size_t i = 0; i < record.names.size(); ++i) {
    OperatorRow row;
    row.name = record.names[i];
    // A shorter hash or unit list leaves the field empty; a row without a hash then needs a new
    // password before it can be saved.
    if (i < record.passwordHashes.size()) row.passwordHash = record.passwordHashes[i];
    if (i < record.unitLists.size()) row.units = record.unitLists[i];
    rows.push_back(std::move(row));
  }
  return rows;
}

PermissionSaveResult SavePermissions(const PermissionSave& save) {
  // The backup comes before the checks, so a save refused further down has already made its copy.
  const auto slash = save.backupPath.rfind('/');
  if (slash != std::string::npos) platform::CreateFolder(save.backupPath.substr(0, slash));
  if (!platform::TableBackupTo(save.operatorTablePath, save.backupPath))
    return RefuseSave("备份文件失败，数据不能保存", true);
  if (save.group.empty()) return RefuseSave("请选择分组");
  if (std::string why = GroupWidthRefusal("分组", save.group); !why.empty())
    return RefuseSave(why + "，请在增减分组中缩短名称");

  std::vector<std::string> names, hashes, units;
  for (const auto& row : save.operators) {
    // The lists are joined by "|": a name such as "a|b" would be read back as two operators and
    // shift the hashes and units behind it.
    if (HasListSeparator(row.name)) return RefuseSave("姓名“" + row.name + "”不能含有“|”“&”“!”");
    if (std::string why = OperatorNameWidthRefusal(row.name); !why.empty()) return RefuseSave(why);
    if (row.newPassword.empty() && row.passwordHash.empty()) return RefuseSave("请为操作员“" + row.name + "”设置密码");
    if (std::string why = PasswordLengthRefusal(row.newPassword); !why.empty())
      return RefuseSave("操作员“" + row.name + "”的" + why);
    // The stored hash is kept unless a new password was typed.
    std::string hash = row.passwordHash;
    if (!row.newPassword.empty()) {
      hash = HashOperatorPassword(row.newPassword, save.hashCost);
      if (hash.empty()) return RefuseSave("添加失败", true);
    }
    // The three lists grow together, so that entry i of each belongs to the same operator.
    names.push_back(row.name);
    hashes.push_back(std::move(hash));
    units.push_back(row.units);
  }

  std::vector<OperatorRecord> records;
  std::string error;
  if (!ReadOperatorRecords(save.operatorTablePath, save.tablePassword, records, &error))
    return RefuseSave("添加失败：" + error, true);
  if (!KeepsAnAdministrator(records, save))
    return RefuseSave("保存后将没有操作员拥有“管理员权”，无人能再管理权限，不能保存");

  const RightTexts rights = RightsGridToText(save.rights);
  core::TableTransaction change;
  {
    const core::ScopedTable table(change.Began() ? platform::TableOpen(save.operatorTablePath, save.tablePassword) : 0);
    const platform::TableHandle h = *table;
    using platform::Value;
    platform::FieldValue spare;
    // Read before the deletion, because the first record may be the one being replaced. Its 备用
    // value is carried into the new record.
    if (platform::TableFirst(h)) spare = platform::TableReadValue(h, "备用");
    // The steps run in order and stop at the first failure, which rolls back the deletion too. The
    // append follows the field order of OperatorTableDef.
    const bool ok =
        h != 0 &&
        platform::TableDeleteWhere(h, [&](const platform::Record& r) { return r.Text("分组") == save.group; }) &&
        platform::TableAppendRecord(
            h, {Value(save.group), Value(JoinTexts(names, "|")), Value(JoinTexts(hashes, "|")), Value(rights.names),
                Value(rights.flags), spare, Value(JoinTexts(units, "|"))}) &&
        platform::TablePurge(h);
    if (!ok) change.Rollback();
  }
  // Also reached after a rollback: the code counts on Commit answering false then.
  if (!change.Commit()) return RefuseSave("添加失败：" + change.Error(), true);
  return {true, "添加成功", false};
}

}  // namespace operators
