/*
 * Saves documents into tables in a temporary program folder and reads the tables back. A save
 * checks the boxes, draws up the voucher lines, numbers the voucher within its month, then writes
 * the lines, the document's record and, in counterparty mode, the party balance and a
 * reconciliation row. These writes stand or fall together, so many tests compare the tables before
 * and after a refused or failed save. The others cover numbering, field widths, the voucher
 * window's copies, stored summaries and the count of a day's documents.
 */
#include "documents/document_save.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/scoped_table.h"
#include "document_fixture.h"
#include "platform/fs/file_io.h"
#include "platform/fs/folders.h"
#include "platform/table/table.h"
#include "support/failing_writes.h"
#include "support/posting_chart.h"
#include "support/voucher_copies_check.h"
#include "vouchers/summary_tables.h"
#include "vouchers/voucher_summary.h"
#include "vouchers/voucher_tables.h"

namespace {

using documentfixture::Entry;
using documentfixture::kOperator;
using documentfixture::Rows;

// The numbering looks at year, month and number, so the rest of the line can stay bare apart from
// an account.
vouchers::VoucherLine StoredLine(int year, int month, int number) {
  vouchers::VoucherLine l = documentfixture::BareLine(year, month, number);
  l.account = "现金";
  return l;
}

// Works through the caller's open handle and does not close it, which leaves the caller to decide
// whether the new line gets saved.
void AppendStoredLine(platform::TableHandle h, int year, int month, int number) {
  EXPECT_TRUE(platform::TableAppendRecord(h, vouchers::LineToValues(StoredLine(year, month, number))));
}

// Gives a test its own program folder, so tables written by one test are not seen by another.
class DocumentSave : public ::testing::Test {
 protected:
  // The path is optional because a year may be unusable; "2010" is a valid year, so it can be
  // dereferenced unchecked.
  std::string DocumentTable() const { return *documents::DocumentTablePath(place_, "2010"); }
  documents::DocumentSaveResult Save(const documents::DocumentEntry& e,
                                     documents::VoucherMakingMode mode = documents::VoucherMakingMode::Plain) {
    return documents::SaveDocument(place_, e, kOperator, mode);
  }

