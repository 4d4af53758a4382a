#pragma once
// The voucher window's two work copies of "pz.edb" (UnitBooks::VoucherYearStore
// and VoucherMonthTable) and the notes that tie them to a state of it: "pz.edb"
// carries a random note, the year store "<year>|<that note>", the month table
// "<month>|<the store's note>". A copy whose note does not match is made anew
// when the window opens it. The table layer drops a note with every save that
// changes records without setting it again, so a writer that knows nothing of
// the copies leaves them stale, never wrong.
//
// Every write of voucher lines goes through core::WriteVoucherLines, which
// keeps the copies in step inside its transaction by the functions below.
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

std::string VoucherStoreNote(int year, const std::string& linesNote);
std::string VoucherMonthNote(const std::string& storeNote, int month);
// A fresh random note for "pz.edb".
std::string NewVoucherLinesNote();

// Inside the transaction of a command that changed "pz.edb": gives "pz.edb" a
// new note and makes each copy that was in step with it hold what "pz.edb" now
// holds of the listed vouchers (their lines as they are there, appended; the
// ones it no longer has removed), carrying the copy's note over to the new
// one. A copy that was not in step, or cannot be read or written, keeps its
// old note and is made anew at the next open; so do both when the list is
// long (some dozens of vouchers), where a new copy costs less.
// An empty list only carries the notes over: for a change that was made to the
// copies as to "pz.edb". False when "pz.edb" cannot take its new note.
bool FollowChangedVouchers(const UnitBooks& books, const std::vector<VoucherKey>& vouchers);

// Empties both copies and carries their notes over, for a command that emptied
// "pz.edb" inside its transaction; false as above.
bool FollowEmptiedVoucherLines(const UnitBooks& books);

// Whether the file at `path` is one of the two copies (by its name). They are
// made again from "pz.edb" whenever they are missing, so an archive of the
// data leaves them out: they are as large as the year's lines themselves.
bool IsVoucherCopyFile(const std::string& path);

}  // namespace core
