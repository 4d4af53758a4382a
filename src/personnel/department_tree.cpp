/*
 * Stores the department tree as a flat table and rewrites the department paths in the staff
 * records when a department is renamed. In memory a tree is a list in which each item carries its
 * level and no link to its parent; parents follow from the order, so SaveDepartmentTree()
 * validates the levels before it writes. Saving the tree and renaming in the staff table each run
 * in a transaction of their own. Neither calls the other, so a caller that needs both has to do
 * both.
 */
#include "personnel/department_tree.h"

#include <QDir>
#include <QFileInfo>

#include "core/error_out.h"
#include "core/field_width.h"
#include "core/scoped_table.h"
#include "core/table_transaction.h"
#include "core/table_walk.h"
#include "platform/fs/file_io.h"
#include "platform/fs/folders.h"
#include "platform/fs/fs_error.h"
#include "platform/table/table.h"

namespace personnel {
namespace {

using platform::FieldType;

constexpr char kFlagField[] = "标志";

using core::Fail;

// The range is tested before the cast because converting a double outside the int range is
// undefined. The negated test also catches NaN. Such values become 0, and fractions are cut off:
// 2.9 gives 2.
std::int32_t ReadInt(const platform::Record& r, const char* field) {
  const double v = r.Num(field);
  if (!(v >= -2147483648.0 && v <= 2147483647.0)) return 0;
  return static_cast<std::int32_t>(v);
}

}  // namespace

// Built once and shared by reference. DepartmentTitleRefusal() takes the title width from this
// list, so a new width changes the check at once, while a table that already exists keeps the
// fields it was created with.
const std::vector<platform::FieldDef>& TreeRowFields() {
  static const std::vector<platform::FieldDef> fields{{core::kTreeTitleField, FieldType::Text, 60},
                                                      {core::kTreeImageField, FieldType::Integer, 0},
                                                      {core::kTreeSelectedImageField, FieldType::Integer, 0},
                                                      {core::kTreeValueField, FieldType::Integer, 0},
                                                      {kFlagField, FieldType::Integer, 0},
                                                      {core::kTreeLevelField, FieldType::Integer, 0}};
  return fields;
}

bool EnsureDepartmentTable(const PersonnelFiles& files, std::string* error) {
  // An existing file is accepted by its presence alone; its fields are not compared with
  // TreeRowFields().
  if (platform::FileExists(files.Departments())) return true;
  if (!platform::CreateFolder(files.Folder())) return Fail(error, "无法建立部门表：" + platform::FsLastError());
  if (!files.books.Create(files.Departments(), TreeRowFields()))
    return Fail(error, "无法建立部门表：" + platform::TableLastError());
  return true;
}

bool LoadDepartmentTree(const PersonnelFiles& files, std::vector<core::TreeFileEntry>* tree, std::string* error) {
  // Rows are gathered apart from the caller's tree, which is replaced only after a complete read.
  // Levels are taken as stored; checking them is left to the user of the tree.
  std::vector<core::TreeFileEntry> read;
  const bool ok = files.books.ReadWholeIfPresent(
      files.Departments(),
      [&](platform::TableHandle h) {
        return core::WalkTable(h, [&](const platform::Record& r) {
          read.push_back({r.Text(core::kTreeTitleField), ReadInt(r, core::kTreeImageField),
                          ReadInt(r, core::kTreeSelectedImageField), ReadInt(r, core::kTreeValueField),
                          ReadInt(r, core::kTreeLevelField)});
        });
      },
      error);
  if (ok) *tree = std::move(read);
  return ok;
}

std::string DepartmentTitleRefusal(const std::string& title) {
  if (title.empty()) return "部门名称不能为空";
  // Paths join titles with the separator, so a title "A\B" would look the same as a department B
  // below A.
  if (title.find(kDepartmentSeparator) != std::string::npos) return "部门名称不能含有“\\”";
  return core::WidthRefusal("部门名称", title, core::TextFieldWidth(TreeRowFields(), core::kTreeTitleField));
}

std::string ValidateDepartmentTree(const std::vector<core::TreeFileEntry>& tree) {
  // Starting from 0 forces the first item to level 1. Levels 1, 2, 3, 1 pass, since going up may
  // skip levels; 1, 3 fails because 3 is more than 1 + 1. An empty tree passes.
  int previous = 0;
  for (const core::TreeFileEntry& item : tree) {
    if (std::string why = DepartmentTitleRefusal(item.title); !why.empty()) return why;
    if (item.level < 1 || item.level > previous + 1) return "部门“" + item.title + "”的层次不对";
    previous = item.level;
  }
  return {};
}

bool SaveDepartmentTree(const PersonnelFiles& files, const std::vector<core::TreeFileEntry>& tree, std::string* error) {
  if (std::string why = ValidateDepartmentTree(tree); !why.empty()) return Fail(error, why);
  if (!EnsureDepartmentTable(files, error)) return false;

  core::TableTransaction save;
  if (!save.Began()) return Fail(error, "无法保存部门：" + save.Error());
  bool ok = true;
  std::string why;
  {
    // The inner block ends the table's scope before the transaction is committed or rolled back.
    // The error text is fetched inside it, ahead of any later table call.
    core::ScopedTable table = files.books.Open(files.Departments());
    ok = table && platform::TableClear(*table);
    // The first failed row ends the loop through ok, and the rollback below then brings back the
    // rows that were cleared.
    for (std::size_t i = 0; ok && i < tree.size(); ++i) {
      const core::TreeFileEntry& item = tree[i];
      // The first row is tested before the last, so a tree of one row gets 3. Two rows get 3, 0
      // and four rows get 3, 2, 2, 0.
      const int flag = i == 0 ? 3 : (i + 1 == tree.size() ? 0 : 2);
      ok = platform::TableAppendBlank(*table) &&
           platform::TableSetFields(*table, {{core::kTreeTitleField, platform::Value(item.title)},
                                             {core::kTreeImageField, platform::Value(item.image)},
                                             {core::kTreeSelectedImageField, platform::Value(item.selectedImage)},
                                             {core::kTreeValueField, platform::Value(item.value)},
                                             {kFlagField, platform::Value(flag)},
                                             {core::kTreeLevelField, platform::Value(item.level)}});
    }
    if (!ok) why = platform::TableLastError();
  }
  if (ok) {
    const std::string transfer = files.DepartmentTransferFile();
    QDir().mkpath(QFileInfo(QString::fromStdString(transfer)).absolutePath());
    // Written after all rows are in and before the commit, so that a transfer file that cannot be
    // written still rolls the table back.
    ok = platform::WriteFileBytes(transfer, core::TreeItemsImage(tree));
    if (!ok) why = platform::FsLastError();
  }
  if (!ok) {
    save.Rollback();
    return Fail(error, "无法保存部门：" + why);
  }
  if (!save.Commit()) return Fail(error, "无法保存部门：" + save.Error());
  return true;
}

std::string DepartmentPathAt(const std::vector<core::TreeFileEntry>& tree, int index) {
  if (index < 0 || index >= static_cast<int>(tree.size())) return {};
  std::string path = tree[index].title;
  int level = tree[index].level;
  // Walking backwards, the nearest item one level higher is the parent. For 本部 (1), 销售部 (2), 一组
  // (3) and index 2, the path grows from "一组" to "销售部\一组" to "本部\销售部\一组" and stops at level 1.
  for (int i = index - 1; i >= 0 && level > 1; --i) {
    if (tree[i].level == level - 1) {
      path = tree[i].title + kDepartmentSeparator + path;
      level = tree[i].level;
    }
  }
  return path;
}

bool PathIsInDepartment(const std::string& staffPath, const std::string& departmentPath) {
  // An empty department path would be a prefix of every staff path, so it is made to match nobody.
  if (departmentPath.empty() || staffPath.compare(0, departmentPath.size(), departmentPath) != 0) return false;
  return staffPath.size() == departmentPath.size() ||
         staffPath.compare(departmentPath.size(), 1, kDepartmentSeparator) == 0;
}

bool RenameDepartmentInStaff(const PersonnelFiles& files, const std::string& oldPath, const std::string& newPath,
                             std::size_t* changed, std::string* error) {
  // Cleared first and set again after the commit, so a failed call reports 0 even when some
  // records had been rewritten before the rollback.
  if (changed) *changed = 0;
  // With no path to change or no staff table there is nothing to do, which counts as success.
  if (oldPath.empty() || oldPath == newPath || !platform::FileExists(files.StaffTable())) return true;
  core::TableTransaction save;
  if (!save.Began()) return Fail(error, "无法修改职工的部门：" + save.Error());
  bool ok = true;
  std::size_t count = 0;
  std::string why;
  {
    core::ScopedTable staff = files.books.Open(files.StaffTable());
    ok = static_cast<bool>(staff);
    // Staff past a damaged block would keep the old name: then nobody is moved.
    const core::Reading<std::size_t> walk =
        ok ? core::SearchTable(*staff,
                               [&](const platform::Record& r) {
                                 const std::string path = r.Text(kDepartmentPathField);
                                 if (!PathIsInDepartment(path, oldPath)) return true;
                                 // Just the front part is exchanged. Going from "本部\销售部" to
                                 // "本部\营销部", a record with "本部\销售部\一组" keeps its tail "\一组" and
                                 // becomes "本部\营销部\一组".
                                 ok = platform::TableWriteField(*staff, kDepartmentPathField,
                                                                platform::Value(newPath + path.substr(oldPath.size())));
                                 ++count;
                                 // A failed write ends the walk, and ok carries the failure past
                                 // it.
                                 return ok;
                               })
           : core::Reading<std::size_t>(0);
    ok = ok && walk;
    // A walk that broke off brings its own reason; a failed open or write leaves its reason with
    // the table layer.
    if (!ok) why = walk ? platform::TableLastError() : walk.Refusal();
  }
  if (!ok) {
    save.Rollback();
    return Fail(error, "无法修改职工的部门：" + why);
  }
  if (!save.Commit()) return Fail(error, "无法修改职工的部门：" + save.Error());
  if (changed) *changed = count;
  return true;
}

}  // namespace personnel
