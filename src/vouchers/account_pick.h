#pragma once
// Writing a chosen account into a voucher line, with everything derived from
// it: the kind of line from the account's 属性, or from the line above for a
// detail account.
#include <string>

#include "core/unit_books.h"
#include "vouchers/voucher_line.h"

namespace vouchers {

// 属性 of a general account: 1 ordinary, 2 with three-column detail accounts,
// 3 multi-column. 0 when the chart has no such account or cannot be read.
int AccountAttribute(const core::UnitBooks& books, const std::string& account);

// A general account chosen for line `index`: the line's kind, colour, 行次,
// 方向 and 核算科目 are set from it and its 属性 (0 leaves the kind empty and
// the colour as it was). Returns true when the line became an allocation line.
bool PickGeneralAccount(VoucherLines& lines, std::size_t index, const std::string& account,
                        const std::string& direction, int attribute);

// A detail account chosen for line `index`. A line without 总账科目 becomes a
// detail line of the line above (its 方向 and 核算科目, 自动生成 on); an
// allocation line above it becomes an account line.
void PickDetailAccount(VoucherLines& lines, std::size_t index, const std::string& detailAccount);

}  // namespace vouchers
