/*
 * Drives the document entry session the way its form does, against real tables in a program folder
 * belonging to the fixture. The path is ChooseType, which sets the layout and empties the entry,
 * then boxes filled through Entry, then DrawUp for the number and balances, then Save for the
 * voucher. Tests hold the entry by reference and so read back what those calls write into it. The
 * fixture supplies the party, staff and chart tables; the later tests add voucher lines or
 * balances, or damage them between calls, to show which table a figure comes from.
 */
#include "documents/document_session.h"

#include <gtest/gtest.h>

#include <functional>

#include "core/scoped_table.h"
#include "core/unit_tables.h"
#include "core/voucher_lines_write.h"
#include "document_fixture.h"
#include "documents/document_print.h"
#include "documents/document_types.h"
#include "ledgers/balance_tables.h"
#include "platform/fs/file_io.h"
#include "platform/fs/folders.h"
#include "platform/table/table.h"
#include "support/table_damage.h"

namespace {

using platform::Value;

// Creates a table of text fields and fills it, each row giving its values in the order of the
// names. An ASSERT that fails here returns from this helper alone, so the rest of SetUp still
// runs; the fatal failure then keeps googletest from running the test body.
void WriteNamedTable(const std::string& path, std::initializer_list<const char*> names,
                     const std::vector<std::vector<std::string>>& rows) {
  std::vector<platform::FieldDef> fields;
  for (const char* n : names) fields.push_back({n, platform::FieldType::Text, 40});
  ASSERT_TRUE(platform::CreateFolder(platform::FolderOfPath(path)));
  ASSERT_TRUE(platform::TableCreate(path, fields, documentfixture::kTablePassword));
  platform::TableHandle h = platform::TableOpen(path, documentfixture::kTablePassword);
  for (const auto& row : rows) {
    std::vector<platform::FieldValue> values;
    for (const auto& v : row) values.push_back(Value(v));
    ASSERT_TRUE(platform::TableAppendRecord(h, values));
  }
  platform::TableClose(h);
}

class DocumentSessionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // G02 has no last document number and its shortcut BF is the one a search for "B" must find,
    // while AD must not match.
    WriteNamedTable(folder_ / "gyk/gysz.edb", {"单位编号", "单位名称", "快捷方式", "上次单据号", "挂账金额"},
                    {{"G01", "安达公司", "AD", "FH100301t1", "1000"}, {"G02", "北方公司", "BF", "", "5"}});
    // 王五 stands here as borrower Y01 and in the staff table below as file number 3, so the code a
    // lookup returns tells which table it read.
    WriteNamedTable(folder_ / "gyk/yssz.edb", {"单位编号", "单位名称", "快捷方式", "上次单据号", "挂账金额"},
                    {{"Y01", "王五", "WW", "FJ1", "300"}});
    // Stored as 王五 then 李四, but the layout test expects 李四 first: the staff list is not offered in
    // record order.
    WriteNamedTable(folder_ / "rs/hmc.edb", {"姓名", "档案编号"}, {{"王五", "3"}, {"李四", "2"}});
    WriteNamedTable(place_.books.DetailAccounts(), {"代码", "级次", "总账科目", "明细科目"},
                    {{"", "", "银行存款", "工行001"}, {"", "", "银行存款", "建行002"}});
    WriteNamedTable(place_.books.MultiColumnAccounts(), {"代码", "级次", "总账科目", "明细科目"},
                    {{"", "", "管理费用", "差旅费"}, {"", "", "管理费用", "办公费"}});
  }

  // Builds a new session over the shared place with a fixed clock. The date 2010-03-05 is what
  // yields "100305" in the document numbers and 2010-3-5 in the date boxes, so changing it breaks
  // those expectations.
  documents::DocumentSession Session(documents::VoucherMakingMode mode) {
    return documents::DocumentSession(place_, {documentfixture::kOperator, "演示单位", folder_ / "rs", mode},
                                      platform::MakeDateTime(2010, 3, 5, 14, 20));
  }

  // Must stay declared before place_: members are initialised in declaration order, and place_ is
  // made from this folder.
  testsupport::ScopedProgramFolder folder_;
  documents::DocumentPlace place_ = documentfixture::MakePlace(folder_);
};

