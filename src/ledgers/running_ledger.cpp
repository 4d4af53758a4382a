/*
 * Builds a ledger in one pass over the account's lines, keeping a running balance, the current
 * month's totals and totals that run on from the carried line. The general and the three-column
 * ledger differ only in how they select lines and in whether a line is shown as a summary, so both
 * call BuildRunningLedger. It takes the carried totals from LedgerPeriodTotals first, then sorts
 * the period's lines and closes a month whenever the month changes. The same selection is used
 * before and within the period, so carried totals and lines belong to one account.
 */
#include "ledgers/running_ledger.h"

#include "core/opening_line.h"
#include "ledgers/book_order.h"
#include "platform/text/text_ops.h"

namespace ledgers {

namespace {

bool LineOfAccount(const PostedLine& line, const std::string& account, const std::string& detail,
                   LedgerSelection selection) {
  if (selection == LedgerSelection::GeneralAccount) return line.account == account;
  return line.carryingAccount == account && line.detail == detail;
}

// An empty detail takes the account's balance rows whatever their own detail is.
bool RowOfAccount(const BalanceRow& row, const std::string& account, const std::string& detail) {
  return row.account == account && (detail.empty() || row.detail == detail);
}

std::string Item(const std::vector<std::string>& items, std::size_t i) { return i < items.size() ? items[i] : ""; }

// "3&17&1&10" becomes "从3-17号凭证，从1-10日"; an item that is not there leaves its place blank.
std::string SummaryRangeText(const std::string& summary) {
  const std::vector<std::string> items = platform::SplitText(summary, "&");
  return "从" + Item(items, 0) + "-" + Item(items, 1) + "号凭证，从" + Item(items, 2) + "-" + Item(items, 3) + "日";
}

LedgerView BuildRunningLedger(const LedgerRequest& request, const std::vector<PostedLine>& lines,
                              const std::vector<BalanceRow>& balances, LedgerSelection selection, bool summaries) {
  const LedgerPeriod& period = request.period;
  // Cleared for a general run because RowOfAccount narrows by any detail it is given, while
  // LineOfAccount ignores it there. A detail left in the request would otherwise cut the balance
  // rows but not the lines.
  const std::string detail = selection == LedgerSelection::DetailAccount ? request.detail : std::string();

  LedgerView view;
  view.carriedLabel = period.CarriedLabel();
  view.carried = LedgerPeriodTotals(lines, balances, period.Year(), period.FromMonth(), request.account, detail,
                                    request.direction, selection);
  LedgerRow carried{LedgerRowKind::Carried, "", "", "", "", view.carriedLabel, view.carried.debit, view.carried.credit,
                    view.carried.balance};
  view.rows.push_back(carried);

  core::Money cumulativeDebit = view.carried.debit;
  core::Money cumulativeCredit = view.carried.credit;
  core::Money balance = view.carried.balance;
  core::Money monthDebit, monthCredit;
  // The month is added to the cumulative totals before its two rows are written and cleared only
  // afterwards. The balance already holds the month's lines, so it is shown as it stands.
  auto closeMonth = [&] {
    cumulativeDebit += monthDebit;
    cumulativeCredit += monthCredit;
    view.rows.push_back(
        {LedgerRowKind::MonthTotal, "", "", "", "", kMonthTotalLabel, monthDebit, monthCredit, balance});
    view.rows.push_back(
        {LedgerRowKind::Cumulative, "", "", "", "", kCumulativeLabel, cumulativeDebit, cumulativeCredit, balance});
    monthDebit = monthCredit = core::Money();
  };
  std::vector<const PostedLine*> inPeriod;
  for (const PostedLine& line : lines)
    if (period.Holds(line.year, line.month) && LineOfAccount(line, request.account, detail, selection))
      inPeriod.push_back(&line);
  // The loop below compares a line's month only with the line before it, so unsorted lines would
  // close the same month more than once.
  SortInBookOrder(inPeriod, [](const PostedLine* line) { return line->Place(); });
  const PostedLine* previous = nullptr;
  for (const PostedLine* line : inPeriod) {
    if (previous != nullptr && previous->month != line->month) closeMonth();
    previous = line;
    // An opening line among the summaries shows its own 摘要, as in the voucher lines.
    const bool summary = summaries && !core::IsOpeningLine(line->number, line->summary);
    // Moved before the row is written, so each row shows the balance after its own line.
    balance += BalanceBySide(line->debit, line->credit, request.direction);
    monthDebit += line->debit;
    monthCredit += line->credit;
    view.rows.push_back({LedgerRowKind::Line, line->monthText, line->dayText, summary ? "汇" : "", line->numberText,
                         summary ? SummaryRangeText(line->summary) : line->summary, line->debit, line->credit,
                         balance});
  }
  // No later line closes the last month. With no lines in the period, only the carried row
  // remains.
  if (previous != nullptr) closeMonth();
  return view;
}

}  // namespace

CarriedTotals LedgerPeriodTotals(const std::vector<PostedLine>& lines, const std::vector<BalanceRow>& balanceRows,
                                 int year, int month, const std::string& account, const std::string& detail,
                                 const std::string& direction, LedgerSelection selection) {
  CarriedTotals totals;
  for (const PostedLine& line : lines)
    if (line.year == year && line.month < month && LineOfAccount(line, account, detail, selection)) {
      // For year 2024 and month 3 this adds the lines of 2024 before March, and the loop below the
      // balance rows of December 2023. For month 1 the lines of months 1 to 12 add nothing.
      totals.debit += line.debit;
      totals.credit += line.credit;
    }
  for (const BalanceRow& row : balanceRows)
    if (row.year == year - 1 && row.month == 12 && RowOfAccount(row, account, detail)) {
      totals.debit += row.debit;
      totals.credit += row.credit;
    }
  totals.balance = BalanceBySide(totals.debit, totals.credit, direction);
  return totals;
}

LedgerView BuildGeneralLedger(const LedgerRequest& request, const std::vector<PostedLine>& postings,
                              const std::vector<BalanceRow>& accountBalances) {
  return BuildRunningLedger(request, postings, accountBalances, LedgerSelection::GeneralAccount, true);
}

LedgerView BuildThreeColumnLedger(const LedgerRequest& request, const std::vector<PostedLine>& voucherLines,
                                  const std::vector<BalanceRow>& balances) {
  // An empty detail asks for the account as a whole, so the lines are then matched by 总账科目 alone.
  const LedgerSelection selection =
      request.detail.empty() ? LedgerSelection::GeneralAccount : LedgerSelection::DetailAccount;
  return BuildRunningLedger(request, voucherLines, balances, selection, false);
}

}  // namespace ledgers
