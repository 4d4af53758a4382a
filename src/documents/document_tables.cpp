/*
 * Decides where documents, reconciliation rows and party balances are stored, and what columns
 * their tables have. Year text becomes a validated number, which names the document table of that
 * year; the document kind or reconciliation book picks the other paths. An empty path means there
 * is nothing to write there, while an empty optional means unusable input or a failed read. The
 * two queries at the end scan a year's table to number a new document and to refuse a duplicate
 * number.
 */
#include "documents/document_tables.h"

#include "core/data_folders.h"
#include "core/table_walk.h"
#include "core/year_letters.h"
#include "documents/travel_claim_store.h"
#include "platform/table/table.h"
#include "platform/text/number_text.h"

namespace documents {

using platform::FieldType;

std::optional<int> DocumentYear(std::string_view yearText) {
  int year = 0;
  // Signs, blanks and decimal points are refused here, whatever the parser would accept. Empty
  // text passes this loop and is left to ParseInteger.
  for (char c : yearText)
    if (c < '0' || c > '9') return std::nullopt;
  if (!platform::ParseInteger(yearText, 1, 9999, year)) return std::nullopt;
  return year;
}

// Only builds the path; whether the table exists is not checked. Callers have to test for an
// unreadable year before using the result.
std::optional<std::string> DocumentTablePath(const DocumentPlace& place, std::string_view yearText) {
  const std::optional<int> year = DocumentYear(yearText);
  if (!year) return std::nullopt;
  // Named by the year's own digits, so "02024" and "2024" are the same table.
  return place.DocumentsFolder() + "/" + core::DigitsToLetters(std::to_string(*year)) + "cwltt.edb";
}

// Built on the first call and kept until the program ends, so the reference may be held.
// AppendDocumentRecord passes its six values in this order without naming fields, so a column
// moved here has to be moved there too.
const platform::TableDef& DocumentTableDef() {
  static const platform::TableDef def{"cwltt.edb",
                                      {{"日期", FieldType::DateTime},
                                       {"单据号", FieldType::Text, 30},
                                       {"单位名称", FieldType::Text, 100},
                                       {"金额", FieldType::Double},
                                       {"对账信息", FieldType::Memo},
                                       {"单据明细", FieldType::Memo}}};
  return def;
}

// A save fills the first six columns by position, with the document's amount as both 发生金额 and
// 对账金额. The four columns after them get no value then, so new required values belong in
// AppendReconciliationRow as well.
const platform::TableDef& ReconciliationTableDef() {
  static const platform::TableDef def{"spdzd.edb",
                                      {{"日期", FieldType::DateTime},
                                       {"单据号", FieldType::Text, 30},
                                       {"单位名称", FieldType::Text, 100},
                                       {"制单人", FieldType::Text, 20},
                                       {"发生金额", FieldType::Double},
                                       {"对账金额", FieldType::Double},
                                       {"对账日期", FieldType::DateTime},
                                       {"对账人", FieldType::Text, 20},
                                       {"对账结果", FieldType::Text, 40},
                                       {"备注", FieldType::Text, 100}}};
  return def;
}

core::BookFiles DocumentBookFiles() {
  core::BookFiles files{core::BookTable(core::kDocumentsFolder, DocumentTableDef())};
  // Applies to the entry just added, so it has to come before the next push_back. The tables are
  // named after their year, not by the plain name in the definition.
  files.back().naming = core::BookNaming::YearLetters;
  // Both books share one set of fields and differ only in file name, so a change to the definition
  // reaches receipts and payments alike.
  for (const char* book : {"spdzd.edb", "gjdzd.edb"})
    files.push_back(core::BookTable(core::kReconciliationFolder, {book, ReconciliationTableDef().fields}));
  files.push_back(core::BookTable(core::kEachUnitFolder, TravelClaimTableDef()));
  // The borrowers are a counterparty list the user keeps: a save needs the
  // party's code and rewrites its last number and balance, all as text.
  files.push_back(core::BookTable(core::kSuppliersFolder,
                                  {"yssz.edb",
                                   {{kPartyCodeField, FieldType::Text, 12},
                                    {"单位名称", FieldType::Text, 80},
                                    {kPartyLastNumberField, FieldType::Text, 20},
                                    {kPartyBalanceField, FieldType::Text, 20}}},
                                  core::BookLayout::Holds));
  return files;
}

// The file names have to match those listed in DocumentBookFiles. For None the path is empty, and
// SaveDocument then writes no reconciliation row.
std::string ReconciliationTablePath(const DocumentPlace& place, ReconciliationBook book) {
  switch (book) {
    case ReconciliationBook::Receipts:
      return core::DataSubfolder(place.books.ProgramFolder(), core::kReconciliationFolder) + "/spdzd.edb";
    case ReconciliationBook::Payments:
      return core::DataSubfolder(place.books.ProgramFolder(), core::kReconciliationFolder) + "/gjdzd.edb";
    case ReconciliationBook::None: break;
  }
  return {};
}

// The kinds with a path here are those for which EffectOf changes the party's balance.
// SaveDocument skips the balance when the path is empty, so a kind added there but not here would
// be saved without it and without any message.
std::string PartyTablePath(const DocumentPlace& place, DocumentKind kind) {
  switch (kind) {
    case DocumentKind::GoodsPayment: return place.SupplierFolder() + "/gysz.edb";
    case DocumentKind::StaffLoan:
    case DocumentKind::LoanSettlement: return place.SupplierFolder() + "/yssz.edb";
    default: return {};
  }
}

std::optional<int> CountDocumentsOn(const DocumentPlace& place, const std::string& tablePath,
                                    const platform::DateTime& day, std::string* error) {
  // Both sides are cut to the date, so a record stored with a time of day still counts for its
  // day.
  const platform::DateTime wanted = platform::DateOnly(day);
  std::size_t count = 0;
  if (!place.books.ReadWholeIfPresent(
          tablePath,
          [&](platform::TableHandle h) {
            return core::WalkTable(h, [&](const platform::Record& r) {
              if (platform::DateOnly(r.Date("日期")) == wanted) ++count;
            });
          },
          error))
    return std::nullopt;
  // Still 0 when the read succeeds without visiting a record, which makes the day's first number
  // 1. Documents numbered by hand count too, because only the date is compared.
  return static_cast<int>(count);
}

// Has three outcomes: no value when the table could not be read, otherwise true or false. Test the
// optional itself before its content, as SaveDocument does, or a failed read would pass for an
// answer.
std::optional<bool> DocumentNumberTaken(const DocumentPlace& place, const std::string& tablePath,
                                        const std::string& number, std::string* error) {
  std::size_t taken = 0;
  if (!place.books.ReadWholeIfPresent(
          tablePath,
          [&](platform::TableHandle h) {
            return core::WalkTable(h, [&](const platform::Record& r) {
              // Compared as exact text over the whole year's table, whatever the date: "1" and
              // "01" are different numbers.
              if (r.Text("单据号") == number) ++taken;
            });
          },
          error))
    return std::nullopt;
  return taken > 0;
}

}  // namespace documents
