#pragma once
// The typed boxes of a document against the fixed-width fields a save writes
// them into, checked before anything is written.
#include <string>
#include <vector>

#include "documents/document_entry.h"
#include "vouchers/voucher_line.h"

namespace documents {

// The refusal of the first box too long for a field it goes into, named by the
// box's label, or "": the number (单据号 of the document and reconciliation
// tables, 单据编号 of the voucher lines), the party (单位名称, and 明细科目
// where a line posts to it, as do the bank account and the expense account),
// the maker (制单人) and the purpose, which every line's 摘要 holds after the
// words the line puts before it.
std::string CheckDocumentWidths(const DocumentEntry& e, const std::vector<vouchers::VoucherLine>& lines);

}  // namespace documents
