#pragma once
// A unit's stored voucher summaries "zzk.edb": the table's declaration, its
// creation beside "pz.edb", reading the voucher lines and the postings of a
// month, and saving a summary.
#include <optional>
#include <string>
#include <vector>

#include "core/book_registry.h"
#include "core/module_table.h"
#include "core/tables_made_on_demand.h"
#include "core/typed_reading.h"
#include "core/unit_books.h"
#include "core/unit_tables.h"
#include "ledgers/summary_reading.h"
#include "platform/table/table_types.h"
#include "vouchers/voucher_summary.h"
#include "vouchers/voucher_tables.h"

namespace vouchers {

using ledgers::MonthSummaries;
using ledgers::ReadMonthLines;
using ledgers::ReadMonthSummaries;
using ledgers::ReadPostings;

// Creates an empty "zzk.edb" with the voucher table's password when it is
// missing; false when it cannot (the reason in platform::TableLastError()).
bool EnsurePostingTable(const core::UnitBooks& place);

// The stored summaries "hsk/<code>/zzk.edb" of each of `units` in `dataFolder`,
// made by EnsurePostingTable, sealed with `password`.
core::TablesMadeOnDemand SummaryTablesMadeOnDemand(const std::string& dataFolder,
                                                   const core::ModuleTablePassword& password,
                                                   const std::vector<std::string>& units);

// The files of the books this module keeps in each unit folder (the stored
// summaries are the books' own, core::UnitBookFiles): the voucher window's
// month copy, the year copy earlier versions kept (not kept: the start and a
// restore remove it) and the unit's print and layout settings "dycc.ini".
core::BookFiles VoucherBookFiles();

// The highest 号 of the month's unmarked lines of "pz.edb", 0 when it has
// none; the reason naming the file when the table cannot be read whole or has
// no 号.
core::Reading<int> HighestVoucherNumber(const core::UnitBooks& place, int year, int month);

// The line over a month's summaries, "2024年5月共有凭证12张", of the period
// boxes' texts (0 vouchers when they give no month); the reason when the
// month's voucher lines cannot be read whole, never a count of part of them.
core::Reading<std::string> MonthCountLine(const core::UnitBooks& place, const std::string& yearText,
                                          const std::string& monthText);

// The stored postings of one summary, in table order (none when it is not
// stored; a table not there yet holds no summary); refused naming the file
// when the table cannot be read.
core::Reading<std::vector<SummaryPosting>> ReadSummary(const core::UnitBooks& place, const SummaryKey& key);

// What a correction of stored vouchers says when stored summaries covering
// one of `changed` (SummaryHoldsVoucher) no longer agree with the vouchers
// (SummariseAgainNotice of their keys); empty when none do. When a table
// cannot be read nobody can tell: the notice says so, naming the table. The
// correction itself stands, and the stored summaries are never changed here.
std::string SummariseAgainNotice(const core::UnitBooks& place, const std::vector<VoucherId>& changed);

enum class SummarySave { Saved, Duplicate, Failed };

// Stores a summary's postings under the (年, 月, 号) they carry, in one table
// transaction; a summary of that key already stored gives Duplicate and
// changes nothing. Blank rows are never stored.
SummarySave SaveSummary(const core::UnitBooks& place, const std::vector<SummaryPosting>& postings);

enum class SummaryChange {
  Done,
  Missing,   // nothing stored under the key
  Mismatch,  // the postings are no computation of that summary (none, or of another key)
  Failed,    // a table could not be read or written; nothing changed
};

// Replaces the stored summary `key` by `postings` in one table transaction.
// Only postings computed for that very key replace it (blank rows dropped), so
// an empty or foreign computation can never wipe a stored summary.
SummaryChange ModifySummary(const core::UnitBooks& place, const SummaryKey& key,
                            const std::vector<SummaryPosting>& postings);

// Removes the stored summary `key` in one table transaction.
SummaryChange DeleteSummary(const core::UnitBooks& place, const SummaryKey& key);

}  // namespace vouchers
