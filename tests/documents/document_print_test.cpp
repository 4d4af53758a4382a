/*
 * Checks what a document prints: first the list of field values for a type and the form it goes
 * on, then real PDF files read back as text. One fully filled entry serves the types, so a
 * difference between two lists comes from the type and not from the input. The field list and the
 * form must agree, since the values are matched to places by position. Types that are no document
 * give no fields and no file.
 */
#include "documents/document_print.h"

#include <gtest/gtest.h>

#include "document_fixture.h"
#include "platform/fs/file_io.h"
#include "platform/gdiplus/gdiplus.h"
#include "support/test_support.h"

namespace {

using documentfixture::Entry;

// Fills the boxes regardless of type, including those a type does not print. A blank in an
// expected list therefore means the form drops the box, as receipts do with the 2 attachments.
documents::DocumentEntry Filled(const std::string& type) {
  documents::DocumentEntry e = Entry(type, "甲公司", "1680.32");
  e.number = "SH100305t3";
  e.accountant = "李主管";
  e.cashier = "赵出纳";
  e.reviewer = "钱审核";
  e.handler = "孙经办";
  e.remark = "备注文字";
  e.department = "销售部";
  e.attachments = "2";
  e.lastAmountText = "2000";
  e.lastNumber = "TJ100301t1";
  e.expenseText = "800";
  e.expenseAccount = "差旅费";
  e.balanceIndex = 0;
  return e;
}

TEST(DocumentPrintFields, ValuesByType) {
  struct Case {
    const char* type;
    printing::ReportTemplate form;
    std::vector<std::string> from5;  // fields 5 to 17
  };
  // The remark is replaced by computed text for two types. A receipt shows 2000 - 1680.32 = 319.68
  // as the balance. A settlement shows 2000 - 800 - 1680.32 = -480.32, and its amount field holds
  // the expenses of 800 instead of the cash.
  const std::vector<Case> cases{
      {"收货款",
       printing::ReportTemplate::Receipt,
       {"甲公司", "演示单位", "三月", "1680.32", "", "李主管", "赵出纳", "钱审核", "孙经办", "张会计",
        "上次往来余额：2000元。累计对账余额：319.68元。"}},
      {"其他收入",
       printing::ReportTemplate::Receipt,
       {"甲公司", "演示单位", "三月", "1680.32", "", "李主管", "赵出纳", "钱审核", "孙经办", "张会计", "备注文字"}},
      {"存款转现金",
       printing::ReportTemplate::BankDepositForm,
       {"甲公司", "演示单位", "取出", "1680.32", "", "李主管", "赵出纳", "钱审核", "孙经办", "张会计", ""}},
      {"现金转存款",
       printing::ReportTemplate::BankDepositForm,
       {"甲公司", "演示单位", "存入", "1680.32", "", "李主管", "赵出纳", "钱审核", "孙经办", "张会计", ""}},
      {"付货款",
       printing::ReportTemplate::PaymentVoucher,
       {"甲公司", "演示单位", "三月", "1680.32", "2", "李主管", "赵出纳", "钱审核", "孙经办", "张会计", "备注文字", "",
        "货款"}},
      {"职工借款",
       printing::ReportTemplate::PaymentVoucher,
       {"甲公司", "演示单位", "三月", "1680.32", "2", "李主管", "赵出纳", "钱审核", "孙经办", "张会计", "备注文字", "",
        "借款欠条"}},
      {"日常报销",
       printing::ReportTemplate::ExpenseClaim,
       {"甲公司", "演示单位", "三月", "1680.32", "2", "李主管", "赵出纳", "钱审核", "孙经办", "张会计", "备注文字",
        "销售部", "甲公司"}},
      {"借款报销",
       printing::ReportTemplate::ExpenseClaim,
       {"甲公司", "演示单位", "借款报销  三月", "800", "2", "李主管", "赵出纳", "钱审核", "孙经办", "张会计",
        "共借款￥：2000元，本次报销人民币(小写)：￥800元。归还现金1680.32元。上次单据编号为：TJ100301t1。尚有余额：-"
        "480.32。",
        "销售部", "差旅费"}},
  };
  for (const Case& c : cases) {
    const documents::DocumentEntry e = Filled(c.type);
    const std::vector<std::string> values = documents::DocumentPrintFields(e, "演示单位");
    // Four common fields come first, so a receipt has 15 values and a payment or claim 17. The
    // count must hold before the iterators below step past the fourth.
    ASSERT_EQ(values.size(), c.from5.size() + 4) << c.type;
    EXPECT_EQ(std::vector<std::string>(values.begin(), values.begin() + 4),
              (std::vector<std::string>{"2010", "3", "5", "SH100305t3"}))
        << c.type;
    EXPECT_EQ(std::vector<std::string>(values.begin() + 4, values.end()), c.from5) << c.type;
    EXPECT_EQ(documents::DocumentForm(documents::DocumentTypeNamed(c.type)->kind), c.form) << c.type;
  }
  // A separator line of the type list is no document and yields an empty list.
  EXPECT_TRUE(documents::DocumentPrintFields(Entry("————", "x", "1"), "演示单位").empty());
}

// Every form writes its PDF, whose text reads back as printed: the document's
// number (Latin letters with digits) whole, not cut at its first digit.
TEST(DocumentPrint, EveryFormWritesAPdf) {
  // Must come before the first form is drawn, as the printed text depends on the fonts available.
  platform::gdip::InstallFontSubstitutes();
  const std::string out = testsupport::OutputFolder("documents");
  // One type for each of the four forms: receipt, payment voucher, bank form and expense claim.
  // The type's prefix keeps their file names apart.
  for (const char* type : {"收货款", "付货款", "现金转存款", "借款报销"}) {
    std::string error;
    const std::string pdf = out + "/form_" + std::string(documents::DocumentTypeNamed(type)->prefix) + ".pdf";
    EXPECT_TRUE(documents::DocumentPrintToPdf(Filled(type), "演示单位", pdf, &error)) << type << ": " << error;
    EXPECT_TRUE(platform::FileExists(pdf)) << type;
    // Text extraction can yield nothing; then only the file's existence has been checked.
    if (const std::optional<std::string> text = testsupport::PdfText(pdf)) {
      for (const char* printed : {"NO：SH100305t3", "甲公司"})
        EXPECT_NE(text->find(printed), std::string::npos) << type << ": " << printed << " in\n" << *text;
    }
  }
  std::string error;
  // With no type there is no form to choose, so printing fails with the same message that posting
  // gives.
  EXPECT_FALSE(documents::DocumentPrintToPdf(Entry("", "x", "1"), "演示单位", out + "/none.pdf", &error));
  EXPECT_EQ(error, "请选择类型名称");
}

}  // namespace
