#include "account_chart.h"

#include "core/table_walk.h"
#include "platform/table/record.h"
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
    const core::Reading<std::size_t> walk = core::WalkTable(h, [&](const platform::Record& r) {
      const std::size_t at = r.Number();
      if (at >= 1 && at <= n)
        list[at - 1] = {r.Text("总账科目"), r.Text("方向"), r.Text("快捷方式"), std::to_string(at)};
    });
    // Part of the chart is never listed as the whole.
    if (!walk) {
      list = EmptyChartList();
      return false;
    }
  }
  return true;
}

}  // namespace accounts
