#pragma once
// Where financial documents are kept: the per-year document tables of the
// program's documents folder "cwk", the counterparty tables whose balances a
// document changes, and the two reconciliation tables of "dzk".
#include <optional>
#include <string>
#include <string_view>

#include "core/book_registry.h"
#include "core/unit_books.h"
#include "documents/document_types.h"
#include "platform/table/table_types.h"

namespace documents {

// The books a document posts to and the folders of its tables.
struct DocumentPlace {
  core::UnitBooks books;       // the unit: its "pz.edb", the program folder, the table password
  std::string customerFolder;  // "khsz.edb"
  std::string SupplierFolder() const { return books.ProgramFolder() + "/gyk"; }
  std::string DocumentsFolder() const { return books.ProgramFolder() + "/cwk"; }
};

// The year of a year box: digits only, 1 to 9999; none for anything else.
std::optional<int> DocumentYear(std::string_view yearText);
// The document table of a year box's year: "<letters of the year>cwltt.edb" in
// the documents folder; none when the box holds no valid year, so that no
// typed text ever becomes part of a path.
std::optional<std::string> DocumentTablePath(const DocumentPlace& place, std::string_view yearText);

// The document record: date, number, party, amount, reconciliation text, details.
const platform::TableDef& DocumentTableDef();
// The rows of "spdzd.edb" (receipts) and "gjdzd.edb" (payments).
const platform::TableDef& ReconciliationTableDef();
// The files of the books this module keeps: the per-year document tables,
// the reconciliation tables, each unit's travel claims and the borrower table
// "gyk/yssz.edb", which a staff loan or its settlement rewrites.
core::BookFiles DocumentBookFiles();
// The counterparty fields a save reads and changes.
inline constexpr const char* kPartyCodeField = "单位编号";
inline constexpr const char* kPartyLastNumberField = "上次单据号";
inline constexpr const char* kPartyBalanceField = "挂账金额";

enum class ReconciliationBook { None, Receipts, Payments };
// The reconciliation table of a book; empty for None.
std::string ReconciliationTablePath(const DocumentPlace& place, ReconciliationBook book);
// The counterparty table that a document of this kind changes; empty when none.
std::string PartyTablePath(const DocumentPlace& place, DocumentKind kind);

// The documents of the table stored for a day; none when the table exists and
// cannot be read (a missing table holds none).
std::optional<int> CountDocumentsOn(const DocumentPlace& place, const std::string& tablePath,
                                    const platform::DateTime& day, std::string* error = nullptr);
// Whether the table holds that number; none when it cannot be read.
std::optional<bool> DocumentNumberTaken(const DocumentPlace& place, const std::string& tablePath,
                                        const std::string& number, std::string* error = nullptr);

}  // namespace documents