// Runs all the types through one session, so a label, group or name left over from the previous
// type would show up as a mismatch in the next case.
TEST_F(DocumentSessionTest, EachTypeLaysOutItsForm) {
  struct Case {
    int index;
    const char* title;
    const char* party;
    const char* amount;
    unsigned groups;
    std::vector<std::string> names;
  };
  using namespace documents;
  // The tables decide the name lists: staff for 1, detail accounts of 银行存款 for 2 and 7, suppliers
  // for 4, borrowers for 5 and 9, columns of 管理费用 for 6. Index 3 is absent because choosing it is
  // refused, as the next test shows.
  const std::vector<Case> cases{
      {0, "收款收据", "付款单位", "金额", kAmountAndParty | kFundType, {}},  // no customers in this folder
      {1, "其他收款收据", "付款人", "金额", kAmountAndParty, {"李四", "王五"}},
      {2, "银行提款单", "银行账号", "金额", kAmountAndParty, {"工行001", "建行002"}},
      {4, "付款单据", "收款单位", "金额", kAmountAndParty | kFundType, {"安达公司", "北方公司"}},
      {5, "借款凭据", "借款人", "金额", kAmountAndParty, {"王五"}},
      {6, "付款凭据", "费用科目", "金额", kAmountAndParty, {"差旅费", "办公费"}},
      {7, "存款凭据", "银行账号", "金额", kAmountAndParty, {"工行001", "建行002"}},
      {9, "借款报销单", "付款人", "退回现金数", kAmountAndParty | kExpense | kFundBalance, {"王五"}},
  };
  DocumentSession session = Session(VoucherMakingMode::WithCounterparty);
  for (const Case& c : cases) {
    EXPECT_EQ(session.ChooseType(c.index), std::nullopt) << c.index;
    const DocumentLayout& l = session.Layout();
    EXPECT_EQ(l.title + "/" + l.partyLabel + "/" + l.amountLabel,
              std::string(c.title) + "/" + c.party + "/" + c.amount);
    EXPECT_EQ(l.groups, c.groups) << c.index;
    EXPECT_EQ(l.partyNames, c.names) << c.index;
  }
  // Twice in a row: every expense account once.
  session.ChooseType(9);
  // The loop ended on type 9, so this is its second choice; a list appended to instead of rebuilt
  // would hold four names.
  EXPECT_EQ(session.Layout().expenseAccounts, (std::vector<std::string>{"差旅费", "办公费"}));
  EXPECT_EQ(session.Layout().expenseAccountLabel, "费用科目");
  // With vouchers only, counterparties offer no names; staff still do.
  DocumentSession plain = Session(VoucherMakingMode::Plain);
  plain.ChooseType(4);
  EXPECT_TRUE(plain.Layout().partyNames.empty());
  plain.ChooseType(1);
  EXPECT_EQ(plain.Layout().partyNames.size(), 2u);
}

TEST_F(DocumentSessionTest, ChoosingATypeEmptiesTheEntryAndRefusesSeparators) {
  documents::DocumentSession session = Session(documents::VoucherMakingMode::Plain);
  session.ChooseType(4);
  // This reference is kept across the later ChooseType calls, so the session has to empty the
  // entry in place for the checks below to see it.
  documents::DocumentEntry& e = session.Entry();
  e.amountText = "300";
  e.party = "安达公司";
  e.purpose = "货款";
  e.accountant = "李";
  e.remark = "备注";
  session.ChooseFundType(2, "支票");
  EXPECT_TRUE(session.Layout().bankGroup);
  // A refused index still empties the entry and resets the layout; the message does not mean that
  // nothing changed.
  const auto refused = session.ChooseType(3);
  ASSERT_TRUE(refused);
  EXPECT_EQ(refused->text, "请选择类型名称");
  // The joined text is empty only if all five boxes are, so one comparison covers them.
  EXPECT_EQ(e.amountText + e.party + e.purpose + e.fundText + e.typeText, "");
  // Accountant and remark outlive a change of type, unlike the boxes above. The maker was never
  // set by this test: the session fills it.
  EXPECT_EQ(e.accountant + e.remark + e.maker, "李备注张会计");
  EXPECT_EQ(e.yearText + "-" + e.monthText + "-" + e.dayText, "2010-3-5");
  EXPECT_FALSE(session.Layout().bankGroup);
  session.ChooseFundType(0, "现金");
  EXPECT_FALSE(session.Layout().bankGroup);
}

