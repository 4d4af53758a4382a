// Transactions over several tables: the changes made between begin and commit
// reach the files all together or not at all.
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
using tabledata::LastFailure;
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

  // One SQLite transaction over all of them: every file new, or on failure every file as it was.
  if (!tabledata::WriteBackTogether(changed)) return Fail("事务没有提交，数据表都保持原样：" + LastFailure());
  tabledata::EndTransaction();
  return true;
}

bool TableRollback() {
  auto& r = State();
  if (!r.inTransaction) return Fail("没有进行中的数据表事务");
  for (const auto& table : r.transactionTables) table->data = std::move(*table->beforeTransaction);
  tabledata::EndTransaction();
  return true;
}

}  // namespace platform
