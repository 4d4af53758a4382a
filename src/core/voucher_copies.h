#pragma once
// The voucher window's work copy of "pz.edb" (UnitBooks::VoucherMonthTable,
// the chosen month's lines) and the note that ties it to a state of it:
// "pz.edb" carries a random note, the month table "<month>|<year>|<that note>".
// A month table whose note does not match is made anew when the window lists
// the month. The table layer drops a note with every save that changes records
// without setting it again, so a writer that knows nothing of the copy leaves
// it stale, never wrong.
//
// Every write of voucher lines goes through core::WriteVoucherLines, which
// keeps the copy in step inside its transaction by the functions below.
#include <compare>
#include <string>
#include <vector>

#include "core/unit_books.h"
#include "platform/table/table.h"

namespace core {

// Year, month and number of one voucher.
struct VoucherKey {
  int year = 0;
  int month = 0;
  int number = 0;
  friend auto operator<=>(const VoucherKey&, const VoucherKey&) = default;
};

// The month table's note for the lines of that year and month of "pz.edb" in
// the state `linesNote` names; empty when "pz.edb" has no note.
std::string VoucherMonthNote(int year, int month, const std::string& linesNote);
// A fresh random note for "pz.edb".
std::string NewVoucherLinesNote();

// Inside the transaction of a command that changed "pz.edb": gives "pz.edb" a
// new note and, when the month table was in step with it, makes it hold what
// "pz.edb" now holds of the listed vouchers of its month (their lines as they
// are there, appended; the ones it no longer has removed), carrying its note
// over to the new one. A month table that was not in step, or cannot be read
// or written, keeps its old note and is made anew when next listed; so does
// it when the list is long (some dozens of vouchers), where a new copy costs
// less. An empty list only carries the note over: for a change that was made
// to the month table as to "pz.edb". False when "pz.edb" cannot take its new
// note.
bool FollowChangedVouchers(const UnitBooks& books, const std::vector<VoucherKey>& vouchers);

// Empties the month table and carries its note over, for a command that
// emptied "pz.edb" inside its transaction; false as above.
bool FollowEmptiedVoucherLines(const UnitBooks& books);

// Whether the file at `path` is a work copy of voucher lines (by its name):
// the month table, or a copy of a whole year that earlier versions of the
// window kept beside it. Copies are made again from "pz.edb" whenever they are
// missing, so an archive of the data leaves them out.
bool IsVoucherCopyFile(const std::string& path);

}  // namespace core
