// Table database timings on a voucher-shaped table, plain and sealed, each step
// beside plain SQLite doing the same work on the same records (a table with one
// typed column per field, rollback journal, synchronous=FULL), printed as the
// ratio ours / SQLite: append all + durable close, open + scan + sum with a
// condition, change one record + durable save, append ten + durable save, the
// whole-table rewrites (a new password, a renamed key field, a restore over the
// open table); and the peak memory of each step (the resident high-water mark,
// reset before it).
//
//   table_bench [records ...]    (default 100,000)
//   table_bench --large          (100,000, 1,000,000 and 3,000,000)
// Files go to a temporary folder.
#include <malloc.h>
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "bench_size.h"
#include "platform/fs/file_io.h"
#include "platform/table/table.h"

using namespace platform;

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point since) { return std::chrono::duration<double>(Clock::now() - since).count(); }

// The resident high-water mark in MiB since the last ResetPeak.
double PeakMiB() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmHWM:", 0) == 0) return std::strtod(line.c_str() + 6, nullptr) / 1024.0;
  return 0;
}
// Memory freed by an earlier step goes back to the system first: the
// allocator keeps it otherwise, and every later step would show it as its own.
void ResetPeak() {
  malloc_trim(0);
  std::ofstream("/proc/self/clear_refs") << "5";
}

struct Step {
  double seconds = 0, peak = 0;
};

template <typename Work>
Step Measure(Work work) {
  ResetPeak();
  const auto start = Clock::now();
  work();
  return {Seconds(start), PeakMiB()};
}

// Best of three runs of a short step (other processes share the disk).
template <typename Work>
Step Best(Work work) {
  Step best{1e9, 0};
  for (int round = 0; round < 3; ++round) {
    Step s = Measure([&] { work(round); });
    best.seconds = std::min(best.seconds, s.seconds);
    best.peak = std::max(best.peak, s.peak);
  }
  return best;
}

