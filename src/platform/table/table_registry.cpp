// Opening, sharing, writing back and closing tables; the current table; the
// last error text.
#include "platform/table/table_registry.h"

#include <filesystem>

#include "platform/fs/file_io.h"
#include "platform/fs/file_ops.h"
#include "platform/fs/fs_error.h"
#include "platform/fs/program_folder.h"
#include "platform/fs/write_guard.h"

namespace platform {
namespace tabledata {
namespace {

// Removes a handle; the last handle of a changed table writes it back first.
// When that write fails, the handle stays open with the changes, so that the
// caller can retry the close (or a flush) once the cause is gone.
bool Release(TableHandle h) {
  // The iterator is used without an end check, so h must be a registered handle: TableClose looks
  // it up first and TableCloseAll takes its handles from the map.
  Registry& r = State();
  auto it = r.cursors.find(h);
  // This copy keeps the table alive after its cursor is erased below.
  std::shared_ptr<OpenTable> table = it->second.table;
  const bool last = table->handles == 1;
  // The write comes before anything is changed, so a failed one leaves handle, selection and count
  // intact. Inside a transaction it is skipped, and the table then stays registered with zero
  // handles, where TableOpen can find it again.
  if (last && !table->beforeTransaction && table->data.dirty && !WriteBack(*table)) return false;
  r.cursors.erase(it);
  if (r.selected == h) r.selected = 0;
  if (!last) {
    if (--table->handles == 1) table->data.KeepReadBlocks(false);
    return true;
  }
  table->handles = 0;
  table->exclusive = false;
  if (!table->beforeTransaction) DropTable(table);
  return true;
}

}  // namespace

Registry& State() {
  // The static initializer runs once, so the copy hooks are registered before the registry is
  // first handed out. RegisterCopyHooks must not call State itself, because re-entering this
  // initialization is undefined. The registry is not deleted, so code running at exit can still
  // use it.
  static Registry* registry = [] {
    RegisterCopyHooks();
    return new Registry;
  }();
  return *registry;
}

std::shared_ptr<OpenTable> FindOpenTable(const std::string& path) {
  auto& tables = State().tables;
  auto it = tables.find(TableKey(path));
  return it == tables.end() ? nullptr : it->second;
}

// All tables go to a single SaveStores call. The targets hold plain pointers into the tables,
// which the caller's shared pointers keep alive meanwhile.
bool WriteBackTogether(const std::vector<std::shared_ptr<OpenTable>>& tables) {
  std::vector<StoreTarget> targets;
  for (const auto& table : tables) targets.push_back(StoreTarget{&table->store, table->key, &table->data});
  std::string error;
  return SaveStores(targets, error) || Fail(error);
}

bool WriteBack(OpenTable& table) {
  std::string error;
  return SaveStores({StoreTarget{&table.store, table.key, &table.data}}, error) || Fail(error);
}

// The argument must not be the map's own element, because the erase destroys that one while the
// later lines still need it. The order of those lines matters too: closing any descriptor of a
// file drops the process's fcntl locks on it, and SQLite depends on those.
void DropTable(const std::shared_ptr<OpenTable>& table) {
  State().tables.erase(table->key);
  // The connection goes before the lock's descriptor closes.
  table->store.db.reset();
  table->lock.Release();
}

Cursor* FindCursorForChange(TableHandle h) {
  Cursor* c = FindCursor(h);
  if (c) TakeIntoTransaction(c->table);
  return c;
}

Cursor* FindPositionedCursorForChange(TableHandle h) {
  Cursor* c = FindPositionedCursor(h);
  if (c) TakeIntoTransaction(c->table);
  return c;
}

// The result is false in every case, so callers can write "done || Fail(text)". The text is split
// into reason and file, which lets messages be built later with or without the path.
bool Fail(std::string_view text) {
  Registry& r = State();
  r.lastReason = std::string(ReasonOf(text));
  r.lastFile = std::string(FileOf(text));
  return false;
}

bool FailOn(std::string_view reason, const std::string& file) { return Fail(OnFile(reason, file)); }

std::string LastFailure() {
  const Registry& r = State();
  return r.lastFile.empty() ? r.lastReason : OnFile(r.lastReason, r.lastFile);
}

// Besides an unknown handle, this refuses one whose table has recorded a read error, so callers
// need no check of their own before they start.
Cursor* FindCursor(TableHandle h) {
  auto& cursors = State().cursors;
  auto it = cursors.find(h);
  if (it == cursors.end()) {
    Fail("无效的数据表句柄：" + std::to_string(h));
    return nullptr;
  }
  if (!CheckReadable(it->second.Data())) return nullptr;
  return &it->second;
}

bool CheckReadable(const TableData& data) { return data.Broken().empty() || Fail(data.Broken()); }

Cursor* FindPositionedCursor(TableHandle h) {
  Cursor* c = FindCursor(h);
  if (c && c->AtEnd()) {
    Fail("数据表没有当前记录");
    return nullptr;
  }
  return c;
}

// Gives one key to different spellings of a path: with links resolved, "./t" in folder /d and
// "/d/t" both become "/d/t". The file need not exist, as for a table about to be created; if
// resolving fails, the path is only made absolute and normalized as text.
std::string TableKey(const std::string& path) {
  std::error_code ec;
  std::filesystem::path p = std::filesystem::weakly_canonical(std::filesystem::path(path), ec);
  if (ec) p = std::filesystem::absolute(std::filesystem::path(path), ec).lexically_normal();
  return p.string();
}

bool IsTableOpen(const std::string& path) { return State().tables.count(TableKey(path)) != 0; }

// The registry is asked first, which also catches a table that a transaction keeps without
// handles.
bool MayReplaceTable(const std::string& path) {
  if (IsTableOpen(path)) return FailOn("数据表正在使用，不能替换", path);
  if (IsLockedByAnotherProgram(path)) return FailOn("数据表正在被其他程序使用，不能替换", path);
  return true;
}

bool WriteNewTable(TableData& table, const std::string& path, const std::string& password, const NextPart& next) {
  if (!MayReplaceTable(path)) return false;
  std::string error;
  // A failure with an empty error text leaves the last failure as it stands, so a reason recorded
  // earlier is not overwritten by a blank one.
  return WriteNewStore(table, path, password, error, next) || (!error.empty() && Fail(error));
}

int ResolveField(const TableData& table, FieldRef field) {
  int i = field.Resolve(table);
  if (i < 0) FailOn("数据表没有字段\"" + field.Describe() + "\"", table.path);
  return i;
}

}  // namespace tabledata

using tabledata::Cursor;
using tabledata::Fail;
using tabledata::FailOn;
using tabledata::FindCursor;
using tabledata::FindCursorForChange;
using tabledata::OpenTable;
using tabledata::State;

// These references show the registry's own strings and change with the next failure; copy them to
// keep them.
const std::string& TableLastReason() { return State().lastReason; }
const std::string& TableLastErrorFile() { return State().lastFile; }
std::string TableLastError() { return TableErrorText(State().lastReason, State().lastFile); }

std::string TableErrorText(const std::string& reason, const std::string& file) {
  return file.empty() || IsWholeSentence(reason) ? reason : reason + "：" + QuotedPlace(file);
}

bool TableCreate(const std::string& path, const std::vector<FieldDef>& fields, const std::string& password) {
  tabledata::TableData table;
  std::string error;
  if (!table.SetFields(fields, error)) return FailOn(error, path);
  return tabledata::WriteNewTable(table, path, password);
}

bool TableCreate(const TableDef& def, const std::string& password) {
  return TableCreate(def.file, def.fields, password);
}

TableHandle TableOpen(const std::string& path, const std::string& password, TableShare share) {
  auto& r = State();
  std::string key = tabledata::TableKey(path);
  std::shared_ptr<OpenTable> table;
  auto it = r.tables.find(key);
  if (it != r.tables.end()) {
    table = it->second;
    // Exclusion works both ways: an exclusive holder blocks every further open, and an exclusive
    // request fails when the table is already in memory.
    if (table->exclusive || share == TableShare::Exclusive) {
      FailOn("数据表正在被独占使用", path);
      return 0;
    }
    // A table already in memory opens only with the password it has.
    if (table->data.password != password) {
      // With "" given and "a" held the first text applies, with "a" given and "" held the second,
      // and with "a" given and "b" held the third.
      FailOn(password.empty()               ? "数据表有密码，未提供密码"
             : table->data.password.empty() ? "数据表应有密码保护，却没有加密"
                                            : "数据表密码错误",
             path);
      return 0;
    }
  } else {
    // A table below a data folder this copy no longer holds is not read.
    if (!ReadAllowed(path)) {
      FailOn(FsLastReason(), path);
      return 0;
    }
    // Until it is registered below, this pointer is the only owner, so an early return destroys
    // the table and with it the lock. The lock is taken before the store is read.
    table = std::make_shared<OpenTable>();
    std::string error;
    if (!table->lock.Acquire(path, error)) {
      FailOn(error, path);
      return 0;
    }
    // A commit that a crash interrupted is rolled back by SQLite on this first read.
    if (!tabledata::OpenStore(key, password, table->store, table->data, error)) {
      FailOn(error, path);
      return 0;
    }
    table->data.path = path;
    table->key = key;
    r.tables.emplace(key, table);
  }
  // The cursor starts on the first record not marked deleted: with 1 and 2 deleted it is 3, and
  // with all deleted it stands at the end.
  Cursor cursor{table, 1};
  while (!cursor.AtEnd() && table->data.IsDeleted(cursor.recno)) ++cursor.recno;
  // The first records are read now: a damaged start refuses the open.
  if (!tabledata::CheckReadable(table->data)) {
    // A table that other handles or a transaction still use stays registered; only one nobody uses
    // is dropped.
    if (table->handles == 0 && !table->beforeTransaction) tabledata::DropTable(table);
    return 0;
  }
  // Zero means failure here and no selection in the registry. The handle is counted only now, so
  // the refusals above have no count to undo.
  TableHandle h = r.nextHandle++;
  if (share == TableShare::Exclusive) table->exclusive = true;
  // A table that another handle holds open outlives this one's commands:
  // what they read is kept for the next, not read and checked again.
  if (++table->handles > 1) table->data.KeepReadBlocks(true);
  r.cursors.emplace(h, std::move(cursor));
  r.selected = h;
  return h;
}

bool TableClose(TableHandle h) {
  if (!FindCursor(h)) return false;
  return tabledata::Release(h);
}

bool TableCloseAll() {
  // The handles are copied first because Release erases from the map being walked.
  std::vector<TableHandle> handles;
  for (const auto& [h, cursor] : State().cursors) handles.push_back(h);
  bool ok = true;
  // Release stands before "&& ok" so that one failed close does not skip the remaining tables.
  for (TableHandle h : handles) ok = tabledata::Release(h) && ok;
  return ok;
}

bool TableFlush(TableHandle h) {
  Cursor* c = FindCursor(h);
  if (!c) return false;
  // Inside a transaction a flush is refused even when nothing has changed, since this test comes
  // before the dirty one.
  if (c->table->beforeTransaction) return FailOn("数据表的修改在事务提交时才写入", c->Data().path);
  if (!c->Data().dirty) return true;
  return tabledata::WriteBack(*c->table);
}

bool TableSetPassword(TableHandle h, const std::string& password) {
  Cursor* c = FindCursorForChange(h);
  if (!c) return false;
  // Setting the same password again changes nothing and causes no write. A new one is only noted
  // here and reaches the file with the next write-back.
  if (c->Data().password != password) {
    c->Data().password = password;
    c->Data().RewriteAll();
    c->Data().dirty = true;
  }
  return true;
}

bool TableRenameField(TableHandle h, const std::string& oldName, const std::string& newName) {
  Cursor* c = FindCursorForChange(h);
  if (!c) return false;
  if (!c->table->exclusive) return FailOn("改字段名需要独占打开数据表", c->Data().path);
  auto& data = c->Data();
  int i = tabledata::ResolveField(data, oldName);
  if (i < 0) return false;
  // This must precede the duplicate test, which would find the field itself and refuse an
  // unchanged name.
  if (oldName == newName) return true;
  if (data.FieldIndex(newName) >= 0) return FailOn("字段名重复：" + newName, data.path);
  if (newName.empty()) return FailOn("字段名不能为空", data.path);
  data.RenameField(i, newName);
  data.dirty = true;
  return true;
}

bool TableSelect(TableHandle h) {
  if (!FindCursor(h)) return false;
  State().selected = h;
  return true;
}

bool TableSelect(const std::string& path) {
  auto& r = State();
  const std::string key = tabledata::TableKey(path);
  // Handles are numbered upwards, so walking backwards selects the most recently opened handle of
  // the table.
  for (auto it = r.cursors.rbegin(); it != r.cursors.rend(); ++it) {
    if (it->second.table->key == key) {
      r.selected = it->first;
      return true;
    }
  }
  return FailOn("数据表没有打开", path);
}

TableHandle TableSelected() { return State().selected; }

}  // namespace platform