TEST_F(DocumentSessionTest, SettlementDirectionRelabelsTheForm) {
  documents::DocumentSession session = Session(documents::VoucherMakingMode::Plain);
  session.ChooseType(9);
  // With no direction selected (-1) the session answers with a message; a valid index gives
  // nullopt, as the next line expects.
  EXPECT_EQ(session.ChooseFundBalance(-1)->text, "请选择类型");
  EXPECT_EQ(session.ChooseFundBalance(0), std::nullopt);
  // The three labels joined are 收回现金数, 原借款人 and 票据总额. Before a direction is chosen, type 9 labels
  // its amount 退回现金数 (see the layout test), so the choice itself relabels it.
  EXPECT_EQ(session.Layout().amountLabel + session.Layout().partyLabel + session.Layout().expenseLabel,
            "收回现金数原借款人票据总额");
  session.ChooseFundBalance(1);
  EXPECT_EQ(session.Layout().amountLabel, "退给现金数");
}

TEST_F(DocumentSessionTest, PartyLookupAndShortcutSearch) {
  documents::DocumentSession session = Session(documents::VoucherMakingMode::WithCounterparty);
  session.ChooseType(4);
  EXPECT_EQ(session.SearchParties("B"), std::vector<std::string>{"北方公司"});
  session.ChooseParty("安达公司");
  const documents::DocumentEntry& e = session.Entry();
  EXPECT_EQ(e.partyCode + "/" + e.lastNumber + "/" + e.lastAmountText, "G01/FH100301t1/1000");
  // A typed name of no record leaves no earlier party behind.
  session.ChooseParty("新公司");
  // The reference still shows the same entry: code, last number and last amount of 安达公司 must all
  // be gone, or the new name would be saved with another party's data.
  EXPECT_EQ(e.partyCode + e.lastNumber + e.lastAmountText, "");
  session.ChooseType(5);
  session.ChooseParty("王五");
  // For type 5 the name is looked up among the borrowers, hence Y01 and 300 and not the staff
  // number 3.
  EXPECT_EQ(e.partyCode + "/" + e.lastAmountText, "Y01/300");
  session.ChooseType(1);
  session.ChooseParty("李四");
  EXPECT_EQ(e.partyCode, "2");
  // 王五 has the shortcut WW in the borrower table, but type 1 offers staff, whose table has no
  // shortcut field, so nothing matches.
  EXPECT_TRUE(session.SearchParties("W").empty());
}

TEST_F(DocumentSessionTest, DrawingUpNumbersByTheStoredDocumentsOfTheDay) {
  documents::DocumentSession session = Session(documents::VoucherMakingMode::Plain);
  // Two documents of different types are saved on the same day, leaving two stored ones for the
  // later counts.
  for (auto [index, amount] : {std::pair{1, "10"}, std::pair{6, "20"}}) {
    session.ChooseType(index);
    session.Entry().amountText = amount;
    session.Entry().party = index == 6 ? "办公费" : "李四";  // an expense names its column
    const documents::DrawUpOutcome drawn = session.DrawUp();
    EXPECT_TRUE(drawn.messages.empty());
    // Saving is what advances the count: the next DrawUp numbers from the stored documents, so
    // without this both would be t1.
    ASSERT_TRUE(session.Save().done);
  }
  EXPECT_EQ(session.Entry().number, "TX100305t2");

  // A receipt without fund type: the notice, yet numbered and previewed.
  session.ChooseType(0);
  session.Entry().amountText = "5";
  session.Entry().party = "甲";
  documents::DrawUpOutcome drawn = session.DrawUp();
  // Fatal on a wrong count, because the next line indexes the first message.
  ASSERT_EQ(drawn.messages.size(), 1u);
  EXPECT_EQ(drawn.messages[0].text, "项目填列不完整");
  EXPECT_TRUE(drawn.preview);
  // The third document of the day gets t3 though it is the first of its type: the count runs
  // across types, while the prefix (TX, SH) follows the type.
  EXPECT_EQ(session.Entry().number, "SH100305t3");
  EXPECT_EQ(session.Entry().reconciliation, "");
  // Drawing up again before saving gives the same number.
  EXPECT_EQ((session.DrawUp(), session.Entry().number), "SH100305t3");

  // By hand: the number stays as typed.
  session.numberingByHand = true;
  session.Entry().number = "手工1";
  session.DrawUp();
  EXPECT_EQ(session.Entry().number, "手工1");

  // Another day counts its own documents.
  session.numberingByHand = false;
  // No document is stored for 2009-12-31, so the sequence starts again at t1 and the date part
  // becomes 091231.
  session.ChangeDate(platform::MakeDateTime(2009, 12, 31));
  session.DrawUp();
  EXPECT_EQ(session.Entry().number, "SH091231t1");

  // A missing date differs from the incomplete entry above: that one gave a notice and still
  // previewed, this one stops the preview.
  session.Entry().dayText.clear();
  drawn = session.DrawUp();
  EXPECT_EQ(drawn.messages[0].text, "请填写时间");
  EXPECT_FALSE(drawn.preview);
}

