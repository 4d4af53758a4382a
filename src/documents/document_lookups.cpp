#include "documents/document_lookups.h"

#include <algorithm>
#include <functional>

#include "core/table_walk.h"
#include "core/whole_number.h"
#include "ledgers/balance_tables.h"
#include "ledgers/posted_lines.h"
#include "ledgers/running_ledger.h"
#include "platform/table/table.h"
#include "platform/text/gbk.h"
#include "platform/text/number_text.h"
#include "platform/text/text_ops.h"

namespace documents {

namespace {

// Every record of the table, or none when it is missing or cannot be read
// whole: a list cut at a damaged block would offer part of the names as all.
template <class Row>
std::vector<Row> ReadWholeList(const DocumentPlace& place, const std::string& path,
                               const std::function<void(const platform::Record&, std::vector<Row>&)>& take) {
  std::vector<Row> list;
  const bool read = place.books.ReadWholeIfPresent(path, [&](platform::TableHandle h) {
    return core::WalkTable(h, [&](const platform::Record& r) { take(r, list); });
  });
  if (!read) list.clear();
  return list;
}

}  // namespace

PickList ReadCounterpartyPickList(const DocumentPlace& place, const std::string& path) {
  return ReadWholeList<PickRow>(place, path, [](const platform::Record& r, PickList& list) {
    list.push_back({r.Text("单位名称"), r.Text("快捷方式")});
  });
}

PickList ReadStaffPickList(const DocumentPlace& place, const std::string& path) {
  PickList list = ReadWholeList<PickRow>(place, path, [](const platform::Record& r, PickList& rows) {
    rows.push_back({r.Text("姓名"), r.Text("档案编号")});
  });
  // The table database's order of texts: by their GBK bytes.
  std::stable_sort(list.begin(), list.end(), [](const PickRow& a, const PickRow& b) {
    return platform::ToGbk(a.name) < platform::ToGbk(b.name);
  });
  return list;
}

std::vector<std::string> DetailAccountsOf(const DocumentPlace& place, const std::string& table,
                                          const std::string& account) {
  return ReadWholeList<std::string>(place, table, [&](const platform::Record& r, std::vector<std::string>& details) {
    if (r.Text("总账科目") == account) details.push_back(r.Text("明细科目"));
  });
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
  // The first record of the name is the party: a damaged block after it does not matter.
  const bool read = place.books.ReadWholeIfPresent(path, [&](platform::TableHandle h) {
    return core::SearchTable(h, [&](const platform::Record& r) {
      if (r.Text("单位名称") != name) return true;
      found = PartyBalance{r.Text(kPartyCodeField), r.Text(kPartyLastNumberField), r.Text(kPartyBalanceField)};
      return false;
    });
  });
  if (!read) found.reset();
  return found;
}

namespace {

// The party's lines of the year on the account, summed in table order: the
// test on 核算科目 and 明细科目 comes first, so the year's other lines cost no
// amount read. Refused naming the file when a block could not be read.
core::Reading<std::size_t> SumPartyLines(platform::TableHandle h, PartyLinesRead& read) {
  std::optional<ledgers::LinePositions> at;
  const core::Reading<std::size_t> walk = core::WalkTable(h, [&](const platform::Record& r) {
    if (!at) at.emplace(r);
    if (r.TextAt(at->carrying) != read.account || r.TextAt(at->detail) != read.party ||
        core::WholeNumber(r.NumAt(at->year)) != read.year)
      return;
    read.held = true;
    if (core::WholeNumber(r.NumAt(at->month)) >= 13) return;
    read.debit += core::Money::FromDouble(r.NumAt(at->debit));
    read.credit += core::Money::FromDouble(r.NumAt(at->credit));
  });
  return walk;
}

// A row of "mxbb.edb" that closed last year for the party on the account.
bool IsClosingRowOf(const platform::Record& r, const PartyLinesRead& question) {
  return core::ReadWholeNumber(r, "年") == question.year - 1 && core::ReadWholeNumber(r, "月") == 12 &&
         r.Text("总账科目") == question.account && r.Text("明细科目") == question.party;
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
                        [&](platform::TableHandle h) -> core::Reading<std::size_t> {
                          lines.linesNote = platform::TableNote(h);
                          // The same note is the same lines: what was read of them still holds.
                          if (kept && *kept && !lines.linesNote.empty() && (*kept)->linesNote == lines.linesNote &&
                              SameQuestion(**kept, lines)) {
                            lines = **kept;
                            return std::size_t{0};
                          }
                          return SumPartyLines(h, lines);
                        },
                        &why) &&
                    books.ReadWholeIfPresent(
                        books.DetailBalances(),
                        [&](platform::TableHandle h) {
                          return core::WalkTable(h, [&](const platform::Record& r) {
                            if (IsClosingRowOf(r, lines)) closing.push_back(ledgers::BalanceRowOf(r));
                          });
                        },
                        &why);
  if (kept) kept->reset();
  if (!read) return std::nullopt;
  if (kept && !lines.linesNote.empty()) *kept = lines;
  PartyInBooks found;
  found.held = lines.held || !closing.empty();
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
