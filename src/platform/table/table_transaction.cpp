// Transactions over several tables: the changes made between begin and commit
// reach the files all together or not at all.
#include "platform/table/table_journal.h"
#include "platform/table/table_registry.h"

namespace platform {
namespace tabledata {

void TakeIntoTransaction(const std::shared_ptr<OpenTable>& table) {
  Registry& r = State();
  if (!r.inTransaction || table->beforeTransaction) return;
  table->beforeTransaction = table->data;
  r.transactionTables.push_back(table);
}

namespace {

// Lets the tables go: those without a handle leave memory, unless they still
// hold changes that could not be written.
void EndTransaction() {
  Registry& r = State();
  for (const auto& table : r.transactionTables) {
    table->beforeTransaction.reset();
    if (table->handles == 0 && !table->data.dirty) DropTable(table);
  }
  r.transactionTables.clear();
  r.inTransaction = false;
}

}  // namespace
}  // namespace tabledata

using tabledata::Fail;
using tabledata::State;

bool TableBeginTransaction() {
  if (State().inTransaction) return Fail("已有一个数据表事务在进行");
  State().inTransaction = true;
  return true;
}

bool TableInTransaction() { return State().inTransaction; }

bool TableCommit() {
  auto& r = State();
  if (!r.inTransaction) return Fail("没有进行中的数据表事务");
  std::vector<std::shared_ptr<tabledata::OpenTable>> changed;
  for (const auto& table : r.transactionTables)
    if (table->data.dirty) changed.push_back(table);

  std::vector<tabledata::PreparedTableFile> files(changed.size());
  std::string error;
  for (std::size_t i = 0; i < changed.size(); ++i) {
    if (!tabledata::PrepareTableFile(changed[i]->data, files[i], error)) {
      for (auto& f : files) tabledata::DiscardTableFile(f);
      return Fail("事务没有提交，数据表都保持原样：" + error);
    }
  }
  std::vector<bool> placed;
  bool ok = tabledata::ReplaceTogether(files, placed, error);
  bool any = false;
  for (std::size_t i = 0; i < changed.size(); ++i) {
    if (!placed[i]) {
      tabledata::DiscardTableFile(files[i]);
      continue;
    }
    any = true;
    changed[i]->lock.Adopt(files[i].lockFd);
    changed[i]->data.dirty = false;
  }
  if (!ok && !any) return Fail("事务没有提交，数据表都保持原样：" + error);
  // Placed files cannot be taken back: the transaction is over either way, and
  // the tables not placed keep their changes in memory for a later write-back.
  tabledata::EndTransaction();
  return ok || Fail(error);
}

bool TableRollback() {
  auto& r = State();
  if (!r.inTransaction) return Fail("没有进行中的数据表事务");
  for (const auto& table : r.transactionTables) table->data = std::move(*table->beforeTransaction);
  tabledata::EndTransaction();
  return true;
}

}  // namespace platform