  // Must stay declared before place_, whose initialiser uses it: members are built in the order of
  // declaration.
  testsupport::ScopedProgramFolder folder_;
  documents::DocumentPlace place_ = documentfixture::MakePlace(folder_);
};

TEST_F(DocumentSave, PostsTheLinesAndRecordsTheDocument) {
  documents::DocumentEntry e = Entry("收货款", "甲公司", "1680.32");
  e.fundIndex = 1;
  e.bankAccount = "工行001";
  // Chinese characters take two bytes in the table, so this is 50 + 8 * 2 = 66 bytes. The voucher
  // line keeps 60 of them: the 50 letters and five characters.
  e.reconciliation = std::string(50, 'x') + "对账信息很长很长";  // beyond the voucher table's 60 bytes
  e.accountant = "李";

  const documents::DocumentSaveResult r = Save(e);
  EXPECT_TRUE(r.done);
  EXPECT_EQ(r.messages, std::vector<std::string>{"保存完成"});
  EXPECT_EQ(r.voucherNumber, 1);

  const vouchers::VoucherLines lines = documentfixture::StoredLines(place_);
  ASSERT_EQ(lines.size(), 2u);
  // Fund 1 posts to the bank with its account as the detail, and the party becomes the detail of
  // the receivable. Joined into one text, a value in the wrong field would show.
  EXPECT_EQ(lines[0].account + lines[0].detailAccount + lines[0].debit.ToText(), "银行存款工行0011680.32");
  EXPECT_EQ(lines[1].account + lines[1].detailAccount + lines[1].credit.ToText(), "应收账款甲公司1680.32");
  for (const auto& l : lines) {
    EXPECT_EQ(l.year * 10000 + l.month * 100 + l.day, 20100305);
    EXPECT_EQ(l.kind, "假");
    EXPECT_TRUE(l.generated);
    EXPECT_EQ(l.maker, kOperator);
    EXPECT_EQ(l.documentNumber, "SH100305t1");
    EXPECT_EQ(l.reconciliation, std::string(50, 'x') + "对账信息很");  // whole characters only
  }
  // The document's own record keeps the whole reconciliation text that the voucher lines had to
  // cut. The packed details end in 0, the index of 收货款.
  EXPECT_EQ(Rows(DocumentTable()), std::vector<std::string>{"2010-03-05 00:00:00|SH100305t1|甲公司|1680.32|" +
                                                            e.reconciliation + "|李$$$$张会计$三月$$$$0|"});
}

TEST_F(DocumentSave, CreatesTheYearsTableAndNamesItByTheYearOnly) {
  // The year's table does not exist until a document is saved; the first save creates it.
  EXPECT_FALSE(platform::FileExists(DocumentTable()));
  ASSERT_TRUE(Save(Entry("其他收入", "王五", "10")).done);
  EXPECT_EQ(DocumentTable(), folder_ / "cwk/bjajcwltt.edb");
  EXPECT_EQ(Rows(DocumentTable()).size(), 1u);
  // A year typed with a leading zero is the same year and the same table.
  documents::DocumentEntry again = Entry("其他收入", "王五", "10");
  again.yearText = "02010";
  // The refusal is the proof: the number can only be a duplicate if "02010" led to the table that
  // the first save wrote.
  EXPECT_EQ(Save(again).messages, std::vector<std::string>{"编号重复，不能保存"});
}

// Starts from an entry that would save and spoils it in one respect, so the message can only come
// from that change. Wrong boxes get the question icon, while refusals from drawing up the voucher
// come without an icon or a box to return to.
TEST_F(DocumentSave, RefusesBeforeWritingAnything) {
  struct Case {
    const char* name;
    // A plain function pointer, so the lambdas must not capture anything; they change only the
    // entry they are given.
    void (*change)(documents::DocumentEntry&);
    const char* message;
    documents::MessageIcon icon;
    documents::EntryBox box = nullptr;  // the box the keyboard goes to after the message
  };
  using documents::DocumentEntry;
  const std::vector<Case> cases{
      {"no type", [](documents::DocumentEntry& e) { e.typeText.clear(); }, "没有保存的内容",
       documents::MessageIcon::Question},
      {"no number", [](documents::DocumentEntry& e) { e.number.clear(); }, "请填写单据编号",
       documents::MessageIcon::Question, &DocumentEntry::number},
      {"year as a path", [](documents::DocumentEntry& e) { e.yearText = "../x"; }, "请填写正确的日期",
       documents::MessageIcon::Question, &DocumentEntry::yearText},
      {"year 0", [](documents::DocumentEntry& e) { e.yearText = "0"; }, "请填写正确的日期",
       documents::MessageIcon::Question, &DocumentEntry::yearText},
      {"year 10000", [](documents::DocumentEntry& e) { e.yearText = "10000"; }, "请填写正确的日期",
       documents::MessageIcon::Question, &DocumentEntry::yearText},
      {"month 13", [](documents::DocumentEntry& e) { e.monthText = "13"; }, "请填写正确的日期",
       documents::MessageIcon::Question, &DocumentEntry::monthText},
      {"30 February", [](documents::DocumentEntry& e) { e.monthText = "2", e.dayText = "30"; }, "请填写正确的日期",
       documents::MessageIcon::Question, &DocumentEntry::dayText},
      // Read as drawing up reads them: never the number of the digits ahead of the letters.
      {"month edited to 1x", [](documents::DocumentEntry& e) { e.monthText = "1x"; }, "请填写正确的日期",
       documents::MessageIcon::Question, &DocumentEntry::monthText},
      {"day 12abc", [](documents::DocumentEntry& e) { e.dayText = "12abc"; }, "请填写正确的日期",
       documents::MessageIcon::Question, &DocumentEntry::dayText},
      {"month 1.5", [](documents::DocumentEntry& e) { e.monthText = "1.5"; }, "请填写正确的日期",
       documents::MessageIcon::Question, &DocumentEntry::monthText},
      {"separator as type", [](documents::DocumentEntry& e) { e.typeText = "————"; }, "请选择类型名称",
       documents::MessageIcon::None},
      {"settlement without direction",
       [](documents::DocumentEntry& e) { e.typeText = "借款报销", e.lastAmountText = "100", e.expenseText = "90"; },
       "请确定一种资金平衡情况", documents::MessageIcon::None},
      {"settlement beyond the loan",
       [](documents::DocumentEntry& e) {
         // Expenses of 80 and 30 in cash make 110, more than the loan of 100, which direction 0
         // does not allow.
         e.typeText = "借款报销", e.balanceIndex = 0, e.lastAmountText = "100", e.expenseText = "80";
         e.amountText = "30";
       },
       "资金平衡选择错误", documents::MessageIcon::None},
  };
  for (const Case& c : cases) {
    documents::DocumentEntry e = Entry("收货款", "甲公司", "10");
    c.change(e);
    const documents::DocumentSaveResult r = Save(e);
    EXPECT_FALSE(r.done) << c.name;
    EXPECT_EQ(r.messages, std::vector<std::string>{c.message}) << c.name;
    EXPECT_EQ(r.icon, c.icon) << c.name;
    // For 30 February the month is valid by itself, so the keyboard goes to the day. Month 13
    // sends it to the month.
    EXPECT_EQ(r.box, c.box) << c.name;
    EXPECT_TRUE(documentfixture::StoredLines(place_).empty()) << c.name;
    // Not even an empty table for the year may appear, so the checks have to run before the table
    // is created.
    EXPECT_FALSE(platform::FileExists(DocumentTable())) << c.name;
  }
  // The year is part of the table's path; "../x" must be turned down as a year before it can name
  // a file.
  EXPECT_FALSE(platform::FileExists(folder_ / "x"));
}

// The lines post to the unit's own accounts: cash as its chart names it; an
// account the chart lacks refuses the save before any table is touched, also
// with counterparties.
TEST(DocumentSaveAccounts, TheUnitsChartOrARefusal) {
  using Accounts = std::vector<accounts::DefaultAccount>;
  const Accounts defaults = testsupport::PostingAccounts();
  // Copies the chart except for one account, so a case lacks exactly the account it names.
  auto without = [&](const std::string& name) {
    Accounts chart;
    for (const accounts::DefaultAccount& a : defaults)
      if (a.name != name) chart.push_back(a);
    return chart;
  };
  Accounts older = defaults;  // an older chart: cash is "现金"
  // Relies on cash being the first account of the default list.
  older[0].name = "现金";
  struct Case {
    const char* name;
    Accounts chart;
    const char* type;
    // The lines are joined with commas in stored order, so the order of debit and credit is
    // checked as well.
    const char* posted;  // "总账科目|借方|贷方" of the lines; empty: refused
    const char* refusedAccount;
  };
  const std::vector<Case> cases{
      {"income into cash", defaults, "其他收入", "库存现金|12|0,营业外收入|0|12", ""},
      {"older chart", older, "其他收入", "现金|12|0,营业外收入|0|12", ""},
      {"no income account", without("营业外收入"), "其他收入", "", "营业外收入"},
      {"no cash account", without("库存现金"), "日常报销", "", "库存现金"},
      {"no bank account", without("银行存款"), "存款转现金", "", "银行存款"},
      {"no payables", without("应付账款"), "付货款", "", "应付账款"},
      {"no staff loans", without("其他应收款"), "职工借款", "", "其他应收款"},
  };
  for (const Case& c : cases) {
    testsupport::ScopedProgramFolder folder;
    // A new folder per case, because the chart is written over and the saved documents would
    // otherwise add up.
    const documents::DocumentPlace place = documentfixture::MakePlace(folder);
    testsupport::WritePostingChart(place.books, c.chart);
    // The party gives the counterparty mode something to change, so an account check that came too
    // late would show in the balance.
    documentfixture::WriteParties(folder / "gyk/gysz.edb", {{"G01", "", "1000"}});
    documents::DocumentEntry e = Entry(c.type, "乙公司", "12");
    e.partyCode = "G01";
    const documents::DocumentSaveResult r =
        documents::SaveDocument(place, e, kOperator, documents::VoucherMakingMode::WithCounterparty);
    std::string posted;
    for (const vouchers::VoucherLine& l : documentfixture::StoredLines(place))
      posted += (posted.empty() ? "" : ",") + l.account + "|" + l.debit.ToText() + "|" + l.credit.ToText();
    EXPECT_EQ(posted, c.posted) << c.name;
    // An empty account name marks a case that must save; the checks below are for refusals only.
    if (*c.refusedAccount == 0) {
      EXPECT_TRUE(r.done) << c.name;
      continue;
    }
    EXPECT_EQ(r.messages,
              std::vector<std::string>{std::string("科目表中没有“") + c.refusedAccount + "”科目，请先在科目设置中添加"})
        << c.name;
    EXPECT_EQ(r.icon, documents::MessageIcon::Error) << c.name;
    EXPECT_FALSE(platform::FileExists(*documents::DocumentTablePath(place, "2010"))) << c.name;
    // A payment of 12 that had gone ahead would have left 988 here.
    EXPECT_EQ(documentfixture::ReadParties(folder / "gyk/gysz.edb")[0].balance, "1000") << c.name;
  }
}

TEST_F(DocumentSave, ASecondSaveOfTheNumberIsRefused) {
  ASSERT_TRUE(Save(Entry("日常报销", "办公费", "45")).done);
  // Taken after the first save, to show that the refused one adds no voucher line.
  const auto lines = Rows(place_.books.VoucherLines());
  const documents::DocumentSaveResult again = Save(Entry("日常报销", "办公费", "45"));
  EXPECT_EQ(again.messages, std::vector<std::string>{"编号重复，不能保存"});
  EXPECT_EQ(again.icon, documents::MessageIcon::Error);
  EXPECT_EQ(Rows(place_.books.VoucherLines()), lines);
}

// The month is matched without the year. March holds number 4 from 2009 and 2 from 2010, so the
// next is 5; April follows its 9 with 10, and May, with no lines, starts at 1.
TEST(DocumentVoucherNumber, LargestOfTheMonthInAnyYearPlusOne) {
  testsupport::ScopedProgramFolder folder;
  const documents::DocumentPlace place =
      documentfixture::MakePlace(folder, {StoredLine(2009, 3, 4), StoredLine(2010, 3, 2), StoredLine(2010, 4, 9)});
  EXPECT_EQ(documents::NextDocumentVoucherNumber(place.books, 3), 5);
  EXPECT_EQ(documents::NextDocumentVoucherNumber(place.books, 4), 10);
  EXPECT_EQ(documents::NextDocumentVoucherNumber(place.books, 5), 1);
  const documents::DocumentSaveResult r =
      documents::SaveDocument(place, Entry("其他收入", "王五", "10"), kOperator, documents::VoucherMakingMode::Plain);
  // The document is dated March 2010, where the largest number is 2, yet it gets 5 because the 4
  // of 2009 counts too.
  EXPECT_EQ(r.voucherNumber, 5);
}

// The number is looked up in the blocks that can hold the month's lines: a
// year of lines in month order, each block a few months (256 lines each), and
// changes that put a line of the month where only a pass over the table
// would see it unless the lookup follows them.
TEST(DocumentVoucherNumber, FoundInTheMonthsBlocksOnly) {
  using Change = void (*)(platform::TableHandle);
  struct Case {
    const char* name;
    Change change;
    // With an open handle the change exists only in memory, so a lookup that read the file alone
    // would miss it.
    bool keepOpen;  // the change is not saved: a handle still holds the table
    std::optional<int> next;
  };
  const std::vector<Case> cases = {
      {"the month over two blocks", [](platform::TableHandle) {}, false, 301},
      {"a line of the month at the end, saved", [](platform::TableHandle h) { AppendStoredLine(h, 2011, 3, 5000); },
       false, 5001},
      {"a line of the month at the end, not saved yet",
       [](platform::TableHandle h) { AppendStoredLine(h, 2011, 3, 7000); }, true, 7001},
      {"the month's largest deleted",
       [](platform::TableHandle h) {
         // The key is year, month and number. Numbers do not repeat in this table, so only one
         // line matches; without it March ends at 299 and the next number is 300.
         std::vector<std::size_t> found;
         EXPECT_TRUE(platform::TableFindKeyed(h, {2010, 3, 300}, found));
         for (std::size_t r : found) EXPECT_TRUE(platform::TableGoTo(h, r) && platform::TableDeleteCurrent(h));
       },
       false, 300},
  };
  for (const Case& c : cases) {
    testsupport::ScopedProgramFolder folder;
    vouchers::VoucherLines year;
    // A hundred lines per month, numbered through the year: March holds 201 to 300 and May 401 to
    // 500. March occupies records 200 to 299 and so crosses the block boundary at 256.
    for (int i = 0; i < 1200; ++i) year.push_back(StoredLine(2010, 1 + i / 100, i + 1));
    const documents::DocumentPlace place = documentfixture::MakePlace(folder, year);
    platform::TableHandle h = platform::TableOpen(place.books.VoucherLines(), documentfixture::kTablePassword);
    ASSERT_NE(h, 0) << c.name;
    c.change(h);
    // Closing saves the change before the lookup runs. In the unsaved case the handle stays open
    // until after the checks.
    if (!c.keepOpen) platform::TableClose(h);
    std::string why;
    EXPECT_EQ(documents::NextDocumentVoucherNumber(place.books, 3, &why), c.next) << c.name << why;
    // The changes touch March only, so May must give 501 whatever happened to the other month.
    EXPECT_EQ(documents::NextDocumentVoucherNumber(place.books, 5), 501) << c.name;
    if (c.keepOpen) platform::TableClose(h);
  }
}

// A payment in counterparty mode writes to these four tables, so a failure in any of them must
// also take back what the others received.
TEST_F(DocumentSave, AFailedWriteLeavesEveryTableAsItWas) {
  ASSERT_TRUE(Save(Entry("其他收入", "王五", "10")).done);
  documentfixture::WriteParties(folder_ / "gyk/gysz.edb", {{"G01", "", "1000"}});
  const std::vector<std::string> tables{DocumentTable(), place_.books.VoucherLines(), folder_ / "gyk/gysz.edb",
                                        folder_ / "dzk/gjdzd.edb"};
  ASSERT_TRUE(Save(Entry("现金转存款", "工行", "1"), documents::VoucherMakingMode::WithCounterparty).done);
  // Snapshots are taken after two good saves, so there is real content that a bad undo could
  // damage.
  std::vector<std::vector<std::string>> before;
  for (const auto& t : tables) before.push_back(Rows(t));

  documents::DocumentEntry e = Entry("付货款", "乙公司", "300");
  e.partyCode = "G01";
  e.fundIndex = 0;
  documents::DocumentSaveResult r;
  // Writes fail only while the lambda runs, so reading the tables afterwards works normally. The
  // result is declared outside to outlive it.
  testsupport::WithFileWritesFailing([&] { r = Save(e, documents::VoucherMakingMode::WithCounterparty); });
  EXPECT_FALSE(r.done);
  // The closing message comes last; a reason may stand ahead of it, so only the end is compared.
  EXPECT_EQ(r.messages.back(), "保存失败");
  EXPECT_EQ(r.icon, documents::MessageIcon::Error);
  // A transaction left open would swallow the next save's writes into the failed one.
  EXPECT_FALSE(platform::TableInTransaction());
  for (std::size_t i = 0; i < tables.size(); ++i) EXPECT_EQ(Rows(tables[i]), before[i]) << tables[i];
  // Nothing is left half done: the same save goes through afterwards.
  EXPECT_TRUE(Save(e, documents::VoucherMakingMode::WithCounterparty).done);
}

// The party passes the check of the boxes, which allows 100 bytes for this type, and fails only
// when the table itself turns the record down.
TEST_F(DocumentSave, ARecordTheTableRefusesUndoesTheLines) {
  // A year's table laid down elsewhere, its party field narrower than ours.
  std::vector<platform::FieldDef> fields = documents::DocumentTableDef().fields;
  // Three characters need six bytes, and the field now holds four.
  for (platform::FieldDef& field : fields)
    if (field.name == "单位名称") field.width = 4;
  // The year's table is normally created by a save, so its folder may not exist yet.
  ASSERT_TRUE(platform::CreateFolder(platform::FolderOfPath(DocumentTable())));
  ASSERT_TRUE(platform::TableCreate(DocumentTable(), fields, documentfixture::kTablePassword));
  documents::DocumentEntry e = Entry("其他收入", "王五五", "10");
  const documents::DocumentSaveResult r = Save(e);
  EXPECT_FALSE(r.done);
  // The first message gives the table's reason, which is only required to be there, since its
  // wording belongs to the table layer.
  ASSERT_EQ(r.messages.size(), 2u);
  EXPECT_NE(r.messages[0], "");
  // The voucher lines went into a different table, so they are gone only if both writes share one
  // transaction.
  EXPECT_TRUE(documentfixture::StoredLines(place_).empty());
  EXPECT_TRUE(Rows(DocumentTable()).empty());
}

// Each typed box against the narrowest field a save writes it into, by the
// label the form shows it under: one byte over is refused before anything is
// written, exactly the width is saved.
TEST_F(DocumentSave, BoxesTooLongForTheirFieldsAreRefusedByTheirLimit) {
  using documents::DocumentEntry;
  struct Case {
    const char* name;
    const char* type;
    // Points at the box under test, so one loop can fill different members of the entry.
    std::string DocumentEntry::*box;
    int width;           // of the box's text
    std::string prefix;  // before the repeated text
    const char* refusal;
  };
  // The limit depends on where the type writes the box: a party has 100 bytes in the record but 40
  // as a detail account. The purpose shares the 200 bytes of the narration with "收到其他款项。", seven
  // characters of two bytes, which leaves 186.
  const std::vector<Case> cases{
      {"number", "其他收入", &DocumentEntry::number, 30, "ST", "单据编号太长：最多30个字节（15个汉字）"},
      {"party kept in the record only", "其他收入", &DocumentEntry::party, 100, "",
       "付款人太长：最多100个字节（50个汉字）"},
      {"party posted as a detail account", "收货款", &DocumentEntry::party, 40, "",
       "付款单位太长：最多40个字节（20个汉字）"},
      {"bank account of a transfer, its party box", "存款转现金", &DocumentEntry::party, 40, "",
       "银行账号太长：最多40个字节（20个汉字）"},
      {"purpose after the words of the line", "其他收入", &DocumentEntry::purpose, 200 - 14, "",
       "用途太长：最多186个字节（93个汉字）"},
      {"maker", "其他收入", &DocumentEntry::maker, 20, "", "制单人太长：最多20个字节（10个汉字）"},
  };
  int sequence = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DocumentEntry e = Entry(c.type, "王五", "10");
    // The cases save into the same table, so each needs its own number; a repeated one would be
    // refused as a duplicate before the width is tested.
    e.number += std::to_string(++sequence);
    // Builds a text of exactly the given size: the prefix, then "z" up to one byte short, then one
    // digit. ASCII letters take one byte each, so characters and bytes agree, and "% 10" keeps the
    // digit to one place.
    const auto fill = [&](int bytes) {
      e.*c.box = c.prefix;
      while (static_cast<int>((e.*c.box).size()) < bytes - 1) e.*c.box += "z";
      e.*c.box += std::to_string(sequence % 10);
    };
    // Earlier cases have left their lines in the table, so the count is compared with this one and
    // not with zero.
    const std::size_t lines = documentfixture::StoredLines(place_).size();
    fill(c.width + 1);
    documents::DocumentSaveResult r = Save(e);
    EXPECT_FALSE(r.done);
    EXPECT_EQ(r.messages, std::vector<std::string>{c.refusal});
    EXPECT_EQ(documentfixture::StoredLines(place_).size(), lines);
    // The same entry is tried again, which also shows that the refused attempt did not use up its
    // number.
    fill(c.width);
    r = Save(e);
    EXPECT_TRUE(r.done) << (r.messages.empty() ? "" : r.messages[0]);
  }
}