void Report(const char* step, const Step& ours, const Step& sqlite) {
  std::printf("  %-30s %9.4f s  %9.4f s  %7.2fx   %8.1f MiB  %8.1f MiB\n", step, ours.seconds, sqlite.seconds,
              sqlite.seconds > 0 ? ours.seconds / sqlite.seconds : 0.0, ours.peak, sqlite.peak);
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

const char* const kAccounts[] = {"库存现金", "银行存款", "应收账款", "管理费用", "主营业务收入", "应交税费"};

// Record i of the benchmark table, positional.
std::vector<FieldValue> VoucherLine(std::size_t i) {
  const int month = static_cast<int>(i % 12) + 1;
  const bool debit = i % 2 == 0;
  const double amount = static_cast<double>(i % 10000) / 100.0 + 1.0;
  const char* account = kAccounts[i % 6];
  return {Value(2026),
          Value(month),
          Value(static_cast<int>(i % 28) + 1),
          Value(static_cast<int>(i / 4)),
          Value(static_cast<int>(i % 4) + 1),
          Value("支付办公用品费用及差旅费报销款项"),
          Value(account),
          Value("北京分公司往来款"),
          Value(account),
          Value(debit ? amount : 0.0),
          Value(debit ? 0.0 : amount),
          Value(0.0),
          Value(1.0),
          Value(amount),
          Value(debit),
          Value(2),
          Value("张主管"),
          Value("李出纳"),
          Value("王审核"),
          Value("赵制单"),
          Value("记"),
          Value(0.0),
          Value(1.0),
          Value("JS20260101"),
          Value(false)};
}

// The same records in plain SQLite: one typed column per field.
class PlainSqlite {
 public:
  // A new file, or (fresh = false) the one made before.
  PlainSqlite(const std::string& path, bool fresh) {
    if (fresh) std::filesystem::remove(path);
    if (sqlite3_open(path.c_str(), &db_) != SQLITE_OK) Fail("open");
    Exec("PRAGMA journal_mode=DELETE");
    Exec("PRAGMA synchronous=FULL");
    if (!fresh) return;
    std::string columns;
    for (std::size_t f = 0; f < VoucherFields().size(); ++f) {
      const FieldType t = VoucherFields()[f].type;
      columns += (f ? ", c" : "c") + std::to_string(f + 1) +
                 (t == FieldType::Text     ? " TEXT"
                  : t == FieldType::Double ? " REAL"
                                           : " INTEGER");
    }
    Exec("CREATE TABLE lines(id INTEGER PRIMARY KEY, deleted INTEGER, " + columns + ")");
  }
  ~PlainSqlite() { sqlite3_close(db_); }
  void Exec(const std::string& sql) {
    if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) Fail(sql.c_str());
  }
  void Append(std::size_t from, std::size_t to) {
    std::string sql = "INSERT INTO lines VALUES(NULL, 0";
    for (std::size_t f = 0; f < VoucherFields().size(); ++f) sql += ", ?";
    sql += ")";
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db_, sql.c_str(), -1, &stmt, nullptr);
    Exec("BEGIN");
    for (std::size_t i = from; i < to; ++i) {
      const std::vector<FieldValue> values = VoucherLine(i);
      for (std::size_t f = 0; f < values.size(); ++f) {
        const int at = static_cast<int>(f) + 1;
        if (const auto* n = std::get_if<std::int64_t>(&values[f]))
          sqlite3_bind_int64(stmt, at, *n);
        else if (const auto* d = std::get_if<double>(&values[f]))
          sqlite3_bind_double(stmt, at, *d);
        else if (const auto* b = std::get_if<bool>(&values[f]))
          sqlite3_bind_int(stmt, at, *b);
        else if (const auto* t = std::get_if<std::string>(&values[f]))
          sqlite3_bind_text(stmt, at, t->c_str(), static_cast<int>(t->size()), SQLITE_TRANSIENT);
      }
      if (sqlite3_step(stmt) != SQLITE_DONE) Fail("insert");
      sqlite3_reset(stmt);
    }
    sqlite3_finalize(stmt);
    Exec("COMMIT");
  }
  // Every row written again (SQLite's nearest to re-sealing every record).
  void RewriteAll() { Exec("UPDATE lines SET c12 = c12 + 1"); }
  void RenameColumn() { Exec("ALTER TABLE lines RENAME COLUMN c4 TO c4x"); }
  // SQLite's own restore: its backup API copying a file over the open database.
  void RestoreFrom(const std::string& path) {
    sqlite3* from = nullptr;
    if (sqlite3_open(path.c_str(), &from) != SQLITE_OK) Fail("open backup");
    sqlite3_backup* b = sqlite3_backup_init(db_, "main", from, "main");
    if (!b || sqlite3_backup_step(b, -1) != SQLITE_DONE) Fail("restore");
    sqlite3_backup_finish(b);
    sqlite3_close(from);
  }
  double SumWhere() {
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db_, "SELECT sum(c10) FROM lines WHERE deleted = 0 AND c2 = 7", -1, &stmt, nullptr);
    sqlite3_step(stmt);
    const double sum = sqlite3_column_double(stmt, 0);
    sqlite3_finalize(stmt);
    return sum;
  }

 private:
  [[noreturn]] void Fail(const char* what) {
    std::fprintf(stderr, "sqlite %s: %s\n", what, sqlite3_errmsg(db_));
    std::exit(1);
  }
  sqlite3* db_ = nullptr;
};

