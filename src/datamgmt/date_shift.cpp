#include "datamgmt/date_shift.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/data_folders.h"
#include "core/scoped_table.h"
#include "core/table_walk.h"
#include "core/unit_tables.h"
#include "core/voucher_lines_write.h"
#include "core/year_letters.h"
#include "datamgmt/demo_books.h"
#include "datamgmt/demo_tables.h"
#include "datamgmt/unit_book_paths.h"
#include "documents/document_draw_up.h"
#include "operators/operator_store.h"
#include "platform/fs/file_io.h"
#include "platform/fs/file_ops.h"
#include "platform/fs/program_folder.h"
#include "platform/table/table.h"
#include "platform/text/quoted_name.h"

namespace datamgmt {

namespace {

// Names a table of the data folder by its place in it (“hsk/1001/pz.edb”),
// wherever the folder lies: the first run shifts a copy that is not yet in place.
class PlaceNamer {
 public:
  explicit PlaceNamer(std::string folder) : folder_(std::move(folder)) {
    while (folder_.size() > 1 && folder_.back() == '/') folder_.pop_back();
    folder_ += '/';
  }
  std::string operator()(const std::string& path) const {
    return platform::QuotedName(path.starts_with(folder_) ? std::string_view(path).substr(folder_.size()) : path);
  }
  // The table layer's last reason, followed by the table it was about.
  std::string TableFailure(const std::string& path) const { return platform::TableLastReason() + "：" + (*this)(path); }

