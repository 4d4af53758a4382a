#include "datamgmt/repair.h"

#include <algorithm>
#include <limits>
#include <vector>

#include "core/book_registry.h"
#include "core/data_folders.h"
#include "core/scoped_table.h"
#include "core/table_transaction.h"
#include "core/table_walk.h"
#include "core/text_table.h"
#include "datamgmt/book_files.h"
#include "datamgmt/demo_tables.h"
#include "platform/fs/file_io.h"
#include "platform/fs/file_ops.h"
#include "platform/fs/folders.h"
#include "platform/fs/fs_error.h"
#include "platform/table/table.h"
#include "platform/text/gbk.h"
#include "platform/text/number_text.h"
#include "platform/text/quoted_name.h"
#include "platform/text/text_ops.h"

namespace datamgmt {

namespace {

constexpr int kFlagCount = 8;

// How many of the tables that do not read the summary box names; the log names them all.
constexpr std::size_t kUnreadShown = 5;

// The lines about the tables that do not read, each starting with CR LF, the
// first `shown` named, and what the user can do; empty when every table reads.
std::string UnreadLines(const std::vector<UnreadBookFile>& unread, std::size_t shown) {
  if (unread.empty()) return {};
  std::string text;
  for (std::size_t i = 0; i < unread.size() && i < shown; ++i) text += "\r\n" + unread[i].message;
  if (unread.size() > shown)
    text += "\r\n另有" + std::to_string(unread.size() - shown) + "个数据表不能读取，见" +
            platform::QuotedName(kRepairLogFile);
  return text + "\r\n以上数据表不能修复，请在“数据备份”中恢复此前的备份";
}

bool Unread(const std::vector<UnreadBookFile>& unread, const std::string& name) {
  return std::any_of(unread.begin(), unread.end(), [&](const UnreadBookFile& u) { return u.name == name; });
}

using core::TextTable;

std::string RepairPart(const std::string& text, std::size_t n, const char* separator) {
  const std::vector<std::string> items = platform::SplitText(text, separator);
  return n >= 1 && n <= items.size() ? items[n - 1] : std::string();
}

std::string Sum(double value) { return platform::ToText(platform::RoundNumber(value, 6)); }

// The totals over the warehouses: each cell the sum of that cell of every
// warehouse's matrix, the last row again the column totals.
std::string SumMatrices(const std::vector<std::string>& matrices, int rows, int columns) {
  std::vector<std::vector<double>> sums(rows + 1, std::vector<double>(columns + 1, 0.0));
  for (const std::string& text : matrices) {
    const TextTable t = core::SplitTo2D(text, "&", "!", rows, columns);
    for (int r = 0; r <= rows; ++r)
      for (int c = 0; c <= columns; ++c) sums[r][c] += platform::ToNumber(t[r][c]);
  }
  TextTable out(rows + 1, std::vector<std::string>(columns + 1));
  for (int c = 0; c <= columns; ++c) {
    double column = 0;
    for (int r = 0; r < rows; ++r) {
      out[r][c] = Sum(sums[r][c]);
      column += sums[r][c];
    }
    out[rows][c] = Sum(column);
  }
  return core::JoinFrom2D(out, "&", "!");
}

class GoodsRepair {
 public:
  GoodsRepair(platform::TableHandle goods, std::vector<std::string> warehouses, std::string& findings)
      : goods_(goods), warehouses_(std::move(warehouses)), findings_(findings) {}

