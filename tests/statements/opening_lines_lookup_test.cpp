// This year's opening lines (号 0) are looked up by their key, reading only
// the blocks of "pz.edb" whose ranges can hold them. On a year of vouchers
// over several blocks, with the opening lines written before or after them,
// saved again, reset, marked or moved to another year, the general ledger and
// the statement over the summaries must still take exactly the opening lines a
// pass over every line finds: the statement over the voucher lines (such a
// pass) gives the same sheet.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/money.h"
#include "core/unit_books.h"
#include "ledgers/general_ledger_window.h"
#include "ledgers/ledger_period.h"
#include "ledgers/opening_store.h"
#include "ledgers/running_ledger.h"
#include "platform/grid/grid_model.h"
#include "platform/table/table.h"
#include "statement_fixture.h"
#include "statements/statement_loading.h"

namespace {

using core::Money;
using ledgers::OpeningKind;

constexpr int kYear = 2024;
constexpr int kVouchers = 400;  // two lines each, months 5 to 12: several blocks of lines

// Each voucher takes 1.00 of capital into cash.
std::vector<statementfixture::Line> VoucherLines() {
  std::vector<statementfixture::Line> lines;
  for (int v = 1; v <= kVouchers; ++v) {
    const int month = 5 + (v - 1) / (kVouchers / 8);
    lines.push_back({kYear, month, v, "库存现金", "库存现金", "", 1.0, 0.0, "真"});
    lines.push_back({kYear, month, v, "实收资本", "实收资本", "", 0.0, 1.0, "假"});
  }
  return lines;
}

// Cash taken in from January to April, as 余额初始化 saves it for `year`.
void SaveCashOpening(const core::UnitBooks& books, int year, std::int64_t cents) {
  const ledgers::OpeningPeriod period{OpeningKind::YearToDate, year, 4};
  const Money amount = Money::Cents(cents);
  const ledgers::StoreOutcome saved =
      ledgers::SaveOpening(books, {period, "库存现金", "", amount, Money(), amount, "真"});
  ASSERT_TRUE(saved.ok) << saved.message;
}

// Changes the opening lines of the year right in "pz.edb", as a file from outside may hold them.
void ChangeOpeningLines(const statementfixture::Unit& unit, const std::function<void(platform::TableHandle)>& change) {
  platform::TableHandle h = platform::TableOpen(unit.Path("pz.edb"), statementfixture::kPassword);
  ASSERT_NE(h, 0);
  std::vector<std::size_t> found;
  ASSERT_TRUE(platform::TableFindKeyed(h, {kYear, 4, 0}, found));
  ASSERT_FALSE(found.empty());
  for (std::size_t r : found) {
    ASSERT_TRUE(platform::TableGoTo(h, r));
    change(h);
  }
  ASSERT_TRUE(platform::TableClose(h));
}

TEST(OpeningLinesLookup, TakesTheOpeningLinesAPassOverEveryLineFinds) {
  struct Case {
    const char* name;
    bool openingFirst;  // saved before the vouchers were written, so they lie in the first block
    std::function<void(const statementfixture::Unit&, const core::UnitBooks&)> after;
    std::int64_t cashCents;  // December's balance of cash
  };
  const auto save = [](std::int64_t cents) {
    return
        [cents](const statementfixture::Unit&, const core::UnitBooks& books) { SaveCashOpening(books, kYear, cents); };
  };
  const auto none = [](const statementfixture::Unit&, const core::UnitBooks&) {};
  const std::vector<Case> cases = {
      {"no opening lines", false, none, 40000},
      {"saved before the vouchers", true, none, 840000},
      {"saved after the vouchers", false, save(800000), 840000},
      {"saved before, then saved again with another figure", true, save(500000), 540000},
      {"saved after, then reset", false,
       [](const statementfixture::Unit&, const core::UnitBooks& books) {
         SaveCashOpening(books, kYear, 800000);
         const ledgers::StoreOutcome reset = ledgers::ResetGeneralOpenings(books, {OpeningKind::YearToDate, kYear, 4});
         ASSERT_TRUE(reset.ok) << reset.message;
       },
       40000},
      {"saved before, then marked deleted", true,
       [](const statementfixture::Unit& unit, const core::UnitBooks&) {
         ChangeOpeningLines(unit, [](platform::TableHandle h) { EXPECT_TRUE(platform::TableDeleteCurrent(h)); });
       },
       40000},
      {"saved before, then moved to last year", true,
       [](const statementfixture::Unit& unit, const core::UnitBooks&) {
         ChangeOpeningLines(unit, [](platform::TableHandle h) {
           EXPECT_TRUE(platform::TableSetFields(h, {{"年", platform::Value(kYear - 1)}}));
         });
       },
       40000},
      {"last year's only", false,
       [](const statementfixture::Unit&, const core::UnitBooks& books) { SaveCashOpening(books, kYear - 1, 800000); },
       40000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    statementfixture::Unit unit;
    unit.InstallShippedLayouts();
    const core::UnitBooks books = unit.Books();
    if (c.openingFirst) {
      ASSERT_NO_FATAL_FAILURE(SaveCashOpening(books, kYear, 800000));
    }
    // The summaries hold what the vouchers hold, never the opening lines.
    const std::vector<statementfixture::Line> vouchers = VoucherLines();
    unit.AddLines("pz.edb", vouchers);
    unit.AddLines("zzk.edb", vouchers);
    ASSERT_NO_FATAL_FAILURE(c.after(unit, books));

    std::string error;
    const std::optional<ledgers::LedgerView> ledger = ledgers::ReadGeneralLedger(
        books, {*ledgers::LedgerPeriod::Read(std::to_string(kYear), "1", "12"), "库存现金", "", "真"}, &error);
    ASSERT_TRUE(ledger && !ledger->rows.empty()) << error;
    EXPECT_EQ(ledger->rows.back().balance, Money::Cents(c.cashCents));

    std::vector<std::vector<std::string>> sheets[2];
    for (const statements::StatementSource source :
         {statements::StatementSource::Summaries, statements::StatementSource::Vouchers}) {
      platform::grid::GridModel grid;
      EXPECT_TRUE(statements::LoadStatement(grid, books, {"资产负债表", {kYear, 12}, source}, &error)) << error;
      sheets[source == statements::StatementSource::Vouchers] = statementfixture::CellTexts(grid);
    }
    EXPECT_EQ(sheets[0], sheets[1]);
  }
}

}  // namespace