 private:
  std::string folder_;
};

// 年, 月 and 日 (the last only where the table has it) of every record.
bool SetDates(platform::TableHandle table, int year, int month, int day) {
  std::vector<std::pair<std::string, platform::FieldValue>> values{{"年", platform::Value(year)},
                                                                   {"月", platform::Value(month)}};
  if (platform::TableFieldType(table, "日") != platform::FieldType{0}) values.emplace_back("日", platform::Value(day));
  return platform::TableSetFieldsWhere(table, {}, values);
}

// A document's number carries its day ("SH100315t1"): moved to `day`, in the
// document's record and on its voucher lines alike. Numbers typed by hand stay.
bool RedateDocumentNumbers(platform::TableHandle table, const char* field, int year, int month, int day) {
  if (platform::TableFieldType(table, field) == platform::FieldType{0}) return true;
  bool written = true;
  const core::Reading<std::size_t> walk = core::SearchTable(table, [&](const platform::Record& r) {
    const std::optional<std::string> moved = documents::DocumentNumberOnDay(r.Text(field), year, month, day);
    written = !moved || platform::TableWriteField(table, field, platform::Value(*moved));
    return written;
  });
  // The table's reason stays in TableLastError for the caller to name.
  return walk && written;
}

// One table's dates (and the document numbers on its lines) moved, saved on its own.
bool ShiftTable(const std::string& path, const std::string& tablePassword, int year, int month, int day) {
  core::ScopedTable table(platform::TableOpen(path, tablePassword));
  return table && SetDates(*table, year, month, day) && RedateDocumentNumbers(*table, "单据编号", year, month, day) &&
         table.Close();
}

// The demo unit's voucher lines moved through the door of the voucher lines,
// which keeps the voucher window's copies in step with the moved vouchers (a
// handful). Empty, or why the lines stay as they were.
std::string ShiftVoucherLines(const core::UnitBooks& demo, const std::string& tablePassword, int year, int month,
                              int day) {
  const core::UnitBooks books(demo.Folder(), {}, demo.Code(), SealedTablePassword(tablePassword), demo.ProgramFolder());
  const core::VoucherLinesWritten written = core::WriteVoucherLines(books, [&](std::string&) {
    core::ScopedTable lines(platform::TableOpen(demo.VoucherLines(), tablePassword));
    return lines && SetDates(*lines, year, month, day) && RedateDocumentNumbers(*lines, "单据编号", year, month, day) &&
           lines.Close();
  });
  if (written.written) return {};
  return written.why.empty() ? platform::TableLastError() : written.why;
}

// The documents table is named by its year: its records move to `now` and the
// table becomes the one of now's year. One of that year already there (the
// first run makes it) is replaced whole, as the demo load replaces the unit's
// vouchers these documents were posted to; it is replaced in one step, so a
// failure keeps it as it was. Empty, or what could not be done.
std::string ShiftDocuments(const std::string& programFolder, const std::string& tablePassword,
                           const platform::DateTime& now, const PlaceNamer& place) {
  const std::string folder = core::DataSubfolder(programFolder, core::kDocumentsFolder) + "/";
  const std::string from = folder + core::DigitsToLetters(std::to_string(kDemoBooksYear)) + "cwltt.edb";
  const std::string to = folder + core::DigitsToLetters(std::to_string(now.year)) + "cwltt.edb";
  if (!platform::FileExists(from)) return {};
  {
    core::ScopedTable table(platform::TableOpen(from, tablePassword));
    if (!table ||
        !platform::TableSetFieldsWhere(
            *table, {}, {{"日期", platform::Value(platform::MakeDateTime(now.year, now.month, now.day))}}) ||
        !RedateDocumentNumbers(*table, "单据号", now.year, now.month, now.day) || !table.Close())
      return place.TableFailure(from);
  }
  if (from == to) return {};
  if (!platform::FileExists(to)) {
    if (platform::RenameFileTo(from, to)) return {};
    return place(from) + "不能改名（请让程序文件夹可以写入后再试）";
  }
  std::string bytes;
  if (!platform::ReadFileBytes(from, bytes) || !platform::WriteFileBytes(to, bytes))
    return place(to) + "不能写入，演示单据没有移入";
  platform::DeleteFileAt(from);
  return {};
}

}  // namespace

std::string ShiftDemoDataDates(const std::string& programFolder, const std::string& tablePassword,
                               const platform::DateTime& now) {
  const core::UnitBooks demo = UnitBookPaths(programFolder, operators::kDemoUnitCode);
  const int year = now.year, month = now.month, day = now.day;
  struct Shift {
    std::string path;
    int year, month;
  };
  const std::vector<Shift> shifts{{demo.AccountBalances(), year - 1, 12},
                                  {demo.DetailBalances(), year - 1, 12},
                                  {demo.VoucherLines(), year, month},
                                  {demo.Summaries(), year, month},
                                  {demo.AllocationLedger(core::kTemplateMultiColumnAccount), year, month}};
  const PlaceNamer place(programFolder);
  std::string failed;
  const auto note = [&](const std::string& path) { failed += place.TableFailure(path) + "\n"; };
  for (const Shift& shift : shifts) {
    if (!platform::FileExists(shift.path)) continue;
    if (shift.path != demo.VoucherLines()) {
      if (!ShiftTable(shift.path, tablePassword, shift.year, shift.month, day)) note(shift.path);
    } else if (const std::string why = ShiftVoucherLines(demo, tablePassword, shift.year, shift.month, day);
               !why.empty()) {
      failed += place(shift.path) + "：" + why + "\n";
    }
  }
  const std::string payroll = core::DataSubfolder(programFolder, core::kPayrollFolder) + "/gzjl.edb";
  if (platform::FileExists(payroll)) {
    core::ScopedTable table(platform::TableOpen(payroll, tablePassword));
    bool ok = static_cast<bool>(table);
    if (ok && platform::TableFirst(*table))
      ok = platform::TableSetFields(*table, {{"年", std::to_string(year)}, {"月", std::to_string(month)}});
    if (!ok || !table.Close()) note(payroll);
  }
  if (const std::string documents = ShiftDocuments(programFolder, tablePassword, now, place); !documents.empty())
    failed += documents + "\n";
  return failed;
}

std::string DateShiftFailureMessage(const std::string& failed) { return "演示数据的日期未能更新：\n" + failed; }

}  // namespace datamgmt
