// A document posts only lines the voucher window would accept: each kind, by
// cash and by bank, with and without its bank account and expense column, in a
// unit whose 银行存款 has a detail account and whose 管理费用 is multi-column.
// The voucher window's own save judges the same lines entered by hand. An
// expense column posted reaches the multi-column ledger as the summary takes it.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "accounts/detail_accounts.h"
#include "accounts/multi_column_accounts.h"
#include "core/unit_tables.h"
#include "document_fixture.h"
#include "documents/document_postings.h"
#include "documents/document_save.h"
#include "documents/document_types.h"
#include "ledgers/multi_column_ledger.h"
#include "platform/fs/folders.h"
#include "platform/table/table.h"
#include "support/voucher_window_save.h"
#include "vouchers/summary_tables.h"
#include "vouchers/voucher_commands.h"
#include "vouchers/voucher_summary.h"

namespace {

using documentfixture::kOperator;
using documentfixture::Rows;

constexpr const char* kBankAccount = "工行001";
constexpr const char* kColumn = "办公费";

// A unit as the chart window leaves it: 银行存款 with one detail account,
// 管理费用 with the columns 办公费 and 差旅费; the other accounts plain.
documents::DocumentPlace UnitWithDetails(const testsupport::ScopedProgramFolder& folder) {
  documents::DocumentPlace place = documentfixture::MakePlace(folder);
  EXPECT_TRUE(place.books.CreateIfMissing(place.books.MultiColumnAccounts(), core::MultiColumnAccountTableDef()));
  int kind = 0;
  EXPECT_TRUE(accounts::AddDetailAccount(place.books, "银行存款", kBankAccount, "真", &kind).ok);
  std::string why;
  EXPECT_TRUE(accounts::SaveMultiColumnStructure(place.books, "管理费用", {kColumn, "差旅费"}, "真", &why).ok) << why;
  EXPECT_TRUE(platform::CreateFolder(place.books.AllocationWorkFolder()));
  return place;
}

// The voucher window's verdict on the same lines.
bool VoucherWindowSaves(const core::UnitBooks& books, const vouchers::VoucherLines& posted, int number) {
  const vouchers::VoucherHeaderBoxes header{"2010", "3", "5", std::to_string(number), "0", "", "", "", kOperator};
  return testsupport::VoucherWindowSave(books, posted, header, kOperator).done;
}

struct Case {
  std::string name;
  documents::DocumentEntry entry;
  std::string refusal;  // empty: saved
};

// Every kind × cash or bank × bank account or none × expense column or none.
// A bank line needs the bank account, an expense line its column; nothing
// else in this unit has detail accounts.
std::vector<Case> Matrix() {
  std::vector<Case> cases;
  const std::string wantBank = "“银行存款”有明细科目，请选择银行账号";
  const std::string wantColumn = "“管理费用”是多栏科目，请选择费用科目";
  for (const std::string& type : documents::DocumentTypeItems()) {
    const documents::DocumentType* t = documents::DocumentTypeNamed(type);
    if (!t) continue;
    const documents::DocumentKind kind = t->kind;
    const bool transfer = kind == documents::DocumentKind::BankToCash || kind == documents::DocumentKind::CashToBank;
    const bool byFund = kind == documents::DocumentKind::GoodsReceipt || kind == documents::DocumentKind::GoodsPayment;
    for (const bool byBank : {false, true})
      for (const bool withBank : {false, true})
        for (const bool withColumn : {false, true}) {
          documents::DocumentEntry e = documentfixture::Entry(type, "甲公司", "100");
          e.fundIndex = byBank ? 1 : 0;
          e.bankAccount = withBank ? kBankAccount : "";
          e.expenseAccount = withColumn ? kColumn : "";
          if (transfer) e.party = e.bankAccount;  // chosen in the party box, labelled 银行账号
          if (kind == documents::DocumentKind::Expense) e.party = e.expenseAccount;  // labelled 费用科目
          if (kind == documents::DocumentKind::LoanSettlement) {
            e.balanceIndex = documents::kCashReturned;
            e.lastAmountText = "100";
            e.expenseText = "80";
            e.amountText = "20";
          }
          const bool needsBank = transfer || (byFund && byBank);
          const bool needsColumn =
              kind == documents::DocumentKind::Expense || kind == documents::DocumentKind::LoanSettlement;
          std::string refusal;
          if (needsBank && !withBank)
            refusal = wantBank;
          else if (needsColumn && !withColumn)
            refusal = wantColumn;
          cases.push_back({type + (byBank ? " by bank" : " in cash") + (withBank ? ", bank account" : "") +
                               (withColumn ? ", expense column" : ""),
                           e, refusal});
        }
  }
  // A text that is none of the account's details or columns.
  documents::DocumentEntry otherBank = documentfixture::Entry("付货款", "乙公司", "5");
  otherBank.fundIndex = 2;  // 支票
  otherBank.bankAccount = "农行";
  cases.push_back({"a bank account the chart lacks", otherBank, "“农行”不是“银行存款”的明细科目，请重新选择银行账号"});
  documents::DocumentEntry otherColumn = documentfixture::Entry("日常报销", "房租", "5");
  cases.push_back({"an expense column the chart lacks", otherColumn, "“房租”不是“管理费用”的栏目，请重新选择费用科目"});
  return cases;
}

TEST(DocumentVoucherRule, ADocumentSavesExactlyWhenTheVoucherWindowAcceptsItsLines) {
  testsupport::ScopedProgramFolder folder, voucherFolder;
  const documents::DocumentPlace place = UnitWithDetails(folder);
  const documents::DocumentPlace voucherUnit = UnitWithDetails(voucherFolder);
  accounts::PostingChart chart;
  ASSERT_TRUE(accounts::ReadPostingChart(place.books, chart));
  int sequence = 0;
  for (Case& c : Matrix()) {
    SCOPED_TRACE(c.name);
    c.entry.number += "-" + std::to_string(++sequence);
    const std::vector<std::string> linesBefore = Rows(place.books.VoucherLines());
    const std::vector<std::string> documentsBefore = Rows(*documents::DocumentTablePath(place, "2010"));

    const documents::DocumentSaveResult r =
        documents::SaveDocument(place, c.entry, kOperator, documents::VoucherMakingMode::Plain);
    const documents::DocumentPostings lines = documents::PostDocument(c.entry, "库存现金", kOperator, sequence);
    ASSERT_EQ(lines.refusal, "");
    EXPECT_EQ(VoucherWindowSaves(voucherUnit.books, lines.lines, sequence), c.refusal.empty());
    if (c.refusal.empty()) {
      EXPECT_TRUE(r.done) << (r.messages.empty() ? "" : r.messages[0]);
      continue;
    }
    EXPECT_FALSE(r.done);
    EXPECT_EQ(r.messages, std::vector<std::string>{c.refusal});
    EXPECT_EQ(Rows(place.books.VoucherLines()), linesBefore);
    EXPECT_EQ(Rows(*documents::DocumentTablePath(place, "2010")), documentsBefore);
  }
}

// Cash and 营业外收入 are lines no box of the form gives a detail: a chart that
// gives them detail accounts or columns leaves documents to the voucher
// window, saying which of the two the account wants.
TEST(DocumentVoucherRule, ALineNoBoxGivesADetailIsLeftToTheVoucherWindow) {
  struct Case {
    const char* name;
    std::function<void(const core::UnitBooks&)> chart;
    const char* refusal;
  };
  const Case cases[] = {
      {"cash with detail accounts",
       [](const core::UnitBooks& books) {
         int kind = 0;
         EXPECT_TRUE(accounts::AddDetailAccount(books, "库存现金", "备用金", "真", &kind).ok);
       },
       "“库存现金”有明细科目，财务单据没有选择其明细科目的框，请在会计凭证中录入"},
      {"a multi-column income account",
       [](const core::UnitBooks& books) {
         std::string why;
         EXPECT_TRUE(accounts::SaveMultiColumnStructure(books, "营业外收入", {"罚款", "捐赠"}, "假", &why).ok) << why;
       },
       "“营业外收入”是多栏科目，财务单据没有选择其栏目的框，请在会计凭证中录入"},
  };
  for (const Case& c : cases) {
    testsupport::ScopedProgramFolder folder;
    const documents::DocumentPlace place = UnitWithDetails(folder);
    c.chart(place.books);
    const documents::DocumentSaveResult r = documents::SaveDocument(
        place, documentfixture::Entry("其他收入", "王五", "10"), kOperator, documents::VoucherMakingMode::Plain);
    EXPECT_EQ(r.messages, std::vector<std::string>{c.refusal}) << c.name;
    EXPECT_TRUE(documentfixture::StoredLines(place).empty()) << c.name;
  }
}

// Every 管理费用 line a document posts names its column: the multi-column
// ledger takes in the whole of what the summary posts to the account.
TEST(DocumentVoucherRule, TheMultiColumnLedgerAndTheSummaryAgreeAfterExpenseDocuments) {
  testsupport::ScopedProgramFolder folder;
  const documents::DocumentPlace place = UnitWithDetails(folder);
  documents::DocumentEntry settlement = documentfixture::Entry("借款报销", "赵六", "0");
  settlement.balanceIndex = documents::kCashPaidOut;
  settlement.lastAmountText = "1950";
  settlement.expenseText = "1950";
  settlement.expenseAccount = kColumn;
  ASSERT_TRUE(documents::SaveDocument(place, settlement, kOperator, documents::VoucherMakingMode::Plain).done);
  documents::DocumentEntry expense = documentfixture::Entry("日常报销", "差旅费", "45.50");
  ASSERT_TRUE(documents::SaveDocument(place, expense, kOperator, documents::VoucherMakingMode::Plain).done);
  documents::DocumentEntry noColumn = documentfixture::Entry("日常报销", "", "7");
  noColumn.number = "TX100305t2";
  ASSERT_FALSE(documents::SaveDocument(place, noColumn, kOperator, documents::VoucherMakingMode::Plain).done);

  const core::Reading<vouchers::SummaryLines> march = vouchers::ReadMonthLines(place.books, 2010, 3);
  ASSERT_TRUE(march);
  const vouchers::SummaryResult summary = vouchers::SummariseVouchers({"2010", "3", "1", "2", "1", {}}, *march, 31);
  ASSERT_EQ(summary.message, "");
  core::Money summarised;
  for (const vouchers::SummaryPosting& p : summary.postings)
    if (p.account == "管理费用") summarised += p.debit - p.credit;
  EXPECT_EQ(summarised, core::Money::Cents(199550));

  const ledgers::MultiColumnLedger ledger =
      ledgers::LoadMultiColumnLedger({*ledgers::LedgerPeriod::Of(2010, 3, 3), "管理费用", "", "真"}, place.books);
  ASSERT_EQ(ledger.message, "");
  EXPECT_EQ(ledger.columnNames, (std::vector<std::string>{kColumn, "差旅费"}));
  core::Money inLedger;
  std::vector<core::Money> columns(2);
  for (const ledgers::MultiColumnRow& row : ledger.rows) {
    inLedger += row.debit - row.credit;
    for (std::size_t i = 0; i < columns.size() && i < row.columns.size(); ++i) columns[i] += row.columns[i];
  }
  EXPECT_EQ(inLedger, summarised);
  EXPECT_EQ(columns, (std::vector<core::Money>{core::Money::Cents(195000), core::Money::Cents(4550)}));
}

}  // namespace