void RunSize(const std::filesystem::path& folder, std::size_t records, const std::string& password) {
  std::printf("%zu voucher lines, %s\n", records, password.empty() ? "plain" : "sealed");
  std::printf("  %-30s %11s  %11s  %8s   %12s  %12s\n", "step", "ours", "SQLite", "ratio", "ours peak", "SQLite peak");
  const std::string path = (folder / "pz.edb").string();
  const std::string plainPath = (folder / "plain.db").string();
  std::filesystem::remove(path);
  if (!TableCreate(path, VoucherFields(), password)) Die("create");

  Step ours = Measure([&] {
    TableHandle h = TableOpen(path, password);
    if (!h) Die("open");
    for (std::size_t i = 0; i < records; ++i)
      if (!TableAppendRecord(h, VoucherLine(i))) Die("append");
    if (!TableClose(h)) Die("close");
  });
  std::unique_ptr<PlainSqlite> plain;
  Step theirs = Measure([&] {
    plain = std::make_unique<PlainSqlite>(plainPath, true);
    plain->Append(0, records);
    plain.reset();
  });
  Report("append all + durable close", ours, theirs);
  std::printf("  file sizes: ours %.1f MB, SQLite %.1f MB\n", std::filesystem::file_size(path) / 1e6,
              std::filesystem::file_size(plainPath) / 1e6);

  // Best of three as the short steps: a single pass of a few hundred
  // milliseconds on a shared machine varies by more than the ratio's goal.
  double oursSum = 0, theirSum = 0;
  ours = Best([&](int) {
    TableHandle h = TableOpen(path, password);
    if (!h) Die("reopen");
    if (!TableSum(h, "借方金额", oursSum, [](const Record& r) { return SameNumber(r.NumAt(2), 7); })) Die("sum");
    TableClose(h);
  });
  theirs = Best([&](int) { theirSum = PlainSqlite(plainPath, false).SumWhere(); });
  Report("open + scan + sum (月 = 7)", ours, theirs);
  if (std::abs(oursSum - theirSum) > 0.01) std::printf("  sums differ: %.2f against %.2f\n", oursSum, theirSum);

  // The short steps on a table that is open already, as a module's save finds it.
  TableHandle h = TableOpen(path, password);
  if (!h) Die("open for changes");
  PlainSqlite open(plainPath, false);
  ours = Best([&](int round) {
    if (!TableGoTo(h, records / 2 + round) || !TableWriteField(h, "摘要", Value("改过的一行")) || !TableFlush(h))
      Die("change one");
  });
  theirs = Best([&](int round) {
    open.Exec("UPDATE lines SET c6 = '改过的一行' WHERE id = " + std::to_string(records / 2 + round));
  });
  Report("change one + durable save", ours, theirs);
  std::size_t next = records;
  ours = Best([&](int) {
    for (int i = 0; i < 10; ++i)
      if (!TableAppendRecord(h, VoucherLine(next + i))) Die("append ten");
    if (!TableFlush(h)) Die("save ten");
    next += 10;
  });
  if (!TableClose(h)) Die("close after changes");
  std::size_t theirNext = records;
  theirs = Best([&](int) {
    open.Append(theirNext, theirNext + 10);
    theirNext += 10;
  });
  Report("append ten + durable save", ours, theirs);

  // The steps that used to rewrite the table from memory, each on the open table.
  const std::string newPassword = password + "新";
  ours = Measure([&] {
    TableHandle t = TableOpen(path, password);
    if (!t || !TableSetPassword(t, newPassword) || !TableClose(t)) Die("new password");
  });
  theirs = Measure([&] { open.RewriteAll(); });
  Report("new password + durable save", ours, theirs);
  // 号 stops being a key field, so every block's entry changes.
  ours = Measure([&] {
    TableHandle t = TableOpen(path, newPassword, TableShare::Exclusive);
    if (!t || !TableRenameField(t, "号", "凭证号") || !TableClose(t)) Die("rename");
  });
  theirs = Measure([&] { open.RenameColumn(); });
  Report("rename a key field + save", ours, theirs);
  const std::string backup = (folder / "pz.bak").string();
  const std::string plainBackup = (folder / "plain.bak").string();
  if (!TableBackupTo(path, backup)) Die("backup");
  std::filesystem::copy_file(plainPath, plainBackup, std::filesystem::copy_options::overwrite_existing);
  TableHandle held = TableOpen(path, newPassword);
  if (!held) Die("open before restore");
  ours = Measure([&] {
    if (!TableRestoreFrom(backup, path)) Die("restore");
  });
  if (!TableClose(held)) Die("close after restore");
  theirs = Measure([&] { open.RestoreFrom(plainBackup); });
  Report("restore over the open table", ours, theirs);
  std::filesystem::remove(backup);
  std::filesystem::remove(plainBackup);
  std::printf("\n");
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::size_t> sizes;
  for (int i = 1; i < argc; ++i) {
    if (argv[i] == benchsize::kLarge) {
      sizes.insert(sizes.end(), {100000, 1000000, 3000000});
    } else if (const auto count = benchsize::ParseCount(argv[i], "table_bench [records ...] | --large")) {
      sizes.push_back(*count);
    } else {
      return 2;
    }
  }
  if (sizes.empty()) sizes.push_back(100000);
  std::filesystem::path folder = std::filesystem::temp_directory_path() / "tavrin-table-bench";
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  for (std::size_t records : sizes)
    for (const std::string password : {"", "凭证表口令"}) RunSize(folder, records, password);
  std::filesystem::remove_all(folder);
  return 0;
}
