// Table database timings on a voucher-shaped table: append, close (write-back),
// reopen, scan with a condition and sum, and closing after one changed record
// next to a plain sequential write of the same number of bytes; then the fixed
// cost of opening and writing back a small table (file lock, folder checks),
// which a module pays on every table it touches.
//
//   table_bench [records]        (default 1,000,000; files go to a temporary folder)
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "platform/fs/file_io.h"
#include "platform/table/table.h"

using namespace platform;

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point since) { return std::chrono::duration<double>(Clock::now() - since).count(); }

void Report(const char* step, std::size_t records, double seconds) {
  std::printf("%-34s %9.3f s  %12.0f records/s\n", step, seconds, seconds > 0 ? records / seconds : 0.0);
}

[[noreturn]] void Die(const char* what) {
  std::fprintf(stderr, "%s: %s\n", what, TableLastError().c_str());
  std::exit(1);
}

std::vector<FieldDef> VoucherFields() {
  return {{"年", FieldType::Integer, 0},      {"月", FieldType::Integer, 0},      {"日", FieldType::Integer, 0},
          {"号", FieldType::Integer, 0},      {"行次", FieldType::Integer, 0},    {"摘要", FieldType::Text, 40},
          {"总账科目", FieldType::Text, 20},  {"明细科目", FieldType::Text, 20},  {"核算科目", FieldType::Text, 20},
          {"借方金额", FieldType::Double, 0}, {"贷方金额", FieldType::Double, 0}, {"余额", FieldType::Double, 0},
          {"数量", FieldType::Double, 0},     {"单价", FieldType::Double, 0},     {"方向", FieldType::Logical, 0},
          {"附件", FieldType::Integer, 0},    {"会计主管", FieldType::Text, 10},  {"出纳", FieldType::Text, 10},
          {"审核", FieldType::Text, 10},      {"制单", FieldType::Text, 10},      {"凭证字", FieldType::Text, 4},
          {"外币金额", FieldType::Double, 0}, {"汇率", FieldType::Double, 0},     {"结算号", FieldType::Text, 12},
          {"记账", FieldType::Logical, 0}};
}

}  // namespace

