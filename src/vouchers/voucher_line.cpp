/*
 * Converts voucher lines to table values and back. Writing goes by position and reading by field
 * name, so a changed field has to be changed in both functions. The colour is not written; it is
 * worked out again from the kind when a line is read.
 */
#include "voucher_line.h"

#include "core/whole_number.h"

namespace vouchers {

using platform::Value;

namespace {

core::Money AmountOf(const platform::Record& r, const char* field) {
  core::Money m = core::Money::FromDouble(r.Num(field));
  return m.IsValid() ? m : core::Money{};
}

}  // namespace

// The match is exact; an empty or unknown kind gets the ordinary colour.
std::uint32_t ColourOfKind(const std::string& kind) {
  if (kind == kAccountLine) return kAccountLineColour;
  if (kind == kAllocationLine) return kAllocationColour;
  return kOrdinaryColour;
}

// The order is the contract: values carry no names, so one inserted in the middle shifts all that
// follow. Positions also agree with the grid column constants, such as 4 for lineNo, 6 for
// narration and 11 for credit. Refused cell texts are not passed on, so a caller must check them
// before writing.
std::vector<platform::FieldValue> LineToValues(const VoucherLine& l) {
  return {Value(l.year),
          Value(l.month),
          Value(l.day),
          Value(l.number),
          Value(l.lineNo),
          Value(l.kind),
          Value(l.narration),
          Value(l.account),
          Value(l.bookedAccount),
          Value(l.detailAccount),
          Value(l.debit.ToDouble()),
          Value(l.credit.ToDouble()),
          Value(l.direction),
          Value(l.spare1.ToDouble()),
          Value(l.spare2.ToDouble()),
          Value(l.attachments),
          Value(l.chief),
          Value(l.cashier),
          Value(l.reviewer),
          Value(l.maker),
          Value(l.balance.ToDouble()),
          Value(l.reconciliation),
          Value(l.documentNumber),
          Value(l.payrollSet),
          Value(l.generated)};
}

VoucherLine LineFromRecord(const platform::Record& r) {
  VoucherLine l;
  l.year = core::ReadWholeNumber(r, "年");
  l.month = core::ReadWholeNumber(r, "月");
  l.day = core::ReadWholeNumber(r, "日");
  l.number = core::ReadWholeNumber(r, "号");
  l.lineNo = core::ReadWholeNumber(r, "行次");
  l.kind = r.Text("颜色");
  l.narration = r.Text("摘要");
  l.account = r.Text("总账科目");
  l.bookedAccount = r.Text("核算科目");
  l.detailAccount = r.Text("明细科目");
  l.debit = AmountOf(r, "借方金额");
  l.credit = AmountOf(r, "贷方金额");
  l.direction = r.Text("方向");
  l.spare1 = AmountOf(r, "备用金额1");
  l.spare2 = AmountOf(r, "备用金额2");
  l.attachments = core::ReadWholeNumber(r, "附件");
  l.chief = r.Text("会计主管");
  l.cashier = r.Text("出纳");
  l.reviewer = r.Text("审核");
  l.maker = r.Text("制单");
  l.balance = AmountOf(r, "余额");
  l.reconciliation = r.Text("对账信息");
  l.documentNumber = r.Text("单据编号");
  l.payrollSet = r.Text("工资结构");
  l.generated = r.Logical("自动生成");
  // Must follow the reading of kind, from which the colour is derived.
  l.amountColour = ColourOfKind(l.kind);
  l.fromStore = true;
  return l;
}

}  // namespace vouchers