// With vouchers only no borrower table is kept: a loan settlement takes the
// borrower's balance from the books, where the staff loan was posted.
TEST_F(DocumentSessionTest, PlainLoanSettlementTakesTheLoanFromTheBooks) {
  documents::DocumentSession session = Session(documents::VoucherMakingMode::Plain);
  session.ChooseType(5);
  session.Entry().party = "赵六";  // typed: no borrower list in this mode
  session.Entry().amountText = "1000";
  session.DrawUp();
  // The loan has to be stored before the settlement is drawn up, since its voucher is the sole
  // source of the 1000 found below.
  ASSERT_TRUE(session.Save().done);

  session.ChooseType(9);
  session.ChooseFundBalance(documents::kCashReturned);
  documents::DocumentEntry& e = session.Entry();
  e.party = "赵六";
  // Receipts of 800 and returned cash of 200 together use up the loan: 1000 - 800 - 200 leaves the
  // running balance 0.
  e.expenseText = "800";
  e.amountText = "200";
  e.expenseAccount = "差旅费";
  const documents::DrawUpOutcome drawn = session.DrawUp();
  EXPECT_TRUE(drawn.messages.empty());
  EXPECT_NE(e.reconciliation.find("共借款￥：1000元"), std::string::npos) << e.reconciliation;
  EXPECT_EQ(e.runningBalance, "0");
  const documents::DocumentSaveResult saved = session.Save();
  ASSERT_TRUE(saved.done) << saved.messages.front();
  std::vector<std::string> posted;
  // Filtered by voucher number, because the loan's own voucher is stored in the same table.
  for (const vouchers::VoucherLine& l : documentfixture::StoredLines(place_))
    if (l.number == saved.voucherNumber)
      posted.push_back(l.account + l.detailAccount + l.debit.ToText() + "/" + l.credit.ToText());
  // The voucher balances: debits of 800 and 200 against the credit of 1000 that clears 赵六.
  EXPECT_EQ(posted, (std::vector<std::string>{"管理费用差旅费800/0", "库存现金200/0", "其他应收款赵六0/1000"}));

  // The loan is settled: more returned cash is beyond it.
  session.ChooseType(9);
  session.ChooseFundBalance(documents::kCashReturned);
  e.party = "赵六";
  // The books now hold 0 for 赵六, so there is no loan left for even 50 of receipts to be set
  // against.
  e.expenseText = "50";
  e.expenseAccount = "差旅费";
  // Given by hand because this Save follows no DrawUp that would assign a number.
  e.number = "TJ100305t9";
  EXPECT_EQ(session.Save().messages, std::vector<std::string>{"资金平衡选择错误"});

  // Books that cannot be read are said; the balance is never taken for 0.
  platform::TableCloseAll();
  // The entry from the refused save is reused as it stands, so the damaged table is the new factor
  // in the next DrawUp.
  testsupport::DamageRecordBlocks(place_.books.VoucherLines());
  const documents::DrawUpOutcome damaged = session.DrawUp();
  ASSERT_EQ(damaged.messages.size(), 1u);
  EXPECT_NE(damaged.messages[0].text.find("pz.edb"), std::string::npos) << damaged.messages[0].text;
  EXPECT_FALSE(damaged.preview);
  // Checks the last message alone; Save may give the reason in messages before it.
  EXPECT_EQ(session.Save().messages.back(), "保存失败");
}