// The voucher window's copies of "pz.edb" take each document's voucher in the
// same transaction; a save undone leaves them as they were.
TEST_F(DocumentSave, TheVoucherWindowsCopiesFollowEachVoucher) {
  // The month's copy has to exist before the first save, or there would be nothing to keep in
  // step.
  ASSERT_TRUE(vouchers::BuildMonthTable(place_.books, 2010, 3));
  ASSERT_TRUE(Save(Entry("其他收入", "王五", "10")).done);
  EXPECT_TRUE(testsupport::VoucherCopiesInStep(place_.books, documentfixture::kTablePassword, 2010, 3));
  documents::DocumentEntry refused = Entry("日常报销", "办公费", "45");
  // 120 bytes, where the field takes 100.
  refused.party = std::string(120, 'p');  // beyond the document table's party field
  EXPECT_FALSE(Save(refused).done);
  EXPECT_TRUE(testsupport::VoucherCopiesInStep(place_.books, documentfixture::kTablePassword, 2010, 3));
  ASSERT_TRUE(Save(Entry("日常报销", "办公费", "45")).done);
  EXPECT_TRUE(testsupport::VoucherCopiesInStep(place_.books, documentfixture::kTablePassword, 2010, 3));
  // The numbers run 1, 2: the refused document in between did not consume one.
  EXPECT_EQ(vouchers::BuildMonthTable(place_.books, 2010, 3), (std::vector<int>{1, 2}));
}