  // Repairs the current record; false when a field cannot be written.
  bool Record() {
    std::string flagText = Read("扩展方式");
    std::erase(flagText, ' ');
    std::vector<std::string> flags = platform::SplitText(flagText, "|");
    flags.resize(kFlagCount);
    // Each wrong (or missing) flag is reported and becomes "0"; flags 2 to 4
    // then follow flag 1 as repaired: a flag 1 that was wrong clears them too.
    for (int i = 0; i < kFlagCount; ++i) {
      std::string& flag = flags[i];
      if (flag != "0" && flag != "1" && flag != "2") {
        flag = "0";
        findings_ += "\r\n扩展方式错误    商品编号：" + Read("商品编号") + "    商品名称：" + Read("商品名称") +
                     "    修复结果：成功";
      }
      if (i >= 1 && i <= 3 && flags[0] == "0") flag = "0";
    }
    const std::string header = Read("表头");
    const std::string rowTitles = RepairPart(header, 1, "&"), columnTitles = RepairPart(header, 2, "&");
    const int rows = static_cast<int>(platform::SplitText(rowTitles, "!").size());
    const int columns = static_cast<int>(platform::SplitText(columnTitles, "!").size());
    std::vector<std::pair<std::string, platform::FieldValue>> writes;
    if (rows == 0 || columns == 0) {
      if (!header.empty()) writes.emplace_back("表头", std::string());
      for (int i = 0; i < 5; ++i) flags[i] = "0";
    } else if (flags[0] == "1") {
      const char* singles[] = {"价格", "总条码", "图片"};
      for (int i = 0; i < 3; ++i)
        if (flags[2 + i] == "1" && Has(singles[i]))
          writes.emplace_back(singles[i],
                              core::JoinFrom2D(core::SplitTo2D(Read(singles[i]), "&", "!", rows, columns), "&", "!"));
      for (const char* suffix : {"数量", "金额"}) {
        const bool repairEach = std::string(suffix) == "数量" || flags[1] == "1";
        std::vector<std::string> matrices;
        for (const std::string& number : warehouses_) {
          const std::string field = "K" + number + suffix;
          if (!Has(field)) continue;  // a warehouse field the table lacks is passed over
          std::string text = Read(field);
          if (repairEach) {
            text = RepairMatrixTotals(text, rows, columns);
            writes.emplace_back(field, text);
          }
          matrices.push_back(text);
        }
        const std::string totalField = std::string("合计") + suffix;
        if (Has(totalField)) writes.emplace_back(totalField, SumMatrices(matrices, rows, columns));
      }
    }
    std::string rebuilt;
    for (int i = 0; i < kFlagCount; ++i) rebuilt += (i ? "|" : "") + flags[i];
    writes.emplace_back("扩展方式", rebuilt);
    return platform::TableSetFields(goods_, writes);
  }

 private:
  std::string Read(const std::string& field) const { return platform::TableReadText(goods_, field); }
  bool Has(const std::string& field) const { return platform::TableFieldType(goods_, field) != platform::FieldType{0}; }

