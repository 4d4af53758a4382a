#pragma once
// The files a data folder's books are made of, described once. Each module
// lists the tables and the other files it keeps in the data folder
// (`BookFiles`) beside the code that makes them; data management joins the
// lists, and everything that makes, copies, checks or clears a data folder
// reads that one description: the template folder, the first run, the
// backups, the restore's and import's checks and the start's removal of stale
// copies. A file no list names is not part of the books.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/table/table_types.h"

namespace core {

// What a file is, which bounds its size.
enum class BookFileKind {
  Table,     // a ".edb" table
  Marker,    // an empty file that marks a state ("cdk/cdk.edb")
  Settings,  // a settings file (".ini")
  PageFile,  // a grid page or page layout (".grd")
  Index,     // a table's index (".enx")
};

// How a name in its folder is matched.
enum class BookNaming {
  Exact,        // the name itself: "gzjl.edb"
  AnyAccount,   // an account's name, then the name: "管理费用fzpz.edb"
  YearLetters,  // a year written as letters, then the name: "bjbdcwltt.edb"
};

// How a table's fields are held against `fields`.
enum class BookLayout {
  Exact,  // these fields, of these kinds, in this order, and no other
  Holds,  // these fields, of these kinds, in this order, among fields the user designs
  Free,   // any fields: the program only carries it, or reads it by whatever fields it has
};

// Which of the installation's passwords a table is sealed with, by the
// setting that holds it. The books know one: the installation's table
// password ([passwords] tables of "tavrin.conf", the built-in value where the
// file names none; core::InstallationSettings::tablePassword), which every
// table of every module is sealed with and which every reader of the books
// opens them with. A table sealed otherwise would name its own here.
enum class BookPassword {
  Tables,
};

// The folder of the files every accounting unit carries, one per unit code:
// "hsk/<code>".
inline constexpr const char* kEachUnitFolder = "hsk/<code>";

// What the deletion of an account or a detail does with the rows of a table
// that belong to it.
enum class AccountRows {
  Defining,  // the chart's own rows (the account, its details, columns and schemes): they go with it
  Recorded,  // lines and postings: one with an amount keeps it from going; the rows stay
  Balances,  // period balances: one with an amount keeps it from going; the others go with it
};

// The fields of a table's rows that name an account of the unit's chart, read
// by every rename and deletion of an account, a detail or a column. An empty
// `account` names none.
struct AccountFields {
  std::string account;              // the account a row belongs to: its figures and its detail are that account's
  std::vector<std::string> naming;  // further fields that hold an account's name, renamed with it
  std::string detail;               // the row's detail account or column of `account`; empty when none
  AccountRows rows = AccountRows::Recorded;
};

struct BookFile {
  std::string folder;  // below the data folder: "gzk", "cdk", "hsk" (the ledger root) or kEachUnitFolder
  std::string name;    // the file name, or what follows the account or year for a pattern
  BookNaming naming = BookNaming::Exact;
  BookFileKind kind = BookFileKind::Table;
  BookLayout layout = BookLayout::Free;
  std::vector<platform::FieldDef> fields;        // the layout's fields (Exact, Holds)
  BookPassword password = BookPassword::Tables;  // a table's seal
  // Every data folder holds it from its first run on: a backup makes it first
  // (or is refused), a restore refuses an archive without it.
  bool everyDataFolder = false;
  // The template folder "ys" is made with it (for each unit, in the demo unit's folder).
  bool inTemplate = false;
  // False for a copy earlier versions kept that nothing reads any more: the
  // start removes it from the data folder, a restore from what it unpacked.
  bool kept = true;
  // A file of each unit's folder that a new unit's copy of the template starts
  // without records (its chart, its vouchers, its balances).
  bool emptyInNewUnit = false;
  // An index: the table of its folder it orders and the field it is keyed on.
  std::string indexedTable;
  std::string indexKey;
  // A table whose rows name accounts of the unit's chart: in which fields.
  AccountFields accountFields;
};
using BookFiles = std::vector<BookFile>;

// A table of that declaration (`file` is the name), in `folder`.
BookFile BookTable(const char* folder, const platform::TableDef& def, BookLayout layout = BookLayout::Exact);
// A file of another kind, by its name.
BookFile BookOtherFile(const char* folder, std::string name, BookFileKind kind);
// An index of the table `table` (its name) in `folder`, keyed on `key`.
BookFile BookIndex(const char* folder, std::string name, std::string table, std::string key);

// The largest a file of that kind can be (a year of a million voucher lines
// takes a few hundred MiB; a settings file or a grid page a few KiB).
std::uint64_t MostBytesOf(BookFileKind kind);

// Whether a folder name is a unit code: up to nine digits.
bool IsUnitCodeName(const std::string& name);

// Whether `leaf` (a file's name alone) is its name, or one of its pattern.
bool NamesLeaf(const BookFile& file, const std::string& leaf);

// Whether `relative` (a path below a data folder, "/" between its parts:
// "hsk/1001/pz.edb") is a file of that description.
bool NamesFile(const BookFile& file, const std::string& relative);
// The first of `files` that `relative` is one of, else null.
const BookFile* FindBookFile(const BookFiles& files, const std::string& relative);

// Its place below a data folder: the unit folder of `unitCode` for a file
// every unit carries ("hsk/1001/zzkm.edb"). A pattern's `name` stands alone.
std::string BookFilePlace(const BookFile& file, const std::string& unitCode);

// Why the fields of a table at a file of that description break its layout
// ("应有6个字段，它有5个", "第3个字段应为“总账科目”"), else empty.
std::string BookLayoutBreak(const BookFile& file, const std::vector<platform::FieldDef>& found);

}  // namespace core