// A document's voucher numbered into a stored summary's range (its last
// voucher cleaned away since) leaves the summary behind: the save says so.
TEST_F(DocumentSave, AVoucherPostedIntoAStoredSummarySaysToSummariseAgain) {
  ASSERT_TRUE(Save(Entry("其他收入", "王五", "10")).done);
  ASSERT_TRUE(Save(Entry("日常报销", "办公费", "45")).done);
  // The summary is made from the stored lines of March, so both saves must have gone through
  // first.
  const core::Reading<vouchers::SummaryLines> march = vouchers::ReadMonthLines(place_.books, 2010, 3);
  ASSERT_TRUE(march);
  // Stores summary 1 over vouchers 1 to 2, the range that the next document's number will fall
  // into.
  ASSERT_EQ(vouchers::SaveSummary(place_.books,
                                  vouchers::SummariseVouchers({"2010", "3", "1", "2", "1", {}}, *march, 31).postings),
            vouchers::SummarySave::Saved);
  {
    // The block ends the table's scope before the next save. Voucher 2 is deleted and purged, and
    // Close is part of the check because the removal must have reached the file.
    core::ScopedTable lines = place_.books.Open(place_.books.VoucherLines());
    ASSERT_TRUE(lines &&
                platform::TableDeleteWhere(*lines, [](const platform::Record& r) { return r.Num("号") == 2; }) &&
                platform::TablePurge(*lines) && lines.Close());
  }
  const documents::DocumentSaveResult r = Save(Entry("收货款", "甲公司", "1"));
  ASSERT_TRUE(r.done) << (r.messages.empty() ? "" : r.messages.back());
  // Only voucher 1 is left in March, so the new document takes number 2, which the stored summary
  // already covers.
  EXPECT_EQ(r.voucherNumber, 2);
  // The save still counts as done; the second message is a notice and not a refusal.
  EXPECT_EQ(r.messages, (std::vector<std::string>{"保存完成", "该凭证已在汇1号中汇总，请重新汇总"}));
}

