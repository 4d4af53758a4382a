/*
 * Reads and writes the operator table and lays down the tables of a first run. A record stands for
 * one group and keeps its names, hashes and units as parallel lists joined by "|", so reading
 * splits them and writing passwords joins the whole list again. Tables are held by scoped handles;
 * the password rewrite runs in a transaction, while the first-run steps write directly and report
 * their own success. Error texts pass through one helper that keeps the first.
 */
#include "operator_store.h"

#include "core/scoped_table.h"
#include "core/table_lookup.h"
#include "core/table_transaction.h"
#include "core/table_walk.h"
#include "operators/operator_tables.h"
#include "platform/fs/file_io.h"
#include "platform/fs/file_ops.h"
#include "platform/fs/fs_error.h"
#include "platform/table/table.h"
#include "platform/text/text_ops.h"

namespace operators {

namespace {

// Keeps the first error: a text already in `error` stays, so the cause is not hidden by failures
// that follow from it. It also means that a caller must pass an empty string to hear anything.
// Null is allowed.
void NoteError(std::string* error, const std::string& text) {
  if (error != nullptr && error->empty()) *error = text;
}

std::string JoinList(const std::vector<std::string>& items, const char* separator) {
  std::string out;
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (i > 0) out += separator;
    out += items[i];
  }
  return out;
}

bool SameGroup(const platform::Record& r, const std::string& group) { return r.Text("分组") == group; }

// Copies the template's group tree, empties the copy and appends the default groups. The copy must
// come first, since it supplies the table file that is opened afterwards.
bool FillGroupTree(const DefaultOperatorsSetup& setup, std::string* error) {
  const std::string target = OperatorGroupTablePath(setup.programFolder);
  if (!platform::CopyFileTo(GroupTemplatePath(setup.templateRoot), target)) {
    // The first run fills a staging folder: its files are named as the ones they become.
    NoteError(error, "分组表不能复制：" + platform::FsLastErrorInStaging(setup.programFolder));
    return false;
  }
  // The first run's tables are made in a staging folder that a failure abandons whole.
  core::ScopedTable table(platform::TableOpen(target, setup.tablePassword));
  if (!table) {
    NoteError(error, "分组表: " + platform::TableLastError());
    return false;
  }
  const platform::TableHandle h = *table;
  using platform::Value;
  // The values follow the field order of OperatorGroupTableDef: 管理员 gets no picture values, 项目数值
  // 1, 标志 3 and 层次 1.
  bool ok =
      platform::TableClear(h) && platform::TableAppendRecord(h, {Value(kAdministratorGroup), platform::NoValue(),
                                                                 platform::NoValue(), Value(1), Value(3), Value(1)});
  // Editions other than 21, 22 and 31 also start with the group 营业员, with 项目数值 2 and 标志 0.
  if (ok && setup.editionCode != 21 && setup.editionCode != 22 && setup.editionCode != 31)
    ok = platform::TableAppendRecord(
        h, {Value("营业员"), platform::NoValue(), platform::NoValue(), Value(2), Value(0), Value(1)});
  if (!ok) NoteError(error, "分组表: " + platform::TableLastError());
  // Closing can fail as well and then turns a good result into a failure; an append error noted
  // above keeps its place in `error`.
  if (!table.Close()) {
    NoteError(error, "分组表: " + platform::TableLastError());
    ok = false;
  }
  return ok;
}

// Rebuilds the operator table with the one default administrator, then puts the table under its
// password.
bool FillOperatorTable(const DefaultOperatorsSetup& setup, std::string* error) {
  PermissionCatalogue catalogue;
  BuildPermissionCatalogue(catalogue, setup.editionCode);
  RightTexts rights = BuildRightTexts(catalogue, true);

  // Hashed before the table is opened, so a failed hash leaves the table as it was.
  std::string hash = HashOperatorPassword(setup.defaultPassword, setup.hashCost);
  if (hash.empty()) {
    NoteError(error, "默认操作员密码无法计算");
    return false;
  }
  const std::string path = OperatorTablePath(setup.programFolder);
  // Laid down empty and without a password just before; the password is set below.
  core::ScopedTable table(platform::TableOpen(path));
  if (!table) {
    NoteError(error, "操作员表: " + platform::TableLastError());
    return false;
  }
  const platform::TableHandle h = *table;
  using platform::Value;
  // Edition 21 gives the operator the demo unit as "演示单位!1001"; other editions start with an empty
  // unit list.
  std::string units = setup.editionCode == 21 ? std::string(kDemoUnitName) + "!" + kDemoUnitCode : std::string();
  bool ok =
      platform::TableClear(h) &&
      platform::TableAppendRecord(h, {Value(kAdministratorGroup), Value(kDefaultOperatorName), Value(hash),
                                      Value(rights.names), Value(rights.flags), Value(std::string()), Value(units)});
  if (!ok) {
    const std::string reason = platform::TableLastError();
    NoteError(error, "操作员表: " + reason);
    if (setup.editionCode == 21 && setup.message) setup.message(reason);
  }
  // Runs even after a failed append, so that the table is still put under the password with which
  // the other functions here open it.
  if (!platform::TableSetPassword(h, setup.tablePassword)) {
    NoteError(error, "操作员表: " + platform::TableLastError());
    ok = false;
  }
  if (!table.Close()) {
    NoteError(error, "操作员表: " + platform::TableLastError());
    ok = false;
  }
  return ok;
}

// Creates the unit table under the password from its definition and appends the demo unit.
bool WriteUnitTable(const DefaultOperatorsSetup& setup, std::string* error) {
  const std::string path = UnitTablePath(setup.programFolder);
  if (!platform::TableCreate(path, UnitTableDef().fields, setup.tablePassword)) {
    NoteError(error, "单位表: " + platform::TableLastError());
    return false;
  }
  core::ScopedTable table(platform::TableOpen(path, setup.tablePassword));
  using platform::Value;
  // The code field is an integer, so "1001" is stored as 1001. The address, representative and tax
  // number fields are given no value.
  bool ok = table && platform::TableAppendRecord(*table, {Value(std::stoi(kDemoUnitCode)), Value(kDemoUnitName)});
  if (!ok) NoteError(error, "单位表: " + platform::TableLastError());
  if (!table.Close()) ok = false;
  return ok;
}

}  // namespace

