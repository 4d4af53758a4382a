#pragma once
// The voucher a saved document posts: two or three lines by the rules of its
// type, checked to balance before anything is written.
#include <string>
#include <vector>

#include "accounts/posting_accounts.h"
#include "documents/document_entry.h"
#include "vouchers/voucher_line.h"

namespace documents {

// A document whose date boxes make no day is neither posted nor stored.
inline constexpr const char* kWrongDocumentDay = "请填写正确的日期";

struct DocumentPostings {
  vouchers::VoucherLines lines;
  std::string refusal;                   // why the document cannot be posted; empty when it can
  std::vector<std::string> detailBoxes;  // per line: the label of the box its 明细科目 comes from, or empty
};

// The lines of the document's voucher `voucherNumber`, made by `operatorName`,
// its cash lines on `cashAccount` (the unit's cash account),
// or the refusal: a type text that names no type ("请选择类型名称"), date boxes
// that make no day (ReadDocumentDay: kWrongDocumentDay), an amount
// box whose text is no amount (naming the box), a loan settlement without a
// settlement direction ("请确定一种资金平衡情况") or whose amounts do not fit
// it ("资金平衡选择错误"), lines whose debits and credits would differ
// ("借贷金额不平衡，不能保存") or that post nothing ("金额为零，不能保存").
// The lines are dated by the date boxes.
DocumentPostings PostDocument(const DocumentEntry& entry, const std::string& cashAccount,
                              const std::string& operatorName, int voucherNumber);

// Empty when every line's 明细科目 fits its account as the voucher window's
// rule has it (accounts::PostingChart::FitOfDetail), otherwise why not, asking
// for the box to fill by its label: "“银行存款”有明细科目，请选择银行账号",
// "“管理费用”是多栏科目，请选择费用科目". A line whose detail no box gives (cash
// on a chart that gives cash detail accounts, a multi-column 营业外收入) is
// refused for the voucher window, saying whether the account wants a detail
// account or a column.
std::string CheckPostedDetails(const DocumentPostings& postings, const accounts::PostingChart& chart);

}  // namespace documents
