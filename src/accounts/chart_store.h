#pragma once
// What the chart operations share: the unit's books (core::UnitBooks) they
// work on, their transaction guard, and what they tell the user.
#include <string>

#include "core/table_transaction.h"
#include "core/unit_books.h"
#include "platform/table/table.h"

namespace accounts {

// What a chart operation tells the user: ok, or the message that refused it.
struct ChartOutcome {
  bool ok = false;
  std::string message;  // empty: nothing to say
  int icon = 0;         // 16 for the error icon

  static ChartOutcome Done(std::string message = {}) { return {true, std::move(message), 0}; }
  static ChartOutcome Refused(std::string message, int icon = 0) { return {false, std::move(message), icon}; }
};

}  // namespace accounts
