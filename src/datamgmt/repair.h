#pragma once
// The data repair pass: every table of the books read whole, each one that
// does not named (it is not repaired: an earlier backup is what brings it
// back), the customer table's three indexes rebuilt, then every
// goods record checked: its eight extension flags, its header ("表头": row
// titles joined by "!", "&", column titles joined by "!"), the shape of its
// price, bar-code and picture matrices and the totals of its warehouse
// quantity and amount matrices and of the totals over all warehouses.
// Findings are appended to the repair log; the log is never truncated.
#include <functional>
#include <string>
#include <vector>

#include "datamgmt/unread_book_tables.h"
#include "platform/text/date_time.h"

namespace datamgmt {

inline constexpr const char* kRepairLogFile = "数据修复错误记录.txt";
inline constexpr const char* kNoErrors = "没有错误";

struct RepairResult {
  bool ran = false;      // false: the goods were left alone (the reason in `problem`, or a table in `unread`)
  std::string findings;  // every finding starts with CR LF; empty when none
  std::string problem;   // what could not be done (index, copy, log), "" when all went
  std::vector<UnreadBookFile> unread;  // the tables of the books that do not read whole
};

// The books are read first; nothing is written into a table that does not
// read whole. The goods table is copied to "lsk/spkcxf.edb" first and
// rewritten in one save; the customer indexes are rebuilt when the customer
// table is there. The log gets every table that does not read and every
// finding. `onStep` runs after each table read, each index and each goods
// record (the window steps its progress bar there).
RepairResult RunRepairPass(const std::string& programFolder, const std::string& tablePassword,
                           const platform::DateTime& now, const std::function<void()>& onStep = {});

// What the summary box shows after a pass: the first tables that do not read
// (the log holds them all) and what to do about them, the findings, what could
// not be done; "没有错误" only when there is none of these.
std::string RepairSummary(const RepairResult& result);

// One matrix text reshaped to rows + 1 rows of columns + 1 cells, with the row
// totals in the last cell of rows 1..rows and the column totals in the last row.
std::string RepairMatrixTotals(const std::string& matrix, int rows, int columns);

}  // namespace datamgmt
