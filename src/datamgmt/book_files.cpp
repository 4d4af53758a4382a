#include "datamgmt/book_files.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <map>
#include <set>

#include "core/data_folders.h"
#include "core/scoped_table.h"
#include "core/unit_tables.h"
#include "operators/operator_tables.h"
#include "platform/fs/file_ops.h"
#include "platform/table/table.h"
#include "platform/text/disk_space_text.h"
#include "platform/text/quoted_name.h"

namespace datamgmt {

namespace fs = std::filesystem;

namespace {

// The tables of the books by file name, wherever a module keeps them.
const std::set<std::string>& TableNames() {
  static const std::set<std::string> names = [] {
    std::set<std::string> all(core::NamedUnitBookFiles().begin(), core::NamedUnitBookFiles().end());
    for (const platform::TableDef* def :
         {&operators::OperatorTableDef(), &operators::UnitTableDef(), &operators::OperatorGroupTableDef()})
      all.insert(def->file);
    // The marker of the system folder, the voucher window's copies, the
    // statements, and the tables of the other modules: payroll, personnel,
    // commission, goods, customers, suppliers, documents and the
    // reconciliation books.
    for (const char* name : {"cdk.edb",
                             core::kVoucherYearStoreFile,
                             core::kVoucherMonthTableFile,
                             "bbzt.edb",
                             "gzjl.edb",
                             "gzzt.edb",
                             "zetc.edb",
                             "hmc.edb",
                             "rsbm.edb",
                             "rssz.edb",
                             "tcyg.edb",
                             "tcb.edb",
                             "glyg.edb",
                             "fcbl.edb",
                             "flsz.edb",
                             "spkc.edb",
                             "cksz.edb",
                             "khsz.edb",
                             "khjb.edb",
                             "fqsz.edb",
                             "gysz.edb",
                             "gyfl.edb",
                             "clbx.edb",
                             "spdzd.edb",
                             "gjdzd.edb"})
      all.insert(name);
    return all;
  }();
  return names;
}

bool AllOf(const std::string& text, int (*is)(int)) {
  return !text.empty() && std::all_of(text.begin(), text.end(), [is](unsigned char c) { return is(c) != 0; });
}

// A year written as letters ("bjbd" for 2024).
bool IsYearLetters(const std::string& text) {
  return text.size() == 4 && std::all_of(text.begin(), text.end(), [](char c) { return c >= 'a' && c <= 'j'; });
}

// Whether `leaf` is "<something>`suffix`" with `prefix` taking the something.
bool NamedBefore(const std::string& leaf, const std::string& suffix, bool (*prefix)(const std::string&)) {
  return leaf.size() > suffix.size() && leaf.ends_with(suffix) && prefix(leaf.substr(0, leaf.size() - suffix.size()));
}

bool IsTableName(const std::string& leaf) {
  if (TableNames().count(leaf)) return true;
  // The ledgers of multi-column accounts and their work tables, named by the
  // account; the per-year documents and sales tables, named by the year.
  const auto anyAccount = [](const std::string&) { return true; };
  return core::IsMultiColumnLedgerFile(leaf) || NamedBefore(leaf, core::kAllocationWorkSuffix, anyAccount) ||
         NamedBefore(leaf, "cwltt.edb", IsYearLetters) || NamedBefore(leaf, "spltw.edb", IsYearLetters);
}

// The settings, page layouts, grid pages (the staff card's ".grd"), lists and
// table indexes (".enx") the modules keep beside their tables.
bool IsBookFileName(const std::string& leaf) {
  const std::string extension = fs::path(leaf).extension().string();
  return extension == ".ini" || extension == ".dat" || extension == ".egd" || extension == ".grd" ||
         extension == ".enx";
}

bool IsUnitCode(const std::string& text) { return text.size() <= 9 && AllOf(text, std::isdigit); }

std::vector<std::string> PartsOf(const std::string& name) {
  std::vector<std::string> parts;
  for (const auto& part : fs::path(name)) parts.push_back(part.string());
  return parts;
}

// Why a file entry of that name cannot be part of the books, else empty.
std::string NameFault(const std::vector<std::string>& parts) {
  if (parts.size() == 1) return {};  // a top-level file: the caller checks the top-level names
  // The units folder holds the ledger root's tables and a folder per unit code, nothing deeper.
  if (parts[0] == core::kUnitsFolder && (parts.size() > 3 || (parts.size() == 3 && !IsUnitCode(parts[1]))))
    return "不是账套的文件";
  const std::string& leaf = parts.back();
  if (leaf.ends_with(".edb")) return IsTableName(leaf) ? std::string() : "不是账套的数据表";
  return IsBookFileName(leaf) ? std::string() : "不是账套的文件";
}

bool SameLayout(const std::vector<platform::FieldDef>& found, const std::vector<platform::FieldDef>& wanted) {
  return std::equal(
      found.begin(), found.end(), wanted.begin(), wanted.end(),
      [](const platform::FieldDef& a, const platform::FieldDef& b) { return a.name == b.name && a.type == b.type; });
}

std::string LayoutFaultBelow(const std::string& folder, const std::string& relative, const std::string& password) {
  std::error_code ec;
  std::vector<fs::path> entries;
  for (fs::directory_iterator it(folder, ec); !ec && it != fs::directory_iterator(); it.increment(ec))
    entries.push_back(it->path());
  std::sort(entries.begin(), entries.end());
  for (const fs::path& path : entries) {
    const std::string name = (relative.empty() ? "" : relative + "/") + path.filename().string();
    const fs::file_type type = fs::symlink_status(path, ec).type();
    if (type == fs::file_type::directory) {
      if (std::string why = LayoutFaultBelow(path.string(), name, password); !why.empty()) return why;
      continue;
    }
    const std::vector<platform::FieldDef> wanted = BookTableLayout(name);
    if (type != fs::file_type::regular || wanted.empty()) continue;
    // A table that does not open is the data check's to name.
    const core::ScopedTable table(platform::TableOpen(path.string(), password));
    if (!table) continue;
    const std::vector<platform::FieldDef> found = platform::TableFields(*table);
    if (SameLayout(found, wanted)) continue;
    std::size_t at = 0;
    while (at < found.size() && at < wanted.size() && found[at].name == wanted[at].name &&
           found[at].type == wanted[at].type)
      ++at;
    const std::string differs =
        found.size() != wanted.size()
            ? "应有" + std::to_string(wanted.size()) + "个字段，它有" + std::to_string(found.size()) + "个"
            : "第" + std::to_string(at + 1) + "个字段应为" + platform::QuotedName(wanted[at].name);
    return platform::QuotedName(name) + "的字段与本程序所用的不同：" + differs;
  }
  return {};
}

}  // namespace

std::vector<platform::FieldDef> BookTableLayout(const std::string& relative) {
  const std::vector<std::string> parts = PartsOf(relative);
  if (parts.size() < 2) return {};
  const std::string& leaf = parts.back();
  if (parts[0] == core::kSystemFolder && parts.size() == 2) {
    for (const platform::TableDef* def :
         {&operators::OperatorTableDef(), &operators::UnitTableDef(), &operators::OperatorGroupTableDef()})
      if (def->file == leaf) return def->fields;
    return {};
  }
  // A unit's books and the ledger root's: as the template unit is made.
  if (parts[0] != core::kUnitsFolder || parts.size() > 3) return {};
  for (const platform::TableDef* def :
       {&core::AccountTableDef(), &core::DetailAccountTableDef(), &core::MultiColumnAccountTableDef(),
        &core::AllocationSchemeTableDef(), &core::VoucherTableDef(), &core::SummaryTableDef(),
        &core::AccountBalanceTableDef(), &core::DetailBalanceTableDef()})
    if (def->file == leaf) return def->fields;
  return {};
}

std::string ArchiveEntryFault(const std::vector<platform::ZipEntrySize>& entries) {
  for (const platform::ZipEntrySize& entry : entries) {
    if (entry.name.ends_with('/')) continue;
    const std::vector<std::string> parts = PartsOf(entry.name);
    if (parts.empty()) continue;
    if (std::string why = NameFault(parts); !why.empty()) return "其中的" + platform::QuotedName(entry.name) + why;
    const std::uint64_t most = parts.back().ends_with(".edb") ? kMostBookTableBytes : kMostBookFileBytes;
    if (entry.size > most)
      return "其中的" + platform::QuotedName(entry.name) + "有" +
             platform::DiskSpaceText(entry.size, platform::SpaceRounding::Up) + "，账套的文件不会这样大（最多" +
             platform::DiskSpaceText(most, platform::SpaceRounding::Up) + "）";
  }
  return {};
}

std::string BookLayoutFault(const std::string& folder, const std::string& password) {
  return LayoutFaultBelow(folder, "", password);
}

void RemoveUnkeptVoucherCopies(const std::string& folder) {
  std::error_code ec;
  const fs::path units = fs::path(folder) / core::kUnitsFolder;
  for (fs::directory_iterator it(units, ec); !ec && it != fs::directory_iterator(); it.increment(ec)) {
    if (!IsUnitCode(it->path().filename().string()) || !it->is_directory(ec)) continue;
    const fs::path copy = it->path() / core::kVoucherYearStoreFile;
    if (fs::symlink_status(copy, ec).type() == fs::file_type::regular) platform::DeleteFileAt(copy.string());
  }
}

}  // namespace datamgmt
