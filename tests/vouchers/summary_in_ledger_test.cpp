// A saved voucher summary is what the general ledger shows: "zzk.edb" written
// by the summary is read back by the ledger's reader and built into rows.
#include <gtest/gtest.h>

#include "ledgers/running_ledger.h"
#include "platform/table/table.h"
#include "support/whole_reading.h"
#include "voucher_fixture.h"
#include "vouchers/summary_tables.h"

namespace {

using core::Money;
using voucherfixture::MayLine;

// Carries one computed summary through its save to disk and back as general ledger rows, so the
// format the summary writes and the one the ledger reads are held to each other. Two vouchers are
// summarised under number 1 and saved, the ledger's reader takes the postings from the table, and
// the ledger is built for 库存现金 alone.
TEST(SummaryInGeneralLedger, SavedPostingsBecomeTheLedgersLines) {
  testsupport::ScopedProgramFolder folder;
  const core::UnitBooks place =
      voucherfixture::MakeUnit(folder, {MayLine(1, 3, "库存现金", 10000, 0), MayLine(1, 3, "应收账款", 0, 10000),
                                        MayLine(2, 28, "库存现金", 0, 2550), MayLine(2, 28, "管理费用", 2550, 0)});
  const auto lines = vouchers::ReadMonthLines(place, 2024, 5);
  ASSERT_TRUE(lines);
  const vouchers::SummaryResult summary =
      vouchers::SummariseVouchers({"2024", "5", "1", "2", "1", {"张", "", "", ""}}, *lines, 30);
  ASSERT_EQ(summary.message, "");
  ASSERT_EQ(vouchers::SaveSummary(place, summary.postings), vouchers::SummarySave::Saved);

  platform::TableHandle h = core::OpenModuleTable(place.Summaries(), place.Password());
  ASSERT_TRUE(h);
  const std::vector<ledgers::PostedLine> posted = testsupport::Whole(ledgers::ReadPostedLines(h));
  platform::TableClose(h);
  // Four voucher lines give three postings, because the two 库存现金 lines fall together: debit 100.00
  // from voucher 1, credit 25.50 from voucher 2.
  ASSERT_EQ(posted.size(), 3u);

  const ledgers::LedgerView view =
      ledgers::BuildGeneralLedger({*ledgers::LedgerPeriod::Of(2024, 5, 5), "库存现金", "", "真"}, posted, {});
  ASSERT_EQ(view.rows.size(), 4u);  // carried, the summary's line, month total, cumulative
  const ledgers::LedgerRow& line = view.rows[1];
  EXPECT_EQ(line.kind, ledgers::LedgerRowKind::Line);
  EXPECT_EQ(line.summary, "从1-2号凭证，从3-28 日");
  EXPECT_EQ(line.number, "1");
  EXPECT_EQ(line.debit, Money::Cents(10000));
  EXPECT_EQ(line.credit, Money::Cents(2550));
  // Nothing is carried in, so the balance is 100.00 - 25.50 = 74.50.
  EXPECT_EQ(line.balance, Money::Cents(7450));
}

}  // namespace
