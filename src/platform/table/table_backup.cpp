// Copies of table files while tables are open: a copy of an open table holds its
// changes, and a copy over an open table becomes that table's content instead of
// being overwritten by the next write-back.
#include "platform/fs/file_io.h"
#include "platform/fs/file_ops.h"
#include "platform/fs/journals.h"
#include "platform/table/table_registry.h"
#include "platform/table/table_settle.h"

namespace platform {
namespace tabledata {
namespace {

OpenFileCopy Refuse(const std::string& text) {
  Fail(text);
  SetFsLastError(TableLastError());
  return OpenFileCopy::Failed;
}

OpenFileCopy FlushBeforeCopy(const std::string& path) {
  std::shared_ptr<OpenTable> table = FindOpenTable(path);
  if (!table) return OpenFileCopy::NotOpen;
  if (table->beforeTransaction && table->data.dirty) {
    return Refuse(OnFile("数据表有事务中未提交的修改，不能复制", path));
  }
  if (table->data.dirty && !WriteBack(*table)) return Refuse(LastFailure());
  return OpenFileCopy::Done;
}

OpenFileCopy ReplaceOpenTable(const std::string& path, const std::string& from) {
  std::shared_ptr<OpenTable> table = FindOpenTable(path);
  if (!table) return OpenFileCopy::NotOpen;
  if (table->beforeTransaction) return Refuse(OnFile("数据表在事务中，不能被覆盖", path));
  // A table copied onto itself: its changes were written before the copy was read.
  if (TableKey(from) == table->key) return OpenFileCopy::Done;
  // The copy must be a whole table under the open table's password before
  // anything is replaced; unsaved changes of the open table give way to it.
  std::string error;
  if (!RestoreStore(table->store, table->key, from, table->data, error)) {
    return Refuse("不能用这个文件覆盖打开的数据表：" + error);
  }
  return OpenFileCopy::Done;
}

}  // namespace

void RegisterCopyHooks() {
  SetOpenFileHooks({FlushBeforeCopy, ReplaceOpenTable});
  SetJournalSettler([](const std::string& path) {
    std::string error;
    if (SettleTableFile(TableKey(path), error)) return true;
    SetFsLastError(TableErrorText(std::string(ReasonOf(error)), std::string(FileOf(error))));
    return false;
  });
}

}  // namespace tabledata

bool TableBackupTo(const std::string& path, const std::string& backupPath) {
  tabledata::State();  // the copy hooks are in place once the registry is
  return CopyFileTo(path, backupPath) || tabledata::Fail("备份数据表失败：" + FsLastError());
}

bool TableRestoreFrom(const std::string& backupPath, const std::string& path) {
  tabledata::State();
  return CopyFileTo(backupPath, path) || tabledata::Fail("恢复数据表失败：" + FsLastError());
}

}  // namespace platform