// With vouchers only, a goods receipt's and a goods payment's balance before
// the document is the party's balance in the books (应收账款, 应付账款 by the
// party as detail account); a party the books hold nothing for shows none, and
// the receipt's 备注 prints nothing then.
TEST_F(DocumentSessionTest, PlainGoodsDocumentsTakeThePartysBalanceFromTheBooks) {
  // The fixture does not create the detail balance table, and the rows below need it to exist.
  ASSERT_TRUE(place_.books.CreateIfMissing(place_.books.DetailBalances(), core::DetailBalanceTableDef()));
  {
    // The inner block destroys this table wrapper before the sessions below read the balances.
    const core::ScopedTable balances = place_.books.Open(place_.books.DetailBalances());
    ASSERT_TRUE(balances);
    // The balances are dated December 2009 while the documents are of March 2010, so the session
    // must carry them over the year's end. 真 goes with the debit balance of 应收账款, 假 with the
    // credit balance of 应付账款.
    ASSERT_TRUE(ledgers::AppendBalanceRows(
        *balances, {{2009, 12, "应收账款", "甲公司", core::Money::Yuan(30000), {}, core::Money::Yuan(30000), "真"},
                    {2009, 12, "应付账款", "安达公司", {}, core::Money::Yuan(500), core::Money::Yuan(500), "假"}}));
  }
  struct Case {
    int type;
    const char* party;
    const char* last;     // 上次金额框 after 开单
    const char* balance;  // 累计对账框
    const char* remark;   // the receipt's printed 备注 (field 15)
  };
  // Each balance is the last amount less 20000: 30000 gives 10000, 500 gives -19500. 乙公司 has
  // nothing in the books, so its last amount stays blank, not "0", yet it is reckoned from zero to
  // -20000.
  const Case cases[] = {
      {0, "甲公司", "30000", "10000", "上次往来余额：30000元。累计对账余额：10000元。"},
      {0, "乙公司", "", "-20000", ""},
      {4, "安达公司", "500", "-19500", nullptr},
  };
  for (const Case& c : cases) {
    documents::DocumentSession session = Session(documents::VoucherMakingMode::Plain);
    session.ChooseType(c.type);
    // Without a fund type the goods receipt would draw the 项目填列不完整 notice, and the check for no
    // messages would fail.
    session.ChooseFundType(0, "现金");
    documents::DocumentEntry& e = session.Entry();
    e.party = c.party;
    e.amountText = "20000";
    const documents::DrawUpOutcome drawn = session.DrawUp();
    // front() is evaluated only when the expectation fails, that is, when there is a message to
    // show.
    EXPECT_TRUE(drawn.messages.empty()) << c.party << ": " << drawn.messages.front().text;
    EXPECT_EQ(e.lastAmountText, c.last) << c.party;
    EXPECT_EQ(e.runningBalance, c.balance) << c.party;
    // Tells null from empty: nullptr skips the check for the payment, while "" still demands that
    // the receipt's remark print nothing.
    if (c.remark) {
      EXPECT_EQ(documents::DocumentPrintFields(e, "演示单位").at(14), c.remark) << c.party;
    }
  }
}

