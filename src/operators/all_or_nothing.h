#pragma once
// Several table changes written together or not at all.
#include <string>

#include "platform/table/table.h"

namespace operators {

// Runs `change` (returning false on a failure) inside a table transaction and
// commits it; on any failure every table is put back as it was, and `reason`
// holds the table layer's text.
template <typename Change>
bool AllOrNothing(std::string& reason, Change change) {
  if (!platform::TableBeginTransaction()) {
    reason = platform::TableLastError();
    return false;
  }
  if (change() && platform::TableCommit()) return true;
  reason = platform::TableLastError();
  platform::TableRollback();
  return false;
}

}  // namespace operators
