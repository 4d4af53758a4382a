/*
 * Runs PostDocument on typed-in documents and compares the voucher lines, or the refusal text,
 * that come back, with no folder or table set up. An entry from the fixture gets the boxes a case
 * needs; the cash account's name, the maker and the voucher number go in as arguments. The lines
 * are flattened to text, so a whole voucher compares in one step. The last tests cover the string
 * that packs several boxes together and the list of document types that the numbering relies on.
 */
#include "documents/document_postings.h"

#include <gtest/gtest.h>

#include "document_fixture.h"
#include "documents/document_types.h"

namespace {

using documentfixture::Entry;

// A line as "总账科目|明细科目|借方|贷方|方向|摘要".
std::vector<std::string> Described(const vouchers::VoucherLines& lines) {
  std::vector<std::string> described;
  // An empty detail account shows as two bars in a row, as in "库存现金||500|0|真|三月", so a detail
  // posted by mistake fails the comparison.
  for (const auto& l : lines)
    described.push_back(l.account + "|" + l.detailAccount + "|" + l.debit.ToText() + "|" + l.credit.ToText() + "|" +
                        l.direction + "|" + l.narration);
  return described;
}

// One document and the voucher it must give. Both indexes use -1 for nothing chosen. The amounts
// are texts as typed, and an empty one gives no line of its own.
struct PostingCase {
  const char* name;
  const char* type;
  int fund;     // 组合框6
  int balance;  // 资金平衡框
  const char* last;
  const char* amount;
  const char* expense;
  std::vector<std::string> lines;
};

// Debits equal credits in these vouchers, also in those of three lines. A settlement credits the
// loan with the expenses plus the cash returned: 80 and 20 credit 100, while without cash only 80
// is credited and 20 of the loan stays open. With cash paid out, 100 of loan and 50 of cash
// together cover expenses of 150.
TEST(PostDocument, LinesByTypeFundAndAmounts) {
  const std::vector<PostingCase> cases{
      {"receipt in cash", "收货款", 0, -1, "", "500", "", {"库存现金||500|0|真|三月", "应收账款|甲公司|0|500|真|三月"}},
      {"receipt, no fund chosen",
       "收货款",
       -1,
       -1,
       "",
       "500",
       "",
       {"库存现金||500|0|真|三月", "应收账款|甲公司|0|500|真|三月"}},
      {"receipt by cheque",
       "收货款",
       2,
       -1,
       "",
       "500",
       "",
       {"银行存款|工行001|500|0|真|三月", "应收账款|甲公司|0|500|真|三月"}},
      {"other income",
       "其他收入",
       1,
       -1,
       "",
       "80.5",
       "",
       {"库存现金||80.5|0|真|三月", "营业外收入||0|80.5|假|收到其他款项。三月"}},
      {"cash drawn",
       "存款转现金",
       -1,
       -1,
       "",
       "1000",
       "",
       {"银行存款|建行002|0|1000|真|提现。三月", "库存现金||1000|0|真|三月"}},
      {"cash paid in",
       "现金转存款",
       -1,
       -1,
       "",
       "1000",
       "",
       {"银行存款|建行002|1000|0|真|存款。三月", "库存现金||0|1000|真|三月"}},
      {"payment by bank",
       "付货款",
       1,
       -1,
       "",
       "300",
       "",
       {"应付账款|甲公司|300|0|假|三月", "银行存款|工行001|0|300|真|三月"}},
      {"payment in cash", "付货款", 0, -1, "", "300", "", {"应付账款|甲公司|300|0|假|三月", "库存现金||0|300|真|三月"}},
      {"staff loan",
       "职工借款",
       -1,
       -1,
       "",
       "200",
       "",
       {"其他应收款|甲公司|200|0|真|借款报销，三月", "库存现金||0|200|真|三月"}},
      {"expense",
       "日常报销",
       -1,
       -1,
       "",
       "45",
       "",
       {"管理费用|甲公司|45|0|真|个人借款。三月", "库存现金||0|45|真|三月"}},
      {"settlement paying cash out",
       "借款报销",
       -1,
       1,
       "100",
       "50",
       "150",
       {"管理费用|差旅费|150|0|真|个人借款。三月", "库存现金||0|50|真|三月", "其他应收款|甲公司|0|100|真|三月"}},
      {"settlement, expenses equal the loan",
       "借款报销",
       -1,
       1,
       "150",
       "0",
       "150",
       {"管理费用|差旅费|150|0|真|个人借款。三月", "其他应收款|甲公司|0|150|真|三月"}},
      {"settlement, no cash back",
       "借款报销",
       -1,
       0,
       "100",
       "",
       "80",
       {"管理费用|差旅费|80|0|真|个人借款。三月", "其他应收款|甲公司|0|80|真|借款报销，三月"}},
      // Cash returned settles the loan together with the expenses: the voucher balances.
      {"settlement with cash returned",
       "借款报销",
       -1,
       0,
       "100",
       "20",
       "80",
       {"管理费用|差旅费|80|0|真|个人借款。三月", "库存现金||20|0|真|三月",
        "其他应收款|甲公司|0|100|真|借款报销，三月"}},
  };
  for (const PostingCase& c : cases) {
    documents::DocumentEntry e = Entry(c.type, "甲公司", c.amount);
    e.fundIndex = c.fund;
    e.balanceIndex = c.balance;
    e.lastAmountText = c.last;
    e.expenseText = c.expense;
    // Both accounts are filled in whatever the type, so the cases also show when a box is left
    // out: a receipt in cash carries no bank account, and 日常报销 takes its detail account from the
    // party, not from 差旅费.
    e.bankAccount = "工行001";
    e.expenseAccount = "差旅费";
    // A transfer's bank account is the one its party box (labelled 银行账号) names.
    if (std::string(c.type) == "存款转现金" || std::string(c.type) == "现金转存款") e.party = "建行002";
    const documents::DocumentPostings p = documents::PostDocument(e, "库存现金", "张会计", 7);
    EXPECT_EQ(p.refusal, "") << c.name;
    EXPECT_EQ(Described(p.lines), c.lines) << c.name;
  }
}

TEST(PostDocument, EveryLineCarriesTheDocument) {
  documents::DocumentEntry e = Entry("付货款", "乙公司", "300");
  e.yearText = "2010";
  e.monthText = "03";
  e.dayText = "5";
  const documents::DocumentPostings p = documents::PostDocument(e, "库存现金", "张会计", 7);
  // The loop below indexes two lines, so a wrong count has to end the test here.
  ASSERT_EQ(p.lines.size(), 2u);
  for (int i = 0; i < 2; ++i) {
    const vouchers::VoucherLine& l = p.lines[i];
    // Packs the date into one number: 2010, 3 and 5 give 20100305. The month typed as "03" has to
    // be read as 3.
    EXPECT_EQ(l.year * 10000 + l.month * 100 + l.day, 20100305);
    EXPECT_EQ(l.number, 7);
    EXPECT_EQ(l.lineNo, i + 1);
    EXPECT_EQ(l.kind, "假");
    EXPECT_EQ(l.bookedAccount, l.account);
    EXPECT_EQ(l.maker, "张会计");
    EXPECT_EQ(l.reconciliation, e.reconciliation);
    EXPECT_EQ(l.documentNumber, "FH100305t1");
    EXPECT_TRUE(l.generated);
    EXPECT_EQ(l.attachments, 0);
    // The joined text is empty only if the four fields are empty, so a new voucher starts unsigned
    // and outside a payroll set.
    EXPECT_EQ(l.chief + l.cashier + l.reviewer + l.payrollSet, "");
  }
}

// A settlement compares the loan with expenses plus cash. With direction 0 the loan must not be
// smaller: 100 against 80 + 30 = 110 is refused. With direction 1 it must not be larger: 300
// against 150 + 50 = 200 is refused.
TEST(PostDocument, RefusesWhatWouldNotPostABalancedVoucher) {
  struct Case {
    const char* name;
    const char* type;
    int balance;
    const char* last;
    const char* amount;
    const char* expense;
    const char* refusal;
  };
  const std::vector<Case> cases{
      {"separator line", documents::kTypeSeparator, -1, "", "10", "", "请选择类型名称"},
      {"no type at all", "其它", -1, "", "10", "", "请选择类型名称"},
      {"settlement without direction", "借款报销", -1, "100", "0", "100", "请确定一种资金平衡情况"},
      {"direction out of range", "借款报销", 2, "100", "0", "100", "请确定一种资金平衡情况"},
      {"cash back beyond the loan", "借款报销", 0, "100", "30", "80", "资金平衡选择错误"},
      {"cash out while the loan covers it", "借款报销", 1, "300", "50", "150", "资金平衡选择错误"},
      {"amounts beyond range", "借款报销", 0, "900000000000000", "900000000000000", "900000000000000",
       "资金平衡选择错误"},
  };
  for (const Case& c : cases) {
    documents::DocumentEntry e = Entry(c.type, "甲公司", c.amount);
    e.balanceIndex = c.balance;
    e.lastAmountText = c.last;
    e.expenseText = c.expense;
    const documents::DocumentPostings p = documents::PostDocument(e, "库存现金", "张会计", 1);
    EXPECT_EQ(p.refusal, c.refusal) << c.name;
    // A refusal comes without lines, so a caller cannot post half a voucher by overlooking the
    // text.
    EXPECT_TRUE(p.lines.empty()) << c.name;
  }
}

TEST(PostDocument, SettlementBoundsAreInclusive) {
  // The loan exactly covering expenses and cash passes either way.
  for (int direction : {0, 1}) {
    // 110 equals 80 + 30, the one point where both directions hold. A strict comparison in either
    // of them would refuse it.
    documents::DocumentEntry e = Entry("借款报销", "甲公司", "30");
    e.balanceIndex = direction;
    e.lastAmountText = "110";
    e.expenseText = "80";
    EXPECT_EQ(documents::PostDocument(e, "库存现金", "张会计", 1).refusal, "") << direction;
  }
}

TEST(DocumentDetailText, NineSeparatorsAndTheTypeIndex) {
  documents::DocumentEntry e = Entry("日常报销", "甲公司", "1");
  e.accountant = "李";
  e.handler = "王";
  e.purpose = "a$b";
  e.attachments = "2";
  // A "$" typed into a box becomes the full-width "＄"; otherwise the text would hold ten
  // separators and the later parts would shift. The last part is the type's index, 6 for 日常报销 and
  // -1 when no type matches.
  EXPECT_EQ(documents::DocumentDetailText(e), "李$$$王$张会计$a＄b$$$2$6");
  EXPECT_EQ(documents::DocumentDetailText(documents::DocumentEntry{}), "$$$$$$$$$-1");
}

TEST(DocumentTypes, ItemsPrefixesAndSeparators) {
  const std::vector<std::string>& items = documents::DocumentTypeItems();
  ASSERT_EQ(items.size(), 10u);
  std::string prefixes;
  // Runs one step past both ends of the ten items, so -1 and 10 must give an empty prefix and no
  // type. Items 3 and 8 are separators and give an empty prefix too.
  for (int i = -1; i <= 10; ++i) {
    prefixes += documents::DocumentNumberPrefix(i) + ",";
    if (const documents::DocumentType* t = documents::DocumentTypeAt(i)) {
      EXPECT_EQ(items[i], t->name);
    }
  }
  EXPECT_EQ(prefixes, ",SH,ST,ZX,,FH,FJ,TX,ZY,,TJ,,");
  EXPECT_EQ(documents::DocumentTypeNamed(items[3]), nullptr);
  EXPECT_STREQ(documents::DocumentTypeNamed("借款报销")->amountLabel, "退回现金数");
}

}  // namespace
