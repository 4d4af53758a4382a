// Amounts typed into a document are posted exactly or refused, naming their
// box, with nothing written; a voucher or document table that cannot be read
// is said, never taken for an empty one.
#include <gtest/gtest.h>

#include "document_fixture.h"
#include "documents/document_draw_up.h"
#include "documents/document_print.h"
#include "documents/document_save.h"
#include "platform/fs/file_io.h"
#include "platform/fs/program_folder.h"
#include "platform/table/table.h"
#include "support/table_damage.h"

namespace {

using documentfixture::Entry;
using documentfixture::kOperator;

// The whole file is compared rather than its records, so any write to the table shows, even one
// that would leave the rows reading the same.
std::string Bytes(const std::string& path) {
  std::string bytes;
  platform::ReadFileBytes(path, bytes);
  return bytes;
}

class DocumentAmountEntry : public ::testing::Test {
 protected:
  documents::DocumentSaveResult Save(const documents::DocumentEntry& e) {
    return documents::SaveDocument(place_, e, kOperator, documents::VoucherMakingMode::Plain);
  }

  // Declared before place_, because members are initialised in this order and MakePlace needs the
  // folder to exist.
  testsupport::ScopedProgramFolder folder_;
  documents::DocumentPlace place_ = documentfixture::MakePlace(folder_);
};

TEST_F(DocumentAmountEntry, PostedExactlyOrRefusedNamingTheBox) {
  struct Case {
    const char* box;  // 金额 or 票据总额
    const char* text;
    const char* posted;  // the debit posted; empty: refused
  };
  // The two spellings that change on the way in are 1,234.50, whose grouping comma goes, and
  // 12.340, whose last zero goes. A row with an empty third text must be refused, and 12.345 is
  // one of them: it is not rounded to 12.35 or cut to 12.34.
  const std::vector<Case> cases{
      {"金额", "1680.32", "1680.32"},
      {"金额", "1,234.50", "1234.5"},
      {"金额", "12.340", "12.34"},
      {"金额", "999999999999.99", "999999999999.99"},  // 15 digits, a cent exact through the double
      {"金额", "1000000000000000", ""},                // 16 digits: beyond money
      {"金额", "99999999999999999999", ""},
      {"金额", ".", ""},
      {"金额", "", ""},  // nothing to post
      {"金额", "1e15", ""},
      {"金额", "1e39", ""},
      {"金额", "0.00001", ""},  // below a fen: never a silent 0
      {"金额", "12.345", ""},
      {"金额", "12.5元", ""},
      {"金额", "abc", ""},
      {"票据总额", "1e15", ""},
      {"票据总额", "80.001", ""},
  };
  int sequence = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.box) + " “" + c.text + "”");
    documents::DocumentEntry e = Entry("其他收入", "王五", c.text);
    // The settlement's own amount is a valid 0 and its cash direction is chosen, which leaves the
    // expense text as the only thing to refuse.
    if (std::string(c.box) == "票据总额") {
      e = Entry("借款报销", "王五", "0");
      e.balanceIndex = documents::kCashPaidOut;
      e.expenseText = c.text;
      e.expenseAccount = "差旅费";
    }
    // Every case shares one set of books, so each takes its own number (ST100305t1, ST100305t2 and
    // so on). With a repeated number, a refusal could come from the number and not from the
    // amount.
    e.number = "ST100305t" + std::to_string(++sequence);
    // Tables are closed before both snapshots, so that the bytes compared are those of a file no
    // handle is still working on.
    platform::TableCloseAll();
    const std::string before = Bytes(place_.books.VoucherLines());
    const documents::DocumentSaveResult r = Save(e);
    if (*c.posted) {
      ASSERT_TRUE(r.done) << (r.messages.empty() ? "" : r.messages.back());
      const vouchers::VoucherLines lines = documentfixture::StoredLines(place_);
      ASSERT_FALSE(lines.empty());
      // The newest line is the last in table order, and the amount is read from its credit side.
      // ToText writes no trailing zeros, hence 1234.5 for 1,234.50.
      EXPECT_EQ(lines.back().credit.ToText(), c.posted);
      continue;
    }
    EXPECT_FALSE(r.done);
    ASSERT_FALSE(r.messages.empty());
    // A blank box has no text to quote, so that case only has to be refused with some message.
    if (*c.text) {
      EXPECT_NE(r.messages.back().find(std::string(c.box) + "“" + c.text + "”"), std::string::npos)
          << r.messages.back();
    }
    platform::TableCloseAll();
    EXPECT_EQ(Bytes(place_.books.VoucherLines()), before) << "pz.edb unchanged";
  }
}

