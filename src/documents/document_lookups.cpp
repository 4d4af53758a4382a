#include "documents/document_lookups.h"

#include <algorithm>

#include "core/whole_number.h"
#include "ledgers/balance_tables.h"
#include "ledgers/posted_lines.h"
#include "ledgers/running_ledger.h"
#include "platform/table/table.h"
#include "platform/text/gbk.h"
#include "platform/text/number_text.h"
#include "platform/text/text_ops.h"

namespace documents {

PickList ReadCounterpartyPickList(const DocumentPlace& place, const std::string& path) {
  PickList list;
  place.books.ReadIfPresent(path, [&](platform::TableHandle h) {
    platform::TableForEachRecord(h, [&](const platform::Record& r) {
      list.push_back({r.Text("单位名称"), r.Text("快捷方式")});
    });
  });
  return list;
}

PickList ReadStaffPickList(const DocumentPlace& place, const std::string& path) {
  PickList list;
  place.books.ReadIfPresent(path, [&](platform::TableHandle h) {
    platform::TableForEachRecord(h, [&](const platform::Record& r) {
      list.push_back({r.Text("姓名"), r.Text("档案编号")});
    });
  });
  // The table database's order of texts: by their GBK bytes.
  std::stable_sort(list.begin(), list.end(), [](const PickRow& a, const PickRow& b) {
    return platform::ToGbk(a.name) < platform::ToGbk(b.name);
  });
  return list;
}

std::vector<std::string> DetailAccountsOf(const DocumentPlace& place, const std::string& table,
                                          const std::string& account) {
  std::vector<std::string> details;
  place.books.ReadIfPresent(table, [&](platform::TableHandle h) {
    platform::TableForEachRecord(h, [&](const platform::Record& r) {
      if (r.Text("总账科目") == account) details.push_back(r.Text("明细科目"));
    });
  });
  return details;
}

std::vector<std::string> FilterByShortcut(const PickList& list, const std::string& typed) {
  std::vector<std::string> names;
  if (typed.empty()) return names;
  for (const PickRow& row : list)
    if (row.second.compare(0, typed.size(), typed) == 0) names.push_back(row.name);
  return names;
}

std::optional<PartyBalance> LookUpPartyBalance(const DocumentPlace& place, const std::string& path,
                                               const std::string& name) {
  std::optional<PartyBalance> found;
  if (name.empty()) return found;
  place.books.ReadIfPresent(path, [&](platform::TableHandle h) {
    platform::TableForEachRecord(h, [&](const platform::Record& r) {
      if (!found && r.Text("单位名称") == name)
        found = PartyBalance{r.Text(kPartyCodeField), r.Text(kPartyLastNumberField), r.Text(kPartyBalanceField)};
    });
  });
  return found;
}

namespace {

// The party's lines of the year on the account, summed in table order: the
// test on 核算科目 and 明细科目 comes first, so the year's other lines cost no
// amount read. False when a block could not be read.
bool SumPartyLines(platform::TableHandle h, PartyLinesRead& read) {
  std::optional<ledgers::LinePositions> at;
  platform::TableForEachRecord(h, [&](const platform::Record& r) {
    if (!at) at.emplace(r);
    if (r.TextAt(at->carrying) != read.account || r.TextAt(at->detail) != read.party ||
        core::WholeNumber(r.NumAt(at->year)) != read.year)
      return;
    read.held = true;
    if (core::WholeNumber(r.NumAt(at->month)) >= 13) return;
    read.debit += core::Money::FromDouble(r.NumAt(at->debit));
    read.credit += core::Money::FromDouble(r.NumAt(at->credit));
  });
  // A walk stopped by a damaged block leaves the table failing: the count after it says so.
  std::size_t n = 0;
  return platform::TableCount(h, n);
}

bool SameQuestion(const PartyLinesRead& a, const PartyLinesRead& b) {
  return a.year == b.year && a.account == b.account && a.party == b.party;
}

}  // namespace

std::optional<PartyInBooks> PartyBalanceInBooks(const DocumentPlace& place, const std::string& account,
                                                const std::string& side, const std::string& party, int year,
                                                std::string& why, std::optional<PartyLinesRead>* kept) {
  const core::UnitBooks& books = place.books;
  PartyLinesRead lines;
  lines.year = year;
  lines.account = account;
  lines.party = party;
  std::vector<ledgers::BalanceRow> closing;
  const bool read = books.ReadWholeIfPresent(
                        books.VoucherLines(),
                        [&](platform::TableHandle h) {
                          lines.linesNote = platform::TableNote(h);
                          // The same note is the same lines: what was read of them still holds.
                          if (kept && *kept && !lines.linesNote.empty() && (*kept)->linesNote == lines.linesNote &&
                              SameQuestion(**kept, lines)) {
                            lines = **kept;
                            return true;
                          }
                          return SumPartyLines(h, lines);
                        },
                        &why) &&
                    books.ReadWholeIfPresent(
                        books.DetailBalances(),
                        [&](platform::TableHandle h) {
                          const core::Reading<std::vector<ledgers::BalanceRow>> rows = ledgers::ReadBalanceRows(h);
                          if (rows) closing = *rows;
                          return static_cast<bool>(rows);
                        },
                        &why);
  if (kept) kept->reset();
  if (!read) return std::nullopt;
  if (kept && !lines.linesNote.empty()) *kept = lines;
  PartyInBooks found;
  found.held = lines.held || std::any_of(closing.begin(), closing.end(), [&](const ledgers::BalanceRow& r) {
                 return r.year == year - 1 && r.month == 12 && r.account == account && r.detail == party;
               });
  // The lines' sums stand as one line, added as the ledgers add theirs.
  ledgers::PostedLine sum;
  sum.year = year;
  sum.month = 1;
  sum.carryingAccount = account;
  sum.detail = party;
  sum.debit = lines.debit;
  sum.credit = lines.credit;
  found.balance = ledgers::LedgerPeriodTotals({sum}, closing, year, 13, account, party, side,
                                              ledgers::LedgerSelection::DetailAccount)
                      .balance;
  if (!found.balance.IsValid()) {
    why = "“" + party + "”在" + account + "的余额超出金额范围";
    return std::nullopt;
  }
  return found;
}

std::optional<core::Money> LoanBalanceInBooks(const DocumentPlace& place, const std::string& borrower, int year,
                                              std::string& why) {
  const std::optional<PartyInBooks> loan =
      PartyBalanceInBooks(place, "其他应收款", ledgers::kDebitSide, borrower, year, why);
  if (!loan) return std::nullopt;
  return loan->balance;
}

std::string BaseCurrencyName(const std::string& names, const std::string& ratios, const std::string& shown) {
  const std::vector<std::string> n = platform::SplitText(names, "|"), r = platform::SplitText(ratios, "|");
  if (n.empty()) return "元";
  // A name without a ratio has none of 1.
  for (std::size_t i = 0; i < n.size() && i < r.size(); ++i)
    if (r[i] == "1") return n[i];
  return shown;
}

std::string DocumentSkinPicture(const std::string& stored) {
  const double value = platform::ToNumber(stored.empty() ? "2" : stored);
  // Only the pictures 1 to 6 are there: any other stored value shows the default.
  if (!(value > -0.5 && value < 5.5)) return "3";
  const int number = core::WholeNumber(value) + 1;
  return number == 6 ? "1" : std::to_string(number);
}

}  // namespace documents
