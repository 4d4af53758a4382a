#pragma once
// Reading the lines the ledgers are built from: rows of "pz.edb" (voucher
// lines) or "zzk.edb" (the voucher summaries), read by field name so that a
// field a table lacks reads blank.
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/chart_sides.h"
#include "core/money.h"
#include "core/typed_reading.h"
#include "core/unit_books.h"
#include "ledgers/book_order.h"
#include "platform/table/table.h"

namespace ledgers {

struct PostedLine {
  int year = 0;  // read as whole numbers (core/whole_number.h)
  int month = 0;
  int number = 0;  // 号
  int lineNo = 0;  // 行次 (voucher lines only)
  std::string monthText, dayText, numberText;
  std::string summary;          // 摘要
  std::string account;          // 总账科目
  std::string carryingAccount;  // 核算科目 (voucher lines only)
  std::string detail;           // 明细科目 (voucher lines only)
  core::Money debit;
  core::Money credit;
  std::string direction;  // 方向 (voucher lines only)

  BookPlace Place() const { return {month, number, lineNo}; }
};

// Where a table keeps the fields read (0: it has no such field).
struct LinePositions {
  explicit LinePositions(const platform::Record& r);
  int year, month, day, number, line, summary, account, carrying, detail, debit, credit, direction;
};

// A row as it is scanned: the fields the computations test and add, read in
// place; the other texts on demand.
struct PostedLineView {
  const platform::Record& record;
  const LinePositions& at;
  int year, month;
  std::string_view account, carryingAccount, detail, direction;
  core::Money debit, credit;
};

// Calls `visit` with every unmarked row of an open "zzk.edb" or "pz.edb", in
// table order; with a key, only the rows whose 年, 月 and 号 hold it, reading
// only the blocks that can hold them. The number of rows visited, or the
// table's reason (naming the file) when a block could not be read: the rows
// visited then are not the table.
core::Reading<std::size_t> ForEachPostedLine(platform::TableHandle h,
                                             const std::function<void(const PostedLineView&)>& visit,
                                             const platform::RecordKey& key = {});

// Every unmarked line of the books' "pz.edb" (none when it is not there), its
// `direction` the side of its account in the chart (core::ChartSides) rather
// than the side stored, so a line stored on another side counts on its
// account's. False with "无法打开<path>：<reason>" in *error when the table
// cannot be opened, or with the reason when a block of it cannot be read.
[[nodiscard]] bool ForEachLineOnChartSide(const core::UnitBooks& books, const core::ChartSides& sides,
                                          const std::function<void(const PostedLineView&)>& visit, std::string* error);

// Which rows to read, decided on the row's year, 总账科目 and 核算科目 before
// the rest of it is read.
using LineFilter = std::function<bool(int year, std::string_view account, std::string_view carryingAccount)>;

// Every unmarked row of an open "zzk.edb" or "pz.edb" that passes the filter
// (all without one), in table order; with a key, of those that hold it. Or the
// table's reason when it cannot be read whole.
core::Reading<std::vector<PostedLine>> ReadPostedLines(platform::TableHandle h, const LineFilter& keep = {},
                                                       const platform::RecordKey& key = {});
// The same of the books' table at `path`; a table not there yet has none, one
// that cannot be opened gives "无法打开：<reason>" naming the file.
core::Reading<std::vector<PostedLine>> ReadPostedLines(const core::UnitBooks& books, const std::string& path,
                                                       const LineFilter& keep = {},
                                                       const platform::RecordKey& key = {});

// The key of this year's opening lines (core/opening_line.h) in "pz.edb": 号 0,
// which no voucher has, so a lookup reads the few blocks that hold them and
// not the year.
platform::RecordKey OpeningLinesKey(int year, std::optional<int> month = std::nullopt);

}  // namespace ledgers