// A payment lowers the balance, 1000 - 300 = 700, and a staff loan raises it, 50 + 200 = 250. A
// settlement takes off the expenses and corrects for cash: 100 + 50 - 150 = 0 when cash is paid
// out, 100 - 80 - 20 = 0 when it comes back.
TEST_F(DocumentSave, CounterpartyBalancesFollowTheDocument) {
  struct Case {
    const char* name;
    const char* type;
    int balance;
    const char* amount;
    const char* expense;
    const char* table;
    std::vector<documentfixture::Party> before;
    // Records sharing the code are changed one by one, and an empty balance counts as zero, so a
    // payment of 1 turns it into -1. Other codes keep both number and balance.
    std::vector<documentfixture::Party> after;
    // Cash returned goes to a different table from the documents that pay money out.
    const char* rows;  // reconciliation table that gets the row
  };
  const std::vector<Case> cases{
      {"payment",
       "付货款",
       -1,
       "300",
       "",
       "gyk/gysz.edb",
       {{"G01", "", "1000"}, {"G02", "FH1", "5"}},
       {{"G01", "FH100305t1", "700"}, {"G02", "FH1", "5"}},
       "dzk/gjdzd.edb"},
      {"staff loan",
       "职工借款",
       -1,
       "200",
       "",
       "gyk/yssz.edb",
       {{"G01", "", "50"}},
       {{"G01", "FJ100305t1", "250"}},
       "dzk/gjdzd.edb"},
      {"settlement paying out",
       "借款报销",
       1,
       "50",
       "150",
       "gyk/yssz.edb",
       {{"G01", "", "100"}},
       {{"G01", "TJ100305t1", "0"}},
       "dzk/gjdzd.edb"},
      {"settlement with cash back",
       "借款报销",
       0,
       "20",
       "80",
       "gyk/yssz.edb",
       {{"G01", "", "100"}},
       {{"G01", "TJ100305t1", "0"}},
       "dzk/spdzd.edb"},
      {"every record of the code",
       "付货款",
       -1,
       "1",
       "",
       "gyk/gysz.edb",
       {{"G01", "", "3"}, {"G01", "", ""}},
       {{"G01", "FH100305t1", "2"}, {"G01", "FH100305t1", "-1"}},
       "dzk/gjdzd.edb"},
      {"code of nobody",
       "付货款",
       -1,
       "1",
       "",
       "gyk/gysz.edb",
       {{"G09", "", "3"}},
       {{"G09", "", "3"}},
       "dzk/gjdzd.edb"},
  };
  for (const Case& c : cases) {
    testsupport::ScopedProgramFolder folder;
    const documents::DocumentPlace place = documentfixture::MakePlace(folder);
    documentfixture::WriteParties(folder / c.table, c.before);
    documents::DocumentEntry e = Entry(c.type, "乙公司", c.amount);
    e.partyCode = "G01";
    e.balanceIndex = c.balance;
    // Set for the payments too, which do not use it: their balance starts from the party table,
    // 1000 and not 100.
    e.lastAmountText = "100";
    e.expenseText = c.expense;
    const documents::DocumentSaveResult r =
        documents::SaveDocument(place, e, kOperator, documents::VoucherMakingMode::WithCounterparty);
    // A code that nobody has is no reason to refuse; the document is saved and its reconciliation
    // row written. This mode also ends with its own message, "保存成功" instead of "保存完成".
    EXPECT_EQ(r.messages, std::vector<std::string>{"保存成功"}) << c.name;
    const auto parties = documentfixture::ReadParties(folder / c.table);
    ASSERT_EQ(parties.size(), c.after.size()) << c.name;
    for (std::size_t i = 0; i < parties.size(); ++i)
      EXPECT_EQ(parties[i].lastNumber + "/" + parties[i].balance, c.after[i].lastNumber + "/" + c.after[i].balance)
          << c.name << " " << i;
    // The row repeats the document's amount in two columns. For a settlement that is the cash, 50,
    // and not the expenses of 150.
    EXPECT_EQ(Rows(folder / c.rows), std::vector<std::string>{"2010-03-05 00:00:00|" + e.number + "|乙公司|张会计|" +
                                                              c.amount + "|" + c.amount + "|||||"})
        << c.name;
  }
}

