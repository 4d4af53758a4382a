#include "account_chart.h"

#include "platform/table/table.h"

namespace accounts {

AccountList EmptyChartList() { return {AccountRow{"", "真", "", "1"}}; }

bool LoadAccountChart(const core::UnitBooks& books, AccountList& list) {
  const core::ScopedTable chart = books.Open(books.Accounts());
  if (!chart) {
    list = EmptyChartList();
    return false;
  }
  const platform::TableHandle h = *chart;
  const std::size_t n = platform::TableRecordCount(h);
  if (n == 0) {
    list = EmptyChartList();
  } else {
    // Rows are addressed by record number; a record marked deleted keeps an empty row.
    list.assign(n, AccountRow{});
    for (bool more = platform::TableFirst(h); more; more = platform::TableSkip(h)) {
      const std::size_t r = platform::TableRecordNumber(h);
      list[r - 1] = {platform::TableReadText(h, "总账科目"), platform::TableReadText(h, "方向"),
                     platform::TableReadText(h, "快捷方式"), std::to_string(r)};
    }
  }
  return true;
}

}  // namespace accounts
