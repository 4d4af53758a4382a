/*
 * Answers questions about accounts and their details from a copy of the chart held in memory.
 * ReadPostingChart fills it from the accounts, detail and column tables; the lookups then work on
 * those lists without opening a table. FitOfDetail yields a verdict that DetailFitMessage turns
 * into text for the user.
 */
#include "accounts/posting_accounts.h"

#include <algorithm>

#include "platform/table/record.h"
#include "platform/table/table.h"

namespace accounts {

namespace {

constexpr const char* kCashNames[] = {"库存现金", "现金"};
constexpr const char* kCashNumber = "1001";

}  // namespace

// The pointer leads into the chart's own list, so it must not outlive the chart or a reload of it.
const GeneralAccount* PostingChart::Named(const std::string& name) const {
  const auto it =
      std::find_if(accounts_.begin(), accounts_.end(), [&](const GeneralAccount& a) { return a.name == name; });
  return it == accounts_.end() ? nullptr : &*it;
}

// Order decides: 库存现金 wins over 现金 wherever they stand in the chart, then the first account
// numbered 1001. With none of these the result is a name the chart lacks, which FirstMissing will
// report.
std::string PostingChart::CashAccount() const {
  for (const char* name : kCashNames)
    if (Named(name)) return name;
  for (const GeneralAccount& a : accounts_)
    if (a.number == kCashNumber) return a.name;
  return kCashNames[0];
}

std::string PostingChart::FirstMissing(const std::vector<std::string>& names) const {
  for (const std::string& name : names)
    if (!name.empty() && !Named(name)) return name;
  return {};
}

// An unknown account fits here, since FirstMissing is the check that finds it. Columns are tested
// before details, so an account with rows in both tables is judged by its columns. Kind 1 with one
// detail row still wants a detail; with no rows at all, any detail text fits.
DetailFit PostingChart::FitOfDetail(const std::string& account, const std::string& detail, bool apportioned) const {
  const GeneralAccount* general = Named(account);
  if (!general) return DetailFit::Fits;
  // An empty `name` asks whether the account has any row at all.
  const auto has = [&](const std::vector<AccountDetail>& rows, const std::string& name) {
    return std::any_of(rows.begin(), rows.end(), [&](const AccountDetail& d) {
      return d.account == account && (name.empty() || d.name == name);
    });
  };
  if (general->kind == 3 || has(columns_, "")) {
    if (apportioned && detail.empty()) return DetailFit::Fits;
    if (detail.empty()) return DetailFit::ColumnWanted;
    return has(columns_, detail) ? DetailFit::Fits : DetailFit::NotItsColumn;
  }
  if (general->kind == 2 || has(details_, "")) {
    if (detail.empty()) return DetailFit::DetailWanted;
    return has(details_, detail) ? DetailFit::Fits : DetailFit::NotItsDetail;
  }
  return DetailFit::Fits;
}

namespace {

// The rows of a detail or column table; a table not there holds none.
bool ReadAccountDetails(const core::UnitBooks& books, const std::string& path, std::vector<AccountDetail>& rows,
                        std::string* error) {
  return books.WalkIfPresent(
      path,
      [&](const platform::Record& r) {
        // A row without a detail name must stay out: it would make the account look as if it had
        // details.
        if (!r.Text("总账科目").empty() && !r.Text("明细科目").empty())
          rows.push_back({r.Text("总账科目"), r.Text("明细科目")});
      },
      error);
}

}  // namespace

bool ReadPostingChart(const core::UnitBooks& books, PostingChart& chart, std::string* error) {
  std::vector<GeneralAccount> accounts;
  if (!ReadGeneralAccounts(books, accounts)) {
    if (error) *error = platform::TableErrorText("无法打开：" + platform::TableLastReason(), books.Accounts());
    return false;
  }
  std::vector<AccountDetail> details, columns;
  if (!ReadAccountDetails(books, books.DetailAccounts(), details, error) ||
      !ReadAccountDetails(books, books.MultiColumnAccounts(), columns, error))
    return false;
  // Assigned only after all three reads succeed, so a failure leaves the caller's chart as it was.
  chart = PostingChart(std::move(accounts), std::move(details), std::move(columns));
  return true;
}

// `choose` ends the sentence and names what to pick: DetailWanted for 应收账款 with "客户" gives
// “应收账款”有明细科目，请选择客户. An empty result means the detail fits.
std::string DetailFitMessage(DetailFit fit, const std::string& account, const std::string& detail,
                             const std::string& choose) {
  const std::string named = "“" + account + "”";
  switch (fit) {
    case DetailFit::Fits: return {};
    case DetailFit::DetailWanted: return named + "有明细科目，请选择" + choose;
    case DetailFit::ColumnWanted: return named + "是多栏科目，请选择" + choose;
    case DetailFit::NotItsDetail: return "“" + detail + "”不是" + named + "的明细科目，请重新选择" + choose;
    case DetailFit::NotItsColumn: return "“" + detail + "”不是" + named + "的栏目，请重新选择" + choose;
  }
  return {};
}

std::string MissingAccountMessage(const std::string& account) {
  return "科目表中没有“" + account + "”科目，请先在科目设置中添加";
}

}  // namespace accounts
