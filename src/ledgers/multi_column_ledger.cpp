/*
 * Builds the multi-column ledger of one account and turns it into printable lines.
 * LoadMultiColumnLedger reads the column names and rows of the account's own table, then the
 * matching voucher lines, and hands plain vectors to BuildMultiColumnLedger, which opens no table
 * itself. That function keeps the period's rows, sums the year's earlier months into the carried
 * totals and sorts. MultiColumnLedgerView relies on the sorted order, because it closes a month as
 * soon as the next row's month differs. Refusals travel in the ledger's message, so callers have
 * to look at it before using the rows.
 */
#include "ledgers/multi_column_ledger.h"

#include <algorithm>
#include <cmath>

#include "core/table_walk.h"
#include "core/whole_number.h"
#include "platform/fs/file_io.h"

namespace ledgers {

namespace {

constexpr int kFixedLedgerFields = 10;  // 年 … 方向; the columns follow

// Puts the whole amount of a voucher line into the column named like its detail account, signed by
// the account's side. For a debit-side account a credit of 30 gives -30 in the column, for a
// credit-side one 30. A direction other than kDebitSide counts as the credit side.
MultiColumnRow FromVoucherLine(const PostedLine& line, const std::vector<std::string>& columnNames,
                               const std::string& direction) {
  // Filled by position, so this order has to follow the fields of MultiColumnRow. The columns
  // start at zero, one per name.
  MultiColumnRow row{line.month,   line.monthText, line.dayText, line.numberText,
                     line.summary, line.debit,     line.credit,  std::vector<core::Money>(columnNames.size())};
  row.number = line.number;
  row.lineNo = line.lineNo;
  const auto column = std::find(columnNames.begin(), columnNames.end(), line.detail);
  if (column == columnNames.end()) return row;  // not a column of the account: the amount shows in no column
  const bool debitSide = direction == kDebitSide;
  const bool hasDebit = line.debit != core::Money();
  const bool hasCredit = line.credit != core::Money();
  // With both amounts present no column is filled, but the row's debit and credit still count in
  // the totals and the balance.
  if (hasDebit && hasCredit) return row;
  core::Money& cell = row.columns[column - columnNames.begin()];
  if (hasDebit)
    cell = debitSide ? line.debit : -line.debit;
  else
    cell = debitSide ? -line.credit : line.credit;
  return row;
}

}  // namespace

MultiColumnLedger BuildMultiColumnLedger(const LedgerRequest& request, const std::vector<std::string>& columnNames,
                                         const std::vector<LedgerTableRow>& ledgerRows,
                                         const std::vector<PostedLine>& voucherLines) {
  const LedgerPeriod& period = request.period;
  const int year = period.Year();
  const auto inPeriod = [&](int month) { return period.Holds(year, month); };
  // Compares the month alone, so both loops below drop rows of other years before calling it.
  const auto earlier = [&](int month) { return month < period.FromMonth(); };

  MultiColumnLedger ledger;
  ledger.columnNames = columnNames;
  ledger.carriedLabel = period.CarriedLabel();
  ledger.carriedColumns.assign(columnNames.size(), core::Money());
  std::vector<MultiColumnRow> earlierRows;
  for (const LedgerTableRow& r : ledgerRows) {
    if (r.year != year) continue;
    if (inPeriod(r.row.month)) ledger.rows.push_back(r.row);
    if (earlier(r.row.month)) earlierRows.push_back(r.row);
  }
  for (const PostedLine& line : voucherLines) {
    // The account and year are tested here even though the loader already narrows its reading, so
    // the result does not depend on how the caller filtered the lines.
    if (line.carryingAccount != request.account || line.detail.empty() || line.year != year) continue;
    if (inPeriod(line.month)) ledger.rows.push_back(FromVoucherLine(line, columnNames, request.direction));
    if (earlier(line.month)) earlierRows.push_back(FromVoucherLine(line, columnNames, request.direction));
  }
  for (const MultiColumnRow& row : earlierRows) {
    ledger.carried.debit += row.debit;
    ledger.carried.credit += row.credit;
    // Bounded by both sizes, so a row with fewer columns than there are names adds only what it
    // has.
    for (std::size_t i = 0; i < columnNames.size() && i < row.columns.size(); ++i)
      ledger.carriedColumns[i] += row.columns[i];
  }
  ledger.carried.balance = BalanceBySide(ledger.carried.debit, ledger.carried.credit, request.direction);
  // Table rows and voucher lines were appended one source after the other; sorting by month,
  // number and line interleaves them and brings each month's rows together.
  SortInBookOrder(ledger.rows, [](const MultiColumnRow& row) { return row.Place(); });
  // Set even when earlier months left carried totals, so a period without rows of its own yields
  // no view, not even the carried line.
  if (ledger.rows.empty()) ledger.message = kNoLedgerRecords;
  return ledger;
}

std::vector<MultiColumnViewRow> MultiColumnLedgerView(const MultiColumnLedger& ledger, const std::string& direction) {
  std::vector<MultiColumnViewRow> view;
  if (!ledger.message.empty()) return view;
  const std::size_t width = ledger.columnNames.size();
  view.push_back({LedgerRowKind::Carried, "", "", "", ledger.carriedLabel, ledger.carried.debit, ledger.carried.credit,
                  ledger.carried.balance, ledger.carriedColumns});
  view.back().columns.resize(width);
  MultiColumnViewRow month{LedgerRowKind::MonthTotal, "", "", "", kMonthTotalLabel, {}, {}, {}, {}};
  MultiColumnViewRow cumulative{LedgerRowKind::Cumulative, "", "", "", kCumulativeLabel, {}, {}, {}, {}};
  month.columns.resize(width);
  cumulative.columns.resize(width);
  const auto add = [width](MultiColumnViewRow& to, const MultiColumnRow& row) {
    to.debit += row.debit;
    to.credit += row.credit;
    for (std::size_t i = 0; i < width && i < row.columns.size(); ++i) to.columns[i] += row.columns[i];
  };
  core::Money debit, credit;  // of the rows so far, for the running balance
  for (std::size_t r = 0; r < ledger.rows.size(); ++r) {
    const MultiColumnRow& row = ledger.rows[r];
    debit += row.debit;
    credit += row.credit;
    // The balance is worked out afresh from the running sums. On a debit-side account with 100
    // carried, a debit of 50 gives 150, and a credit of 20 after it gives 130.
    MultiColumnViewRow line{LedgerRowKind::Line, row.monthText,
                            row.dayText,         row.numberText,
                            row.summary,         row.debit,
                            row.credit,          ledger.carried.balance + BalanceBySide(debit, credit, direction),
                            row.columns};
    line.columns.resize(width);
    view.push_back(line);
    add(month, row);
    add(cumulative, row);
    // The last row closes its month too; testing that first keeps r + 1 from reading past the end.
    const bool monthEnds = r + 1 == ledger.rows.size() || ledger.rows[r + 1].month != row.month;
    if (!monthEnds) continue;
    month.balance = cumulative.balance = line.balance;
    view.push_back(month);
    view.push_back(cumulative);
    // Only the month's sums start again; the cumulative ones run on. The month's balance needs no
    // reset, as it is overwritten at the next month end.
    month.debit = month.credit = core::Money();
    month.columns.assign(width, core::Money());
  }
  return view;
}

// Checks run in order and the first failure returns: column structure, ledger table, number of
// columns, reading the rows, then the voucher lines.
MultiColumnLedger LoadMultiColumnLedger(const LedgerRequest& request, const core::UnitBooks& books) {
  MultiColumnLedger refused;
  if (!platform::FileExists(books.AllocationStructure(request.account))) {
    refused.message = kNoColumnStructure;
    return refused;
  }
  const std::string ledgerPath = books.AllocationLedger(request.account);
  // This result has neither message nor rows, so a caller that tests only the message would take
  // it for a ledger to show.
  if (!platform::FileExists(ledgerPath)) return refused;

  core::ScopedTable ledgerTable = books.Open(ledgerPath);
  if (!ledgerTable) {
    refused.message = platform::TableErrorText(platform::TableLastReason(), ledgerPath);
    return refused;
  }
  const platform::TableHandle h = *ledgerTable;
  std::vector<std::string> columnNames;
  // Field numbers start at 1, so a table of 13 fields gives three columns, from fields 11, 12 and
  // 13.
  for (int i = kFixedLedgerFields + 1; i <= platform::TableFieldCount(h); ++i)
    columnNames.push_back(platform::TableFieldName(h, i));
  if (columnNames.size() > static_cast<std::size_t>(kMaxLedgerColumns)) {
    refused.message = kTooManyColumns;
    return refused;
  }
  std::vector<LedgerTableRow> ledgerRows;
  const core::Reading<std::size_t> walk = core::WalkTable(h, [&](const platform::Record& r) {
    LedgerTableRow row;
    row.year = core::ReadWholeNumber(r, "年");
    row.row = {core::ReadWholeNumber(r, "月"),
               r.Text("月"),
               r.Text("日"),
               r.Text("号"),
               r.Text("摘要"),
               core::Money::FromDouble(r.Num("借方金额")),
               core::Money::FromDouble(r.Num("贷方金额")),
               {},
               core::ReadWholeNumber(r, "号"),
               core::ReadWholeNumber(r, "行次")};
    // Read by position with the same offset as the names above, which keeps amount i under name i.
    for (std::size_t i = 0; i < columnNames.size(); ++i)
      row.row.columns.push_back(core::Money::FromDouble(r.NumAt(kFixedLedgerFields + 1 + static_cast<int>(i))));
    ledgerRows.push_back(std::move(row));
  });
  if (!walk) {
    refused.message = walk.Refusal();
    return refused;
  }
  // The handle h must not be used from here on; the names and rows needed later are already held
  // in the vectors.
  ledgerTable.Close();

  const std::string voucherTablePath = books.VoucherLines();
  const core::ScopedTable vouchers = books.Open(voucherTablePath);
  if (!vouchers) {
    refused.message = platform::TableErrorText(platform::TableLastReason(), voucherTablePath);
    return refused;
  }
  // Only the account's own lines of the year: a year of the unit's lines read
  // whole would cost more than the ledger itself.
  const core::Reading<std::vector<PostedLine>> lines =
      ReadPostedLines(*vouchers,
                      [&request](int, std::string_view, std::string_view carryingAccount) {
                        // Lines of the year's earlier months have to pass as well, because the
                        // carried totals are summed from them.
                        return carryingAccount == request.account;
                      },
                      {request.period.Year(), std::nullopt, std::nullopt});
  if (!lines) {
    refused.message = lines.Refusal();
    return refused;
  }
  return BuildMultiColumnLedger(request, columnNames, ledgerRows, *lines);
}

}  // namespace ledgers
