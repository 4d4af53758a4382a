#include "accounts/posting_accounts.h"

#include <algorithm>

#include "platform/table/table.h"

namespace accounts {

namespace {

constexpr const char* kCashNames[] = {"库存现金", "现金"};
constexpr const char* kCashNumber = "1001";

}  // namespace

const GeneralAccount* PostingChart::Named(const std::string& name) const {
  const auto it =
      std::find_if(accounts_.begin(), accounts_.end(), [&](const GeneralAccount& a) { return a.name == name; });
  return it == accounts_.end() ? nullptr : &*it;
}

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

bool ReadPostingChart(const core::UnitBooks& books, PostingChart& chart, std::string* error) {
  std::vector<GeneralAccount> accounts;
  if (!ReadGeneralAccounts(books, accounts)) {
    if (error) *error = platform::TableErrorText("无法打开：" + platform::TableLastReason(), books.Accounts());
    return false;
  }
  chart = PostingChart(std::move(accounts));
  return true;
}

std::string MissingAccountMessage(const std::string& account) {
  return "科目表中没有“" + account + "”科目，请先在科目设置中添加";
}

}  // namespace accounts
