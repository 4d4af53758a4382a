// The documents over tables that cannot be read whole: a save is refused
// naming the damaged table and leaves every stored byte as it was; a lookup
// says why it has no answer. Over the same tables whole, each does its work.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/scoped_table.h"
#include "document_fixture.h"
#include "documents/document_save.h"
#include "documents/travel_claim.h"
#include "documents/travel_claim_store.h"
#include "ledgers/balance_tables.h"
#include "platform/table/table.h"
#include "platform/text/date_time.h"
#include "support/damaged_books.h"
#include "travel_fixture.h"

namespace {

using documentfixture::kOperator;

// More records than one block holds, so that a damaged last block still opens.
constexpr int kManyRecords = 300;

// A unit with March 2010's 300 voucher lines (the month a document of 5 March
// posts into), 300 suppliers ending with G01 (balance 1000) and 300 travel
// claims of March 2024.
struct BooksOfManyRecords {
  BooksOfManyRecords() {
    vouchers::VoucherLines lines;
    for (int i = 1; i <= kManyRecords; ++i)
      lines.push_back(documentfixture::PartyLine(2010, 3, i, "应付账款", "乙公司", core::Money::Yuan(1)));
    place = documentfixture::MakePlace(folder, lines);
    std::vector<documentfixture::Party> suppliers;
    for (int i = 1; i < kManyRecords; ++i) suppliers.push_back({"P" + std::to_string(i), "", "1"});
    suppliers.push_back({"G01", "", "1000"});
    documentfixture::WriteParties(folder / "gyk/gysz.edb", suppliers);
    std::string error;
    EXPECT_TRUE(documents::EnsureTravelClaimTable(place.books, &error)) << error;
    const core::ScopedTable claims = place.books.Open(documents::TravelClaimTable(place.books));
    for (int i = 1; i <= kManyRecords; ++i) {
      const documents::TravelClaim claim = travelfixture::MarchClaim(i);
      EXPECT_TRUE(platform::TableAppendRecord(
          *claims, {platform::Value(std::int64_t{i}), platform::Value(platform::MakeDateTime(2024, 3, 9)),
                    platform::Value(documents::TravelHeaderText(claim.header)),
                    platform::Value(documents::ClaimContentText(claim.legs))}));
    }
  }

  testsupport::ScopedProgramFolder folder;
  documents::DocumentPlace place;
};

using testsupport::CommandOutcome;
using Command = std::function<CommandOutcome(const documents::DocumentPlace&)>;

// A save's outcome: its figure when done, else its messages.
CommandOutcome SaveOutcome(const documents::DocumentSaveResult& r, const std::function<std::string()>& figure) {
  CommandOutcome a{r.done, {}};
  if (r.done)
    a.shown = figure();
  else
    for (const std::string& m : r.messages) a.shown += m + "\n";
  return a;
}

// 付货款 of 300 to G01, with its voucher (制作凭证) and the supplier's balance.
CommandOutcome PayGoods(const documents::DocumentPlace& place) {
  documents::DocumentEntry e = documentfixture::Entry("付货款", "乙公司", "300");
  e.partyCode = "G01";
  e.balanceIndex = -1;
  e.lastAmountText = "100";
  const documents::DocumentSaveResult r =
      documents::SaveDocument(place, e, kOperator, documents::VoucherMakingMode::WithCounterparty);
  return SaveOutcome(r, [&] {
    return "凭证" + std::to_string(r.voucherNumber) + " 挂账" +
           documentfixture::ReadParties(place.SupplierFolder() + "/gysz.edb").back().balance;
  });
}

// 制作凭证 of an income: the voucher alone.
CommandOutcome MakeVoucher(const documents::DocumentPlace& place) {
  const documents::DocumentSaveResult r = documents::SaveDocument(
      place, documentfixture::Entry("其他收入", "王五", "10"), kOperator, documents::VoucherMakingMode::Plain);
  return SaveOutcome(r, [&] { return "凭证" + std::to_string(r.voucherNumber); });
}

CommandOutcome SaveClaim(const documents::DocumentPlace& place) {
  const documents::ClaimSaveResult r =
      documents::SaveTravelClaim(place.books, travelfixture::MarchClaim(kManyRecords + 1), [] { return true; });
  return {r.outcome == documents::ClaimSaveOutcome::Saved, r.error};
}

CommandOutcome FindClaims(const documents::DocumentPlace& place) {
  std::vector<std::int32_t> numbers;
  std::string error;
  const bool found =
      documents::FindTravelClaimNumbers(place.books, 2024, 3, numbers, &error) == documents::ClaimSearch::Found;
  return {found, found ? std::to_string(numbers.size()) : error};
}

CommandOutcome PartyBalance(const documents::DocumentPlace& place) {
  std::string error;
  const std::optional<documents::PartyInBooks> found =
      documents::PartyBalanceInBooks(place, "应付账款", ledgers::kCreditSide, "乙公司", 2010, error);
  return {found.has_value(), found ? documentfixture::PartyBalanceText(found) : error};
}

TEST(DocumentsOverDamagedTables, RefusedNamingTheTableWithEveryByteKept) {
  const struct {
    const char* what;
    Command command;
    const char* damaged;  // within the program folder
    const char* whole;    // the figure over the tables whole
  } cases[] = {
      {"制作凭证's voucher number", MakeVoucher, "hsk/1001/pz.edb", "凭证301"},
      {"付货款's voucher number", PayGoods, "hsk/1001/pz.edb", "凭证301 挂账700"},
      {"付货款's supplier", PayGoods, "gyk/gysz.edb", "凭证301 挂账700"},
      {"a travel claim saved", SaveClaim, "hsk/1001/clbx.edb", ""},
      {"the month's travel claims", FindClaims, "hsk/1001/clbx.edb", "300"},
      {"a party's balance in the books", PartyBalance, "hsk/1001/pz.edb", "held -300"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    {
      BooksOfManyRecords whole;
      const CommandOutcome a = c.command(whole.place);
      EXPECT_TRUE(a.done) << a.shown;
      EXPECT_EQ(a.shown, c.whole);
    }
    BooksOfManyRecords books;
    testsupport::ExpectRefusedKeepingEveryByte(books.folder.path(), books.folder / c.damaged,
                                               [&] { return c.command(books.place); });
  }
}

}  // namespace