int main(int argc, char** argv) {
  const std::size_t records = argc > 1 ? std::strtoull(argv[1], nullptr, 10) : 1000000;
  const std::string password = "凭证表口令";
  std::filesystem::path folder = std::filesystem::temp_directory_path() / "tavrin-table-bench";
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  const std::string path = (folder / "pz.edb").string();

  if (!TableCreate(path, VoucherFields(), password)) Die("create");
  TableHandle h = TableOpen(path, password);
  if (!h) Die("open");
  const char* accounts[] = {"库存现金", "银行存款", "应收账款", "管理费用", "主营业务收入", "应交税费"};
  auto start = Clock::now();
  for (std::size_t i = 0; i < records; ++i) {
    int month = static_cast<int>(i % 12) + 1;
    bool debit = i % 2 == 0;
    double amount = static_cast<double>(i % 10000) / 100.0 + 1.0;
    const char* account = accounts[i % 6];
    bool ok = TableAppendRecord(
        h, {Value(2026), Value(month), Value(static_cast<int>(i % 28) + 1), Value(static_cast<int>(i / 4)),
            Value(static_cast<int>(i % 4) + 1), Value("支付办公用品费用及差旅费报销款项"), Value(account),
            Value("北京分公司往来款"), Value(account), Value(debit ? amount : 0.0), Value(debit ? 0.0 : amount),
            Value(0.0), Value(1.0), Value(amount), Value(debit), Value(2), Value("张主管"), Value("李出纳"),
            Value("王审核"), Value("赵制单"), Value("记"), Value(0.0), Value(1.0), Value("JS20260101"),
            Value(false)});
    if (!ok) Die("append");
  }
  Report("append", records, Seconds(start));

  start = Clock::now();
  if (!TableClose(h)) Die("close");
  Report("close (write-back)", records, Seconds(start));
  std::printf("file size %.1f MB\n", std::filesystem::file_size(path) / 1e6);

  start = Clock::now();
  h = TableOpen(path, password);
  if (!h) Die("reopen");
  double reopen = Seconds(start);
  Report("reopen", records, reopen);

  auto scanStart = Clock::now();
  const int month = 2;  // position of 月
  double sum = TableSum(h, "借方金额", [](const Record& r) { return SameNumber(r.NumAt(month), 7); });
  double scan = Seconds(scanStart);
  Report("scan (月 = 7) + sum 借方金额", records, scan);
  Report("reopen + scan + sum", records, reopen + scan);
  std::printf("sum %.2f\n", sum);

  scanStart = Clock::now();
  std::size_t bank = TableCount(h, [](const Record& r) { return r.Text("总账科目") == "银行存款"; });
  Report("count by text, field by name", records, Seconds(scanStart));
  std::printf("count %zu\n", bank);

  if (!TableClose(h)) Die("close unchanged");

  // Closing after one changed record against one plain atomic write of the file's
  // own bytes (sealed bytes, so the disk cannot compress or deduplicate them).
  // Best of three each, since other processes share the disk. The copy exists
  // before the first timed write, so that every write replaces a file of the same
  // size, as the close does (dropping the old file's blocks is part of the cost).
  // Sealing runs on every core, so the figure depends on how busy the machine is.
  double bestClose = 1e9, bestWrite = 1e9;
  {
    std::string bytes;
    if (!ReadFileBytes(path, bytes) || !WriteFileBytes((folder / "copy.edb").string(), bytes)) Die("first copy");
  }
  for (int round = 0; round < 3; ++round) {
    h = TableOpen(path, password);
    if (!h || !TableGoTo(h, records / 2 + round) || !TableWriteField(h, "摘要", Value("改过的一行"))) Die("change");
    start = Clock::now();
    if (!TableClose(h)) Die("close after one change");
    bestClose = std::min(bestClose, Seconds(start));
    std::string bytes;
    if (!ReadFileBytes(path, bytes)) Die("read back");
    start = Clock::now();
    if (!WriteFileBytes((folder / "copy.edb").string(), bytes)) Die("plain write");
    bestWrite = std::min(bestWrite, Seconds(start));
  }
  Report("close after one changed record", records, bestClose);
  Report("one write of the same file bytes", records, bestWrite);

  // A small table in a folder of a unit's size (a few hundred files).
  const std::string small = (folder / "small.edb").string();
  for (int i = 0; i < 300; ++i) {
    if (!WriteFileBytes((folder / ("other" + std::to_string(i) + ".edb")).string(), "x")) Die("folder");
  }
  if (!TableCreate(small, VoucherFields(), password)) Die("create small");
  h = TableOpen(small, password);
  for (int i = 0; i < 100; ++i)
    if (!h || !TableAppendRecord(h, {Value(2026), Value(1), Value(1), Value(i)})) Die("fill small");
  if (!TableClose(h)) Die("close small");
  constexpr int kRounds = 500;
  // An open lists the table's folder for what a crash left unless the folder is
  // unchanged since a listing made well after its last change: time both.
  for (const char* when : {"open + close, folder just changed", "open + close, folder settled"}) {
    start = Clock::now();
    for (int i = 0; i < kRounds; ++i) {
      h = TableOpen(small, password);
      if (!h || !TableClose(h)) Die("open small");
    }
    std::printf("%-34s %9.1f us\n", when, Seconds(start) * 1e6 / kRounds);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    h = TableOpen(small, password);
    TableClose(h);
  }
  start = Clock::now();
  for (int i = 0; i < kRounds; ++i) {
    h = TableOpen(small, password);
    if (!h || !TableGoTo(h, 1) || !TableWriteField(h, "号", Value(i)) || !TableClose(h)) Die("write small");
  }
  std::printf("%-34s %9.1f us\n", "open + change + close, small table", Seconds(start) * 1e6 / kRounds);

  std::filesystem::remove_all(folder);
  return 0;
}
