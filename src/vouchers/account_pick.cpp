/*
 * Fills a voucher line from the account picked for it. AccountAttribute looks up the account's 属性
 * in the chart, and PickGeneralAccount turns such a number into the line's kind and colour.
 * PickDetailAccount works from the neighbouring line instead: it copies 方向 and 核算科目 down from the
 * line above, so that line has to be filled first. Both pick functions change the lines in place
 * and do nothing when the index is past the end.
 */
#include "account_pick.h"

#include "core/table_walk.h"
#include "platform/table/record.h"
#include "platform/table/table.h"

namespace vouchers {

int AccountAttribute(const core::UnitBooks& books, const std::string& account) {
  const core::ScopedTable chart = books.Open(books.Accounts());
  if (!chart) return 0;
  int attribute = 0;
  // A chart that cannot be read up to the account gives it none, as a missing account.
  const core::Reading<std::size_t> search = core::SearchTable(*chart, [&](const platform::Record& r) {
    if (r.Text("总账科目") != account) return true;
    const double v = r.Num("属性");
    // The field is a double compared exactly, so 4 or 2.5 leaves the attribute at 0.
    if (v == 1 || v == 2 || v == 3) attribute = static_cast<int>(v);
    return false;
  });
  return search ? attribute : 0;
}

bool PickGeneralAccount(VoucherLines& lines, std::size_t index, const std::string& account,
                        const std::string& direction, int attribute) {
  if (index >= lines.size()) return false;
  VoucherLine& line = lines[index];
  line.kind.clear();
  line.detailAccount.clear();
  line.account = account;
  line.lineNo = static_cast<int>(index) + 1;
  line.direction = direction;
  line.bookedAccount = account;
  line.generated = false;
  line.fromStore = false;
  switch (attribute) {
    case 1: line.kind = kOrdinaryLine; break;
    case 2: line.kind = kAccountLine; break;
    case 3: line.kind = kAllocationLine; break;
    default: return false;
  }
  line.amountColour = ColourOfKind(line.kind);
  return attribute == 3;
}

void PickDetailAccount(VoucherLines& lines, std::size_t index, const std::string& detailAccount) {
  if (index >= lines.size()) return;
  VoucherLine& line = lines[index];
  line.detailAccount = detailAccount;
  line.lineNo = static_cast<int>(index) + 1;
  // The first line has the heading above it, which is never an account line.
  VoucherLine* above = index > 0 ? &lines[index - 1] : nullptr;
  const bool detailLine = line.account.empty();
  // Under an allocation or account line, a detail line keeps the colour it had; a line with its
  // own 总账科目 gets the ordinary colour.
  if (above && above->kind == kAllocationLine && detailLine) {
    above->kind = kAccountLine;
    above->amountColour = kAccountLineColour;
  } else if (!(above && above->kind == kAccountLine && detailLine)) {
    line.amountColour = kOrdinaryColour;
  }
  line.kind = kOrdinaryLine;
  if (detailLine) {
    line.direction = above ? above->direction : std::string();
    line.bookedAccount = above ? above->bookedAccount : std::string();
    line.generated = true;
  }
}

}  // namespace vouchers
