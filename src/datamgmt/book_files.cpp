/*
 * Joins the file lists of the program's modules into one catalogue and answers from it what
 * belongs in a data folder. The lookups by path, the size check on archive entries, the field
 * check on tables and the removal of retired files all read this one list. It is built at the
 * first use and does not change afterwards. Paths are relative to the data folder and use forward
 * slashes.
 */
#include "datamgmt/book_files.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <iterator>

#include "core/data_folders.h"
#include "core/scoped_table.h"
#include "core/unit_tables.h"
#include "core/voucher_copies.h"
#include "datamgmt/demo_tables.h"
#include "documents/document_tables.h"
#include "operators/operator_tables.h"
#include "payroll/payroll_tables_made_on_demand.h"
#include "personnel/personnel_tables_made_on_demand.h"
#include "platform/fs/file_ops.h"
#include "platform/table/table.h"
#include "platform/text/disk_space_text.h"
#include "platform/text/quoted_name.h"
#include "statements/statement_table.h"
#include "vouchers/summary_tables.h"

namespace datamgmt {

namespace fs = std::filesystem;

namespace {

// A module whose list is left out here has its files treated as foreign: IsBookFile denies them
// and ArchiveEntryFault refuses an archive that holds them in a folder. `files` is a copy of each
// list, so its entries can be moved out.
core::BookFiles JoinBookFiles() {
  core::BookFiles all;
  for (core::BookFiles files : {operators::OperatorBookFiles(), core::UnitBookFiles(), vouchers::VoucherBookFiles(),
                                statements::StatementBookFiles(), documents::DocumentBookFiles(),
                                payroll::PayrollBookFiles(), personnel::PersonnelBookFiles(), DemoBookFiles()})
    all.insert(all.end(), std::make_move_iterator(files.begin()), std::make_move_iterator(files.end()));
  return all;
}

// Every regular file below `folder`, by its path below it ("gzk/gzjl.edb"), in name order.
std::vector<std::string> FilesBelow(const std::string& folder) {
  // A folder that cannot be opened gives an empty list. Links are not followed to their target and
  // so are not listed. The sorting makes BookLayoutFault name the same table first on every run.
  std::vector<std::string> files;
  std::error_code ec;
  for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
    if (it->symlink_status(ec).type() == fs::file_type::regular)
      files.push_back(fs::relative(it->path(), folder, ec).generic_string());
  std::sort(files.begin(), files.end());
  return files;
}

}  // namespace

const core::BookFiles& DataFolderBookFiles() {
  static const core::BookFiles files = JoinBookFiles();
  return files;
}

// Empty stands for three cases alike: an unknown path, a file that is no table, and a table whose
// layout is free.
std::vector<platform::FieldDef> BookTableLayout(const std::string& relative) {
  const core::BookFile* file = core::FindBookFile(DataFolderBookFiles(), relative);
  if (!file || file->kind != core::BookFileKind::Table || file->layout == core::BookLayout::Free) return {};
  return file->fields;
}

bool IsBookFile(const std::string& relative) { return core::FindBookFile(DataFolderBookFiles(), relative); }

bool IsPackedBookFile(const std::string& relative) {
  // Copies of vouchers are book files too, but are not packed.
  return IsBookFile(relative) && !core::IsVoucherCopyFile(relative);
}

std::vector<core::BookFile> IndexesOf(const std::string& relative) {
  std::vector<core::BookFile> indexes;
  // An index is found through the table it names: folder "gzk" with indexed table "gzjl.edb"
  // matches "gzk/gzjl.edb".
  for (const core::BookFile& file : DataFolderBookFiles())
    if (file.kind == core::BookFileKind::Index && file.folder + "/" + file.indexedTable == relative)
      indexes.push_back(file);
  return indexes;
}

bool HoldsBookTable(const std::string& path, const std::string& relative) {
  const core::BookFile* file = core::FindBookFile(DataFolderBookFiles(), relative);
  // A null pointer converts to false and a table's entry to true, so for a table the name alone
  // decides and `path` is not looked at.
  if (!file || file->kind == core::BookFileKind::Table) return file;
  std::error_code ec;
  // A marker counts as a table only when it has content. When the size cannot be read, file_size
  // returns the largest value, which would pass as content without the check of `ec`.
  return file->kind == core::BookFileKind::Marker && fs::file_size(path, ec) > 0 && !ec;
}

std::string ArchiveEntryFault(const std::vector<platform::ZipEntrySize>& entries) {
  for (const platform::ZipEntrySize& entry : entries) {
    // Folder entries and files at the top level, such as "cdk.ini", are not in question here.
    if (entry.name.ends_with('/') || entry.name.find('/') == std::string::npos) continue;
    const core::BookFile* file = core::FindBookFile(DataFolderBookFiles(), entry.name);
    if (!file)
      return "其中的" + platform::QuotedName(entry.name) +
             (entry.name.ends_with(".edb") ? "不是账套的数据表" : "不是账套的文件");
    // An empty marker of an earlier data folder may have been a table by that name.
    const std::uint64_t most =
        core::MostBytesOf(file->kind == core::BookFileKind::Marker ? core::BookFileKind::Table : file->kind);
    // An entry of exactly `most` bytes still passes.
    if (entry.size > most)
      return "其中的" + platform::QuotedName(entry.name) + "有" +
             platform::DiskSpaceText(entry.size, platform::SpaceRounding::Up) + "，账套的文件不会这样大（最多" +
             platform::DiskSpaceText(most, platform::SpaceRounding::Up) + "）";
  }
  return {};
}

std::string BookLayoutFault(const std::string& folder, const std::string& password) {
  for (const std::string& name : FilesBelow(folder)) {
    const core::BookFile* file = core::FindBookFile(DataFolderBookFiles(), name);
    // Only tables with a fixed layout have fields to compare; unknown files are passed over
    // without a fault.
    if (!file || file->kind != core::BookFileKind::Table || file->layout == core::BookLayout::Free) continue;
    // A table that does not open is the data check's to name.
    const core::ScopedTable table(platform::TableOpen(folder + "/" + name, password));
    if (!table) continue;
    if (std::string why = core::BookLayoutBreak(*file, platform::TableFields(*table)); !why.empty())
      return platform::QuotedName(name) + "的字段与本程序所用的不同：" + why;
  }
  return {};
}

void RemoveRetiredBookFiles(const std::string& folder) {
  std::error_code ec;
  // The unit codes are gathered first, because one catalogue entry may stand for a file in each
  // unit's folder.
  std::vector<std::string> unitCodes;
  for (fs::directory_iterator it(fs::path(folder) / core::kUnitsFolder, ec); !ec && it != fs::directory_iterator();
       it.increment(ec))
    if (core::IsUnitCodeName(it->path().filename().string()) && it->is_directory(ec))
      unitCodes.push_back(it->path().filename().string());
  for (const core::BookFile& file : DataFolderBookFiles()) {
    // Only an exact name leads to a definite path, so entries named in another way are left alone,
    // as are those still kept.
    if (file.kept || file.naming != core::BookNaming::Exact) continue;
    std::vector<std::string> places;
    // With two unit folders such an entry gives two places; without units it gives none.
    if (file.folder == core::kEachUnitFolder)
      for (const std::string& code : unitCodes) places.push_back(core::BookFilePlace(file, code));
    else
      places.push_back(core::BookFilePlace(file, {}));
    for (const std::string& place : places) {
      const fs::path path = fs::path(folder) / place;
      // A folder or a link by that name stays. The result of the deletion is not looked at, so one
      // file that cannot be removed does not stop the rest.
      if (fs::symlink_status(path, ec).type() == fs::file_type::regular) platform::DeleteFileAt(path.string());
    }
  }
}

}  // namespace datamgmt
