/*
 * Wraps one table-layer transaction; once running_ is false, Commit and Rollback do nothing, which
 * lets the destructor call Rollback unconditionally.
 */
#include "core/table_transaction.h"

#include "platform/table/table.h"

namespace core {

TableTransaction::TableTransaction() {
  running_ = platform::TableBeginTransaction();
  if (!running_) error_ = platform::TableLastError();
}

TableTransaction::~TableTransaction() { Rollback(); }

bool TableTransaction::Commit() {
  if (!running_) return false;
  if (platform::TableCommit()) {
    running_ = false;
    return true;
  }
  Rollback();
  return false;
}

void TableTransaction::Rollback() {
  if (!running_) return;
  running_ = false;
  // Taken before TableRollback, so that the rollback cannot replace the reason.
  error_ = platform::TableLastError();
  platform::TableRollback();
}

}  // namespace core
