// The chart's readers over a chart, detail or voucher table with a damaged
// block: each refuses naming the table instead of listing the accounts before
// the damage, and a delete that cannot read the voucher lines changes no
// stored byte. With the tables whole they read every account.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "accounts/account_chart.h"
#include "accounts/detail_accounts.h"
#include "accounts/general_accounts.h"
#include "accounts/posting_accounts.h"
#include "chart_fixture.h"
#include "core/chart_sides.h"
#include "support/stored_files.h"
#include "support/table_damage.h"

namespace damagedchart {

using chartfixture::Unit;

constexpr int kRecords = 300;  // more than a block, so that the last one can be damaged

// 300 general accounts (库存现金 first), 300 detail accounts of 应收账款 and
// 300 voucher lines of 应收账款 alone.
void FillBooks(const Unit& unit) {
  std::vector<chartfixture::Row> accounts{chartfixture::Account("库存现金", "真", "xj", "1001", 1)}, details, lines;
  for (int i = 1; i < kRecords; ++i)
    accounts.push_back(chartfixture::Account("科目" + std::to_string(i), "真", "", std::to_string(2000 + i), 1));
  for (int i = 0; i < kRecords; ++i) {
    details.push_back(chartfixture::Detail("应收账款", "客户" + std::to_string(i)));
    lines.push_back(chartfixture::Line(i + 1, "应收账款", "应收账款", "客户1", 1, 0));
  }
  unit.Append("zzkm.edb", accounts);
  unit.Append("slkm.edb", details);
  unit.Append("pz.edb", lines);
  platform::TableCloseAll();
}

// What a reader or writer gives: a count or "done", or its refusal.
struct Outcome {
  bool refused = false;
  std::string text;
};

Outcome Count(bool read, std::size_t count, const std::string& why) {
  return read ? Outcome{false, std::to_string(count)} : Outcome{true, why};
}

TEST(DamagedChart, EachRefusesNamingTheTableOrReadsEveryAccount) {
  const struct {
    const char* what;
    const char* damaged;
    std::function<Outcome(const core::UnitBooks&)> run;
    const char* whole;
    bool writes = false;
  } cases[] = {
      {"科目设置's account list", "zzkm.edb",
       [](const core::UnitBooks& books) {
         std::vector<accounts::GeneralAccount> list;
         const bool read = accounts::ReadGeneralAccounts(books, list);
         return Count(read, list.size(), platform::TableLastError());
       },
       "300"},
      {"the signed-in unit's chart", "zzkm.edb",
       [](const core::UnitBooks& books) {
         accounts::AccountList list;
         const bool read = accounts::LoadAccountChart(books, list);
         return Count(read, list.size(), platform::TableLastError());
       },
       "300"},
      {"the chart's sides the reports put accounts on", "zzkm.edb",
       [](const core::UnitBooks& books) {
         core::ChartSides sides;
         std::string why;
         if (!core::ReadChartSides(books, sides, &why)) return Outcome{true, why};
         return Outcome{false, std::string(sides.SideOf("科目299", "", "假"))};  // the chart's last account
       },
       "真"},
      {"the detail accounts of 应收账款", "slkm.edb",
       [](const core::UnitBooks& books) {
         std::vector<std::string> names;
         const bool read = accounts::ReadDetailNames(books, books.DetailAccounts(), "应收账款", names);
         return Count(read, names.size(), platform::TableLastError());
       },
       "300"},
      {"the chart a voucher save checks against", "slkm.edb",
       [](const core::UnitBooks& books) {
         accounts::PostingChart chart;
         std::string why;
         const bool read = accounts::ReadPostingChart(books, chart, &why);
         return Count(read, read ? 1 : 0, why);
       },
       "1"},
      {"deleting an unused account", "pz.edb",
       [](const core::UnitBooks& books) {
         const accounts::ChartOutcome outcome = accounts::DeleteGeneralAccount(books, "库存现金");
         return Outcome{!outcome.ok, outcome.ok ? "done" : outcome.message};
       },
       "done", true},
  };
  for (const auto& c : cases) {
    for (const bool damaged : {false, true}) {
      SCOPED_TRACE(std::string(c.what) + (damaged ? " over a damaged " : " over a whole ") + c.damaged);
      Unit unit;
      FillBooks(unit);
      if (damaged) testsupport::DamageRecordBlocks(unit.Path(c.damaged));
      const std::map<std::string, std::string> before = testsupport::StoredFiles(unit.folder.path());
      const Outcome outcome = c.run(unit.tables);
      platform::TableCloseAll();
      EXPECT_EQ(outcome.refused, damaged) << outcome.text;
      if (!damaged) {
        EXPECT_EQ(outcome.text, c.whole);
        continue;
      }
      EXPECT_NE(outcome.text.find(c.damaged), std::string::npos) << outcome.text;
      if (c.writes) {
        EXPECT_TRUE(testsupport::StoredFiles(unit.folder.path()) == before) << "a stored byte changed";
      }
    }
  }
}

}  // namespace damagedchart