// 制作凭证 takes the balance 开单 read only while "pz.edb" holds the same
// lines: whatever changed them between the two, through the voucher door or
// past it, the saved figure is the ledger's figure of the lines as they are.
TEST_F(DocumentSessionTest, SavingSeesEveryChangeOfTheLinesSinceDrawingUp) {
  using core::Money;
  using documentfixture::PartyLine;
  // Makes a change inside WriteVoucherLines. The lambda must return void for ASSERT_TRUE to
  // compile, and a failure leaves the lambda alone, not the test.
  const auto throughTheDoor = [&](const std::function<bool(platform::TableHandle)>& change) {
    const core::VoucherLinesWritten done = core::WriteVoucherLines(place_.books, [&](std::string&) {
      const core::ScopedTable pz = place_.books.Open(place_.books.VoucherLines());
      return pz && change(*pz);
    });
    ASSERT_TRUE(done.written) << done.why;
  };
  // The line is captured by value because the returned function runs after this call has ended.
  const auto append = [](vouchers::VoucherLine line) {
    return [line](platform::TableHandle pz) { return platform::TableAppendRecord(pz, vouchers::LineToValues(line)); };
  };
  // Deletes by voucher number alone, whatever the month, so the cases give separate vouchers
  // separate numbers.
  const auto remove = [](int number) {
    return [number](platform::TableHandle pz) {
      return platform::TableDeleteWhere(pz, [&](const platform::Record& r) { return r.Num("号") == number; });
    };
  };
  // The door gives "pz.edb" its note: from here on a read of it can be kept.
  throughTheDoor(append(PartyLine(2010, 1, 1, "应收账款", "甲公司", Money::Yuan(1000))));

  // The cases build on one another and must keep their order: 1000, plus 500 is 1500, back to
  // 1000, voucher 1 replaced gives 1100, another party's 9 leaves 1100, and 1 more gives 1101.
  const struct {
    const char* change;
    std::function<void()> make;
    const char* balance;
  } cases[] = {
      {"nothing", [] {}, "1000"},
      {"a voucher added",
       [&] { throughTheDoor(append(PartyLine(2010, 2, 2, "应收账款", "甲公司", Money::Yuan(500)))); }, "1500"},
      {"that voucher deleted", [&] { throughTheDoor(remove(2)); }, "1000"},
      {"voucher 1 edited, its new line after the old one",
       [&] {
         throughTheDoor([&](platform::TableHandle pz) {
           // Deletion and new line belong to one write; the append is tried only if the deletion
           // succeeded.
           return remove(1)(pz) && append(PartyLine(2010, 1, 1, "应收账款", "甲公司", Money::Yuan(1100)))(pz);
         });
       },
       "1100"},
      {"another party's line",
       [&] { throughTheDoor(append(PartyLine(2010, 3, 3, "应收账款", "乙公司", Money::Yuan(9)))); }, "1100"},
      {"a line added past the door, which drops the note",
       [&] {
         // Opens the table directly, without WriteVoucherLines, so the session has to notice this
         // change by some other means than that write.
         const core::ScopedTable pz = place_.books.Open(place_.books.VoucherLines());
         ASSERT_TRUE(pz);
         ASSERT_TRUE(append(PartyLine(2010, 4, 4, "应收账款", "甲公司", Money::Yuan(1)))(*pz));
       },
       "1101"},
  };
  for (const auto& c : cases) {
    documents::DocumentSession session = Session(documents::VoucherMakingMode::Plain);
    session.ChooseType(0);
    session.ChooseFundType(0, "现金");
    documents::DocumentEntry& e = session.Entry();
    e.party = "甲公司";
    e.amountText = "20000";
    ASSERT_TRUE(session.DrawUp().messages.empty()) << c.change;
    // Falls between DrawUp, which has read the old balance, and Save, which must show the new one.
    c.make();
    e.number.clear();  // refused after the balance is taken: nothing is written
    EXPECT_EQ(session.Save().messages, std::vector<std::string>{"请填写单据编号"}) << c.change;
    // Save refreshes this box even though it then refuses the document for its missing number.
    EXPECT_EQ(e.lastAmountText, c.balance) << c.change;
    // Compares with the ledger's own figure for the same lines, so the expected numbers in the
    // table are not the only witness.
    EXPECT_EQ("held " + e.lastAmountText,
              documentfixture::PartyBalanceByTheLedger(place_, "应收账款", ledgers::kDebitSide, "甲公司", 2010))
        << c.change;
  }
  // Another party chosen after 开单 is read for itself.
  documents::DocumentSession session = Session(documents::VoucherMakingMode::Plain);
  session.ChooseType(0);
  session.ChooseFundType(0, "现金");
  session.Entry().party = "甲公司";
  session.Entry().amountText = "20000";
  ASSERT_TRUE(session.DrawUp().messages.empty());
  // The party changes without a new DrawUp, so the balance read for 甲公司 must not be reused.
  session.Entry().party = "乙公司";
  session.Entry().number.clear();
  session.Save();
  // The 9 comes from the line that the "another party's line" case left in the books; a reused
  // reading would show 1101.
  EXPECT_EQ(session.Entry().lastAmountText, "9");
}

}  // namespace