bool ReadOperatorRecords(const std::string& tablePath, const std::string& tablePassword,
                         std::vector<OperatorRecord>& records, std::string* error) {
  records.clear();
  const core::ScopedTable table(platform::TableOpen(tablePath, tablePassword));
  if (!table) {
    NoteError(error, platform::TableLastError());
    return false;
  }
  // A block that cannot be read is said, never taken for the end of the operators.
  const core::Reading<std::size_t> walk = core::WalkTable(*table, [&](const platform::Record& row) {
    // The three lists are split independently and may differ in length; code that pairs entry i of
    // one with entry i of another has to check the size.
    OperatorRecord r;
    r.group = row.Text("分组");
    r.names = platform::SplitText(row.Text("姓名"), "|");
    r.passwordHashes = platform::SplitText(row.Text("密码"), "|");
    r.unitLists = platform::SplitText(row.Text("单位"), "|");
    r.rightNames = row.Text("名称");
    r.rightFlags = row.Text("权限");
    records.push_back(std::move(r));
  });
  if (!walk) {
    // Drops the records read before the damaged block, so a caller cannot take a partial list for
    // the whole table.
    records.clear();
    NoteError(error, walk.Refusal());
    return false;
  }
  return true;
}

RightsList LoadOperatorRights(const std::string& tablePath, const std::string& tablePassword,
                              const std::string& group) {
  RightsList rights;
  const core::ScopedTable table(platform::TableOpen(tablePath, tablePassword));
  if (!table) return rights;
  // A group found past a damaged block, or not at all, has no rights to show.
  const core::Reading<std::size_t> at =
      core::GoToFirstRecord(*table, [&](const platform::Record& r) { return SameGroup(r, group); });
  // Position 0 means that no record matched. Otherwise the search has left the table on the
  // group's record, and the two texts are read from there.
  if (at && *at != 0)
    rights = ParseRights(platform::TableReadText(*table, "名称"), platform::TableReadText(*table, "权限"));
  return rights;
}

// Replaces the whole 密码 list of one group inside a transaction. The caller must pass a hash for
// each position, not just the changed one, because the old list is not merged in.
bool WriteOperatorPasswords(const std::string& tablePath, const std::string& tablePassword, const std::string& group,
                            const std::vector<std::string>& passwordHashes, std::string* error) {
  core::TableTransaction save;
  if (!save.Began()) {
    NoteError(error, save.Error());
    return false;
  }
  {
    // This block ends before the commit so that the table handle is released first.
    const core::ScopedTable table(platform::TableOpen(tablePath, tablePassword));
    const core::Reading<std::size_t> at =
        table ? core::GoToFirstRecord(*table, [&](const platform::Record& r) { return SameGroup(r, group); })
              : core::Reading<std::size_t>::Refused(platform::TableLastError());
    const bool ok =
        at && *at != 0 && platform::TableSetFields(*table, {{"密码", platform::Value(JoinList(passwordHashes, "|"))}});
    if (!ok) {
      // A refused search carries its own reason; other failures take the table layer's last error.
      NoteError(error, !at ? at.Refusal() : platform::TableLastError());
      save.Rollback();
      return false;
    }
  }
  if (save.Commit()) return true;
  NoteError(error, save.Error());
  return false;
}

bool CreateDefaultOperators(const DefaultOperatorsSetup& setup, std::string* error) {
  // Each result goes into its own variable because chaining the calls with && would skip the later
  // steps after a failure.
  bool groups = FillGroupTree(setup, error);
  bool operatorsOk = FillOperatorTable(setup, error);
  // Editions other than 21 have no demo unit: they write no unit table here and count the step as
  // done.
  bool units = setup.editionCode != 21 || WriteUnitTable(setup, error);
  return groups && operatorsOk && units;
}

}  // namespace operators