  platform::TableHandle goods_;
  std::vector<std::string> warehouses_;
  std::string& findings_;
};

}  // namespace

std::string RepairMatrixTotals(const std::string& matrix, int rows, int columns) {
  TextTable t = core::SplitTo2D(matrix, "&", "!", rows, columns);
  std::vector<double> columnTotals(columns + 1, 0.0);
  for (int r = 0; r < rows; ++r) {
    double rowTotal = 0;
    for (int c = 0; c < columns; ++c) rowTotal += platform::ToNumber(t[r][c]);
    t[r][columns] = Sum(rowTotal);
    for (int c = 0; c <= columns; ++c) columnTotals[c] += platform::ToNumber(t[r][c]);
  }
  for (int c = 0; c <= columns; ++c) t[rows][c] = Sum(columnTotals[c]);
  return core::JoinFrom2D(t, "&", "!");
}

std::string RepairSummary(const RepairResult& result) {
  std::string text = UnreadLines(result.unread, kUnreadShown);
  if (!text.empty()) text.erase(0, 2);  // the box starts with the first table
  // Goods left alone were not looked at: they are not said to be without errors.
  if (result.ran) text += result.findings;
  if (!result.problem.empty()) text += (text.empty() ? "" : "\r\n") + result.problem;
  return text.empty() ? std::string(kNoErrors) : text;
}

RepairResult RunRepairPass(const std::string& programFolder, const std::string& tablePassword,
                           const platform::DateTime& now, const std::function<void()>& onStep) {
  RepairResult result;
  const auto step = [&] {
    if (onStep) onStep();
  };
  const auto problem = [&](const std::string& text) {
    result.problem += (result.problem.empty() ? "" : "\r\n") + text;
  };

  // The books, each table read whole: one that does not is named and nothing is written into it.
  result.unread = UnreadBookTables(programFolder, tablePassword, step);

  // The customer indexes.
  const std::string customers = core::DataSubfolder(programFolder, core::kCustomersFolder);
  const std::string customerTable = CustomerTableDef().file;
  if (platform::FileExists(customers + "/" + customerTable) &&
      !Unread(result.unread, std::string(core::kCustomersFolder) + "/" + customerTable)) {
    core::ScopedTable table(platform::TableOpen(customers + "/" + customerTable, tablePassword));
    bool ok = static_cast<bool>(table);
    for (const core::BookFile& index : IndexesOf(std::string(core::kCustomersFolder) + "/" + customerTable)) {
      ok = ok && platform::TableIndexCreate(*table, customers + "/" + index.name, index.indexKey) &&
           platform::TableIndexRebuild(*table, customers + "/" + index.name);
      step();
    }
    if (!ok) problem("客户索引无法重建：" + platform::TableLastError());
  }

  // The warehouses, then the goods, copied first and rewritten in one save.
  const std::string goodsPath = core::DataSubfolder(programFolder, core::kGoodsFolder) + "/spkc.edb";
  const std::string goodsFolder = core::kGoodsFolder;
  if (!platform::FileExists(goodsPath)) {
    result.ran = true;
  } else if (Unread(result.unread, goodsFolder + "/spkc.edb") || Unread(result.unread, goodsFolder + "/cksz.edb")) {
    // Left alone; the tables are named above.
  } else {
    // The totals sum every warehouse: a warehouse past a damaged block would
    // be left out of them, so then the goods are not touched.
    std::vector<std::string> warehouses;
    std::string unreadWarehouses;
    {
      core::ScopedTable table(
          platform::TableOpen(core::DataSubfolder(programFolder, core::kGoodsFolder) + "/cksz.edb", tablePassword));
      if (table) {
        const core::Reading<std::size_t> walk =
            core::WalkTable(*table, [&](const platform::Record& r) { warehouses.push_back(r.Text("编号")); });
        if (!walk) unreadWarehouses = walk.Refusal();
      }
    }
    const std::string copyPath = core::DataSubfolder(programFolder, core::kScratchFolder) + "/spkcxf.edb";
    core::TableTransaction save;
    std::string findings;
    bool ok = unreadWarehouses.empty() && save.Began();
    std::string reason = unreadWarehouses.empty() ? save.Error() : unreadWarehouses;
    {
      core::ScopedTable goods(ok ? platform::TableOpen(goodsPath, tablePassword) : 0);
      if (ok && !goods) ok = false, reason = platform::TableLastError();
      if (ok) {
        ok = platform::CreateFolder(core::DataSubfolder(programFolder, core::kScratchFolder)) &&
             platform::TableCopyRecords(*goods, copyPath);
        core::ScopedTable copy(ok ? platform::TableOpen(copyPath, tablePassword) : 0);
        ok = copy && platform::TableCountsAgree(*copy, *goods);
        if (!ok) reason = "商品表无法备份：" + platform::TableLastError();
      }
      GoodsRepair repair(*goods, warehouses, findings);
      // A damaged block ends the pass with nothing repaired: the goods before
      // it are never reported as the whole table.
      const core::Reading<std::size_t> walk = ok ? core::SearchTable(*goods,
                                                                     [&](const platform::Record&) {
                                                                       if (!repair.Record())
                                                                         ok = false,
                                                                         reason = platform::TableLastError();
                                                                       step();
                                                                       return ok;
                                                                     })
                                                 : core::Reading<std::size_t>(0);
      if (!walk) ok = false, reason = walk.Refusal();
      if (ok && !goods.Close()) ok = false, reason = platform::TableLastError();
    }
    if (!ok) save.Rollback();
    if (ok && !save.Commit()) ok = false, reason = save.Error();
    if (ok) {
      result.ran = true;
      result.findings = findings;
    } else {
      problem("商品数据未修复：" + reason);
    }
  }

  // The log: one entry per pass with findings or tables that do not read, only ever appended to.
  const std::string found = UnreadLines(result.unread, std::numeric_limits<std::size_t>::max()) + result.findings;
  if (!found.empty()) {
    std::string entry = "\r\n" + platform::DateTimeToText(now) + "\r\n" + found + "\r\n";
    std::string gbk;
    if (!platform::Utf8ToGbk(entry, gbk)) gbk = entry;
    if (!platform::AppendFileBytes(programFolder + "/" + kRepairLogFile, gbk))
      problem("修复记录无法写入：" + platform::FsLastError());
  } else if (!platform::FileExists(programFolder + "/" + kRepairLogFile)) {
    platform::AppendFileBytes(programFolder + "/" + kRepairLogFile, "");
  }
  return result;
}

}  // namespace datamgmt