// The check, the print fields and the report must agree: where CheckDrawUp gives a reason, the
// fields are empty, the report is null and its error is that same reason word for word.
TEST(DocumentAmountDrawUp, AnAmountBeyondMoneyIsNeverDrawnUpOrPrinted) {
  for (const char* text : {"1000000000000000", ".", "0.00001"}) {
    SCOPED_TRACE(text);
    const documents::DocumentEntry e = Entry("其他收入", "王五", text);
    const std::optional<std::string> why = documents::CheckDrawUp(e);
    ASSERT_TRUE(why);
    EXPECT_NE(why->find(std::string("金额“") + text + "”"), std::string::npos) << *why;
    EXPECT_TRUE(documents::DocumentPrintFields(e, "演示单位").empty());
    std::string error;
    EXPECT_EQ(documents::MakeDocumentReport(e, "演示单位", &error), nullptr);
    EXPECT_EQ(error, *why);
  }
  // The loan settlement names its cash box by the direction chosen.
  documents::DocumentEntry s = Entry("借款报销", "王五", "1e15");
  s.balanceIndex = documents::kCashReturned;
  // Searching backwards from position 0 can match only at the start, so the message has to open
  // with the box name.
  EXPECT_EQ(documents::CheckDrawUp(s)->rfind("收回现金数“1e15”", 0), 0u);
  // An amount the books hold is drawn up in words.
  const documents::DrawnUpText t = documents::ComposeReconciliation(Entry("其他收入", "王五", "999999999999.99"));
  ASSERT_TRUE(t.reconciliation);
  // The figure 999999999999.99 begins with 9999 hundred-millions, which is the group looked for
  // here; the rest of the wording is left unchecked.
  EXPECT_NE(t.reconciliation->find("玖仟玖佰玖拾玖亿"), std::string::npos);
}

TEST(DocumentDamagedTables, ADamagedTableIsSaidAndNothingWritten) {
  for (const bool voucherTable : {true, false}) {
    SCOPED_TRACE(voucherTable ? "pz.edb" : "the document table");
    testsupport::ScopedProgramFolder folder;
    const documents::DocumentPlace place = documentfixture::MakePlace(folder);
    // This first save must succeed, so that the damage falls on books already in use and the
    // second save is the one refused.
    ASSERT_TRUE(
        documents::SaveDocument(place, Entry("其他收入", "王五", "10"), kOperator, documents::VoucherMakingMode::Plain)
            .done);
    platform::TableCloseAll();
    const std::string path = voucherTable ? place.books.VoucherLines() : *documents::DocumentTablePath(place, "2010");
    testsupport::DamageRecordBlocks(path);
    const std::string before = Bytes(path);
    documents::DocumentEntry next = Entry("其他收入", "王五", "20");
    // Entry numbers its documents t1, which the first save has used; a new number keeps a
    // duplicate from being the reason for the refusal.
    next.number = "ST100305t2";
    const documents::DocumentSaveResult r =
        documents::SaveDocument(place, next, kOperator, documents::VoucherMakingMode::Plain);
    EXPECT_FALSE(r.done);
    ASSERT_FALSE(r.messages.empty());
    // Named within the data folder, never where it lies.
    const std::string shown = platform::PathWithinProgramFolder(path);
    EXPECT_NE(r.messages.front().find(shown), std::string::npos) << r.messages.front();
    EXPECT_EQ(r.messages.front().find(folder.path()), std::string::npos) << r.messages.front();
    platform::TableCloseAll();
    EXPECT_EQ(Bytes(path), before);
    std::string why;
    if (voucherTable) {
      // With no answer the caller cannot number a voucher. A 1 here would mean the unreadable
      // table had been taken for an empty one.
      EXPECT_EQ(documents::NextDocumentVoucherNumber(place.books, 3, &why), std::nullopt) << "never 1";
    } else {
      // The same holds for the document table: neither a count of zero nor "not taken" may be
      // given when the records could not be read.
      EXPECT_EQ(documents::CountDocumentsOn(place, path, platform::MakeDateTime(2010, 3, 5), &why), std::nullopt);
      EXPECT_EQ(documents::DocumentNumberTaken(place, path, "ST100305t9", &why), std::nullopt);
    }
    EXPECT_NE(why.find(shown), std::string::npos) << why;
    EXPECT_EQ(why.find(folder.path()), std::string::npos) << why;
    platform::TableCloseAll();
  }
}

}  // namespace
