#pragma once
// The multi-column ledger of one account and period: the account's own ledger
// rows ("<account>fzpz.edb", amounts already spread over its columns) and the
// voucher lines whose 核算科目 is the account and whose 明细科目 names one of its
// columns (the whole amount in that column, the account's own side positive),
// in the voucher book's order (book_order.h). The carried totals come from the
// same year's earlier months only.
#include <string>
#include <vector>

#include "core/account_list.h"
#include "core/unit_books.h"
#include "ledgers/book_order.h"
#include "ledgers/carry_forward.h"
#include "ledgers/running_ledger.h"

namespace ledgers {

inline constexpr const char* kNoColumnStructure = "未创建本科目多栏结构，请从科目设置中创建";
inline constexpr const char* kNoLedgerRecords = "没有记录";
inline constexpr int kMaxLedgerColumns = core::kMultiColumnLimit;  // the columns the ledger can show
inline constexpr const char* kTooManyColumns = "本科目多栏结构超过12栏，多栏账最多显示12栏";

struct MultiColumnRow {
  int month = 0;
  std::string monthText, dayText, numberText, summary;
  core::Money debit;
  core::Money credit;
  std::vector<core::Money> columns;  // one per column name
  int number = 0;                    // 号
  int lineNo = 0;                    // 行次

  BookPlace Place() const { return {month, number, lineNo}; }
};

struct MultiColumnLedger {
  std::string message;  // empty when there are rows to show
  std::vector<std::string> columnNames;
  std::string carriedLabel;  // LedgerPeriod::CarriedLabel
  CarriedTotals carried;
  std::vector<core::Money> carriedColumns;  // one per column name
  std::vector<MultiColumnRow> rows;
};

// The ledger table's rows of year Y as read (with their year), the columns
// named by `columnNames`.
struct LedgerTableRow {
  int year = 0;
  MultiColumnRow row;
};

MultiColumnLedger BuildMultiColumnLedger(const LedgerRequest& request, const std::vector<std::string>& columnNames,
                                         const std::vector<LedgerTableRow>& ledgerRows,
                                         const std::vector<PostedLine>& voucherLines);

// One line of the multi-column ledger as printed.
struct MultiColumnViewRow {
  LedgerRowKind kind = LedgerRowKind::Line;
  std::string month, day, number;  // lines only
  std::string summary;             // 摘要 column: the line's, or the label of the others
  core::Money debit;
  core::Money credit;
  core::Money balance;
  std::vector<core::Money> columns;  // one per column name
};

// The ledger as printed: the carried line; each row with its running balance
// (the carried balance plus the account's own side of the rows so far); after
// each month "本月合计" with the month's sums and the balance of its last row,
// then the cumulative line with the sums of the months shown so far (the
// carried amounts are not in it) and that same balance. Empty for a ledger
// with a message.
std::vector<MultiColumnViewRow> MultiColumnLedgerView(const MultiColumnLedger& ledger, const std::string& direction);

// From the unit's tables: "没有记录"-style messages for a missing column
// structure, too many columns or an empty period; a missing ledger table with a
// structure present gives an empty ledger without a message, as nothing was
// ever allocated to it. A table that cannot be read gives its reason.
MultiColumnLedger LoadMultiColumnLedger(const LedgerRequest& request, const core::UnitBooks& books);

}  // namespace ledgers