TEST_F(DocumentSave, CounterpartyGuards) {
  // One record without a code and one whose balance is written in words, for the two guards below.
  documentfixture::WriteParties(folder_ / "gyk/gysz.edb", {{"", "", "7"}, {"G01", "", "一千"}});
  documents::DocumentEntry e = Entry("付货款", "乙公司", "300");
  // An empty code names no party: the records without a code keep their balance.
  ASSERT_TRUE(Save(e, documents::VoucherMakingMode::WithCounterparty).done);
  EXPECT_EQ(documentfixture::ReadParties(folder_ / "gyk/gysz.edb")[0].balance, "7");
  // A balance that is no number is not overwritten: the save is refused whole.
  const auto lines = Rows(place_.books.VoucherLines());
  // A new number, since the first save has used the old one and a duplicate would be refused
  // before the balance is read.
  e.number = "FH100305t2";
  e.partyCode = "G01";
  const documents::DocumentSaveResult r = Save(e, documents::VoucherMakingMode::WithCounterparty);
  EXPECT_EQ(r.messages, (std::vector<std::string>{"往来单位G01的挂账金额无法识别：一千", "保存失败"}));
  // The unreadable balance stops the whole document, so its voucher lines must not remain either.
  EXPECT_EQ(Rows(place_.books.VoucherLines()), lines);
  EXPECT_EQ(documentfixture::ReadParties(folder_ / "gyk/gysz.edb")[1].balance, "一千");
  // A receipt leaves the customers as they are and needs no party table.
  EXPECT_TRUE(Save(Entry("收货款", "甲公司", "5"), documents::VoucherMakingMode::WithCounterparty).done);
  // A missing party table stops a payment.
  testsupport::ScopedProgramFolder other;
  // This place gets no party table, unlike the fixture's. The entry still names G01, so the
  // payment needs one.
  const documents::DocumentPlace bare = documentfixture::MakePlace(other);
  const documents::DocumentSaveResult missing =
      documents::SaveDocument(bare, e, kOperator, documents::VoucherMakingMode::WithCounterparty);
  EXPECT_FALSE(missing.done);
  EXPECT_TRUE(documentfixture::StoredLines(bare).empty());
}

