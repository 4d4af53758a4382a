#pragma once
// A unit's stored voucher summaries "zzk.edb": the table's declaration, its
// creation beside "pz.edb", reading the voucher lines and the postings of a
// month, and saving a summary.
#include <optional>
#include <string>
#include <vector>

#include "platform/table/table_types.h"
#include "vouchers/voucher_summary.h"
#include "vouchers/voucher_tables.h"

namespace vouchers {

const platform::TableDef& PostingTableDef();  // "zzk.edb"
std::string PostingTablePath(const VoucherPlace& place);

// Creates an empty "zzk.edb" with the voucher table's password when it is
// missing; false when it cannot (the reason in platform::TableLastError()).
bool EnsurePostingTable(const VoucherPlace& place);

// The lines of "pz.edb" of a year and month, in table order; none when the
// table cannot be read.
std::optional<VoucherLines> ReadMonthLines(const VoucherPlace& place, int year, int month);

// The stored postings of a year and month, in table order.
std::optional<std::vector<SummaryPosting>> ReadPostings(const VoucherPlace& place, int year, int month);

enum class SummarySave { Saved, Duplicate, Failed };

// Stores a summary's postings under the (年, 月, 号) they carry, in one table
// transaction; a summary of that key already stored gives Duplicate and
// changes nothing. Blank rows are never stored.
SummarySave SaveSummary(const VoucherPlace& place, const std::vector<SummaryPosting>& postings);

}  // namespace vouchers