// The count looks at the calendar day and leaves out the time: a document stored at 16:30 is found
// when asking for 9:00 of the same day.
TEST(DocumentSequence, CountsTheStoredDocumentsOfTheDay) {
  testsupport::ScopedProgramFolder folder;
  const documents::DocumentPlace place = documentfixture::MakePlace(folder);
  const std::string table = *documents::DocumentTablePath(place, "2010");
  // The year's table has not been created at this point, and a missing table counts as no
  // documents.
  EXPECT_EQ(documents::CountDocumentsOn(place, table, platform::MakeDateTime(2010, 3, 5)), 0);
  ASSERT_TRUE(
      documents::SaveDocument(place, Entry("收货款", "甲公司", "1"), kOperator, documents::VoucherMakingMode::Plain)
          .done);
  documents::DocumentEntry second = Entry("付货款", "乙公司", "1");
  second.number = "FH100305t2";
  second.date = platform::MakeDateTime(2010, 3, 5, 16, 30);
  ASSERT_TRUE(documents::SaveDocument(place, second, kOperator, documents::VoucherMakingMode::Plain).done);
  // The two documents differ in type, so the count runs over the day as a whole and not per
  // prefix.
  EXPECT_EQ(documents::CountDocumentsOn(place, table, platform::MakeDateTime(2010, 3, 5, 9)), 2);
  EXPECT_EQ(documents::CountDocumentsOn(place, table, platform::MakeDateTime(2010, 3, 6)), 0);
}

}  // namespace
