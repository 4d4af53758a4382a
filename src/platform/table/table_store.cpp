// Table file format ("TVTB3"): a SQLite database in rollback-journal mode with
// synchronous=FULL, so a closed table is one self-contained file.
//
//   meta(name TEXT PRIMARY KEY, value BLOB)   the description of the table:
//     "format"   "TVTB3"                      (clear)
//     "kind"     "plain" or "sealed"          (clear)
//     "identity" 16 random bytes              (clear; bound into every blob)
//     "salt"     16 random bytes              (sealed tables; clear)
//     "check"    "TVTB" protected             (sealed tables: the password verifier)
//     "fields"   the field list, protected    (u32 count; per field u8 type,
//                                              u32 width, u16 name length, name)
//     "state"    u64 record count, i64 next row id, the 32-byte record digest, protected
//   rows(id INTEGER PRIMARY KEY, deleted INTEGER, data BLOB)
//     one row per record in record order; `data` is the record's stored form
//     (TableData::EncodeRecord) protected with the row id as its place, `deleted`
//     repeats its delete mark for readers that do not decode records.
//
// "Protected" is RecordSeal::Protect: a keyed checksum in a plain table,
// XChaCha20-Poly1305 under the password's key in a sealed one. Field names are
// not SQL names anywhere, so no name from a table ever reaches an SQL text.
#include "platform/table/table_store.h"

#include <sqlite3.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <filesystem>
#include <map>

#include "platform/fs/file_io.h"

namespace platform::tabledata {
namespace {

constexpr const char* kFormat = "TVTB3";
constexpr const char* kCheck = "TVTB";
constexpr std::size_t kMaxTablesPerCommit = 11;

// A prepared statement that finalises itself.
class Statement {
 public:
  Statement(sqlite3* db, const std::string& sql) { sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt_, nullptr); }
  ~Statement() { sqlite3_finalize(stmt_); }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;
  bool Ok() const { return stmt_ != nullptr; }
  sqlite3_stmt* get() const { return stmt_; }
  void Bind(int i, std::int64_t v) { sqlite3_bind_int64(stmt_, i, v); }
  void Bind(int i, std::string_view v) { sqlite3_bind_blob64(stmt_, i, v.data(), v.size(), SQLITE_TRANSIENT); }
  void BindText(int i, std::string_view v) { sqlite3_bind_text64(stmt_, i, v.data(), v.size(), SQLITE_TRANSIENT, SQLITE_UTF8); }
  int Step() { return stmt_ ? sqlite3_step(stmt_) : SQLITE_ERROR; }
  // Runs a statement that returns no rows, then makes it ready for the next binding.
  bool Run() {
    const int rc = Step();
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
    return rc == SQLITE_DONE;
  }
  std::string_view Blob(int column) const {
    const void* p = sqlite3_column_blob(stmt_, column);
    return {static_cast<const char*>(p), static_cast<std::size_t>(sqlite3_column_bytes(stmt_, column))};
  }

 private:
  sqlite3_stmt* stmt_ = nullptr;
};

bool Exec(sqlite3* db, const std::string& sql) { return sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK; }

std::string SqliteError(sqlite3* db) { return db ? sqlite3_errmsg(db) : "out of memory"; }

template <typename T>
void Put(std::string& out, T v) {
  out.append(reinterpret_cast<const char*>(&v), sizeof v);
}

template <typename T>
bool Get(std::string_view in, std::size_t& pos, T& v) {
  if (in.size() - pos < sizeof v) return false;
  std::memcpy(&v, in.data() + pos, sizeof v);
  pos += sizeof v;
  return true;
}

std::string EncodeFields(const TableData& table) {
  std::string out;
  Put<std::uint32_t>(out, static_cast<std::uint32_t>(table.Fields().size()));
  for (const FieldSlot& f : table.Fields()) {
    Put<std::uint8_t>(out, static_cast<std::uint8_t>(f.def.type));
    Put<std::uint32_t>(out, static_cast<std::uint32_t>(f.def.width));
    Put<std::uint16_t>(out, static_cast<std::uint16_t>(f.def.name.size()));
    out += f.def.name;
  }
  return out;
}

bool DecodeFields(std::string_view in, std::vector<FieldDef>& fields) {
  std::size_t pos = 0;
  std::uint32_t count = 0;
  if (!Get(in, pos, count) || count == 0 || count > 65535) return false;
  for (std::uint32_t i = 0; i < count; ++i) {
    std::uint8_t type = 0;
    std::uint32_t width = 0;
    std::uint16_t length = 0;
    if (!Get(in, pos, type) || !Get(in, pos, width) || !Get(in, pos, length) || in.size() - pos < length) return false;
    if (width > 65535) return false;
    fields.push_back(FieldDef{std::string(in.substr(pos, length)), static_cast<FieldType>(type), static_cast<int>(width)});
    pos += length;
  }
  return pos == in.size();
}

struct SavedState {
  std::uint64_t count = 0;
  std::int64_t nextRowId = 1;
  RecordDigest digest;
};

std::string EncodeState(const SavedState& s) {
  std::string out;
  Put(out, s.count);
  Put(out, s.nextRowId);
  for (std::uint64_t lane : s.digest.lanes) Put(out, lane);
  return out;
}

bool DecodeState(std::string_view in, SavedState& s) {
  std::size_t pos = 0;
  if (!Get(in, pos, s.count) || !Get(in, pos, s.nextRowId)) return false;
  for (std::uint64_t& lane : s.digest.lanes)
    if (!Get(in, pos, lane)) return false;
  return pos == in.size() && s.nextRowId >= 1;
}

// The connection's pragmas: rollback journal, every commit on disk.
bool Configure(sqlite3* db) {
  sqlite3_extended_result_codes(db, 1);
  return Exec(db, "PRAGMA journal_mode=DELETE") && Exec(db, "PRAGMA synchronous=FULL");
}

bool OpenConnection(const std::string& file, StoreConnection& connection, std::string& error) {
  sqlite3* db = nullptr;
  const int rc = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
  connection.db.reset(db);
  if (rc != SQLITE_OK) {
    error = "读取数据表文件失败：" + SqliteError(db) + "：" + file;
    connection.db.reset();
    return false;
  }
  sqlite3_busy_timeout(db, 0);
  return true;
}

// Reads the whole table through an open connection.
bool ReadTable(sqlite3* db, const std::string& path, const std::string& password, TableData& out, std::string& error) {
  const std::string damaged = "数据表文件不完整或已被改动：" + path;
  std::map<std::string, std::string> meta;
  {
    Statement read(db, "SELECT name, value FROM meta");
    if (!read.Ok()) {
      const int code = sqlite3_errcode(db) & 0xff;
      error = (code == SQLITE_ERROR || code == SQLITE_NOTADB) ? "不是数据表文件：" + path
              : code == SQLITE_CORRUPT                          ? damaged
                                                                : "读取数据表文件失败：" + SqliteError(db) + "：" + path;
      return false;
    }
    int rc;
    while ((rc = read.Step()) == SQLITE_ROW) {
      const char* name = reinterpret_cast<const char*>(sqlite3_column_text(read.get(), 0));
      meta[name ? name : ""] = std::string(read.Blob(1));
    }
    if (rc != SQLITE_DONE) {
      error = damaged;
      return false;
    }
  }
  if (meta["format"] != kFormat) {
    error = "不是数据表文件：" + path;
    return false;
  }
  const std::string& kind = meta["kind"];
  const std::string& identity = meta["identity"];
  if ((kind != "plain" && kind != "sealed") || identity.size() != kIdentityBytes) {
    error = damaged;
    return false;
  }
  std::shared_ptr<const RecordSeal> seal;
  if (kind == "sealed") {
    if (password.empty()) {
      error = "数据表有密码，未提供密码：" + path;
      return false;
    }
    seal = RecordSeal::Sealed(identity, meta["salt"], password);
    std::string check;
    if (!seal || !seal->Unprotect("check", meta["check"], check) || check != kCheck) {
      error = "数据表密码错误或文件已被改动：" + path;
      return false;
    }
  } else {
    if (!password.empty()) {
      error = "数据表应有密码保护，文件却没有加密（可能已被替换）：" + path;
      return false;
    }
    seal = RecordSeal::Plain(identity);
  }
  std::string fieldBytes, stateBytes;
  std::vector<FieldDef> fields;
  SavedState state;
  if (!seal->Unprotect("fields", meta["fields"], fieldBytes) || !DecodeFields(fieldBytes, fields) ||
      !seal->Unprotect("state", meta["state"], stateBytes) || !DecodeState(stateBytes, state)) {
    error = damaged;
    return false;
  }
  TableData loaded;
  if (!loaded.SetFields(fields, error)) {
    error = "数据表文件的字段表无效：" + error + "：" + path;
    return false;
  }
  if (state.count < (1u << 26)) loaded.ReserveRows(state.count);
  RecordDigest digest;
  Statement rows(db, "SELECT id, deleted, data FROM rows ORDER BY id");
  int rc = SQLITE_ERROR;
  std::string payload;
  while (rows.Ok() && (rc = rows.Step()) == SQLITE_ROW) {
    const std::int64_t id = sqlite3_column_int64(rows.get(), 0);
    const std::string_view blob = rows.Blob(2);
    if (id < 1 || id >= state.nextRowId || !seal->Unprotect(RecordPlace(id), blob, payload) ||
        !loaded.AppendStored(payload, id) || sqlite3_column_int64(rows.get(), 1) != (loaded.IsDeleted(loaded.Count()) ? 1 : 0)) {
      error = "数据表文件已被改动（第" + std::to_string(loaded.Count() + 1) + "条记录）：" + path;
      return false;
    }
    digest.Add(seal->Share(id, blob));
  }
  if (rc != SQLITE_DONE) {
    error = damaged;
    return false;
  }
  if (loaded.Count() != state.count || !(digest == state.digest)) {
    error = "数据表文件的记录有缺失、重复或被调换：" + path;
    return false;
  }
  loaded.path = path;
  loaded.password = password;
  loaded.seal = seal;
  loaded.digest = state.digest;
  loaded.nextRowId = state.nextRowId;
  out = std::move(loaded);
  return true;
}

// What a save of one table leaves behind once its transaction commits.
struct SavePlan {
  std::vector<std::int64_t> ids;
  std::shared_ptr<const RecordSeal> seal;
  RecordDigest digest;
  std::int64_t nextRowId = 1;
};

bool PutMeta(sqlite3* db, const std::string& schema, const std::string& name, std::string_view value) {
  Statement put(db, "INSERT OR REPLACE INTO " + schema + ".meta(name, value) VALUES(?, ?)");
  put.BindText(1, name);
  put.Bind(2, value);
  return put.Ok() && put.Run();
}

// Writes one table's changes into `schema` of a connection inside a running transaction.
bool WriteChanges(sqlite3* db, const std::string& schema, TableData& table, SavePlan& plan) {
  const bool all = table.RewritesAll() || !table.seal || table.seal->Password() != table.password ||
                   table.seal->IsSealed() != !table.password.empty();
  plan.seal = table.seal;
  plan.digest = table.digest;
  plan.nextRowId = table.nextRowId;
  if (all) {
    const std::string identity = table.seal ? table.seal->Identity() : RandomBytes(kIdentityBytes);
    if (!table.password.empty()) {
      plan.seal = table.seal && table.seal->IsSealed() && table.seal->Password() == table.password
                      ? table.seal
                      : RecordSeal::Sealed(identity, RandomBytes(kSaltBytes), table.password);
      if (!plan.seal) return false;
    } else {
      plan.seal = RecordSeal::Plain(identity);
    }
    plan.digest = {};
    plan.nextRowId = 1;
    if (!Exec(db, "DELETE FROM " + schema + ".rows") || !Exec(db, "DELETE FROM " + schema + ".meta")) return false;
    const RecordSeal& s = *plan.seal;
    if (!PutMeta(db, schema, "format", kFormat) || !PutMeta(db, schema, "kind", s.IsSealed() ? "sealed" : "plain") ||
        !PutMeta(db, schema, "identity", s.Identity()) || !PutMeta(db, schema, "fields", s.Protect("fields", EncodeFields(table)))) {
      return false;
    }
    if (s.IsSealed() && (!PutMeta(db, schema, "salt", s.Salt()) || !PutMeta(db, schema, "check", s.Protect("check", kCheck)))) {
      return false;
    }
  }
  const RecordSeal& seal = *plan.seal;
  Statement old(db, "SELECT data FROM " + schema + ".rows WHERE id = ?");
  Statement remove(db, "DELETE FROM " + schema + ".rows WHERE id = ?");
  Statement insert(db, "INSERT INTO " + schema + ".rows(id, deleted, data) VALUES(?, ?, ?)");
  Statement update(db, "UPDATE " + schema + ".rows SET deleted = ?, data = ? WHERE id = ?");
  if (!old.Ok() || !remove.Ok() || !insert.Ok() || !update.Ok()) return false;
  auto takeAway = [&](std::int64_t id) {
    old.Bind(1, id);
    const int rc = old.Step();
    if (rc == SQLITE_ROW) plan.digest.Remove(seal.Share(id, old.Blob(0)));
    sqlite3_reset(old.get());
    return rc == SQLITE_ROW || rc == SQLITE_DONE;
  };
  if (!all) {
    for (std::int64_t id : table.RemovedIds()) {
      remove.Bind(1, id);
      if (!takeAway(id) || !remove.Run()) return false;
    }
  }
  plan.ids.resize(table.Count());
  for (std::size_t r = 1; r <= table.Count(); ++r) {
    std::int64_t id = all ? 0 : table.RowId(r);
    plan.ids[r - 1] = id;
    if (!all && id != 0 && !table.IsChanged(r)) continue;
    const bool fresh = id == 0;
    if (fresh) id = plan.ids[r - 1] = plan.nextRowId++;
    const std::string blob = seal.Protect(RecordPlace(id), table.EncodeRecord(r));
    const std::int64_t mark = table.IsDeleted(r) ? 1 : 0;
    if (fresh) {
      insert.Bind(1, id);
      insert.Bind(2, mark);
      insert.Bind(3, blob);
      if (!insert.Run()) return false;
    } else {
      if (!takeAway(id)) return false;
      update.Bind(1, mark);
      update.Bind(2, blob);
      update.Bind(3, id);
      if (!update.Run()) return false;
    }
    plan.digest.Add(seal.Share(id, blob));
  }
  const SavedState state{table.Count(), plan.nextRowId, plan.digest};
  return PutMeta(db, schema, "state", seal.Protect("state", EncodeState(state)));
}

bool CreateSchema(sqlite3* db) {
  return Exec(db, "PRAGMA application_id = 1414944834") &&  // "TVTB"
         Exec(db, "CREATE TABLE meta(name TEXT PRIMARY KEY, value BLOB NOT NULL) WITHOUT ROWID") &&
         Exec(db, "CREATE TABLE rows(id INTEGER PRIMARY KEY, deleted INTEGER NOT NULL, data BLOB NOT NULL)");
}

std::string ScratchName(const std::string& path) {
  static std::atomic<unsigned> counter{0};
  return path + ".new" + std::to_string(::getpid()) + "_" + std::to_string(++counter);
}

void RemoveScratch(const std::string& scratch) {
  ::unlink(scratch.c_str());
  ::unlink((scratch + "-journal").c_str());
}

}  // namespace

void StoreConnection::Close::operator()(sqlite3* db) const { sqlite3_close_v2(db); }

bool OpenStore(const std::string& file, const std::string& password, StoreConnection& connection, TableData& out,
               std::string& error) {
  if (!FileExists(file)) {
    error = "数据表文件不存在：" + file;
    return false;
  }
  if (std::filesystem::is_directory(file)) {
    error = "读取数据表文件失败：是一个文件夹：" + file;
    return false;
  }
  StoreConnection opened;
  if (!OpenConnection(file, opened, error)) return false;
  // The pragmas read the file's header; a damaged or foreign file is told apart by the read below.
  Configure(opened.db.get());
  if (!ReadTable(opened.db.get(), file, password, out, error)) return false;
  connection = std::move(opened);
  return true;
}

bool SaveStores(const std::vector<StoreTarget>& targets, std::string& error) {
  if (targets.empty()) return true;
  // SQLite attaches at most ten files to a connection: one commit covers eleven tables.
  if (targets.size() > kMaxTablesPerCommit) {
    error = "写入数据表文件失败：一次提交最多包含" + std::to_string(kMaxTablesPerCommit) + "个数据表，这次有" +
            std::to_string(targets.size()) + "个";
    return false;
  }
  sqlite3* db = targets[0].connection->db.get();
  std::vector<std::string> schemas = {"main"};
  auto detach = [&] {
    for (std::size_t i = 1; i < schemas.size(); ++i) Exec(db, "DETACH DATABASE " + schemas[i]);
  };
  auto fail = [&](const std::string& why) {
    error = "写入数据表文件失败：" + why;
    if (!sqlite3_get_autocommit(db)) Exec(db, "ROLLBACK");
    detach();
    return false;
  };
  for (std::size_t i = 1; i < targets.size(); ++i) {
    const std::string schema = "t" + std::to_string(i);
    Statement attach(db, "ATTACH DATABASE ? AS " + schema);
    attach.BindText(1, targets[i].file);
    if (!attach.Ok() || !attach.Run()) return fail(SqliteError(db) + "：" + targets[i].file);
    schemas.push_back(schema);
    if (!Exec(db, "PRAGMA " + schema + ".journal_mode=DELETE") || !Exec(db, "PRAGMA " + schema + ".synchronous=FULL"))
      return fail(SqliteError(db) + "：" + targets[i].file);
  }
  if (!Exec(db, "BEGIN IMMEDIATE")) return fail(SqliteError(db) + "：" + targets[0].file);
  std::vector<SavePlan> plans(targets.size());
  for (std::size_t i = 0; i < targets.size(); ++i) {
    if (!WriteChanges(db, schemas[i], *targets[i].data, plans[i])) return fail(SqliteError(db) + "：" + targets[i].file);
  }
  if (!Exec(db, "COMMIT")) return fail(SqliteError(db));
  detach();
  for (std::size_t i = 0; i < targets.size(); ++i) {
    TableData& data = *targets[i].data;
    data.MarkSaved(plans[i].ids);
    data.seal = plans[i].seal;
    data.digest = plans[i].digest;
    data.nextRowId = plans[i].nextRowId;
    data.dirty = false;
  }
  return true;
}

bool WriteNewStore(TableData& table, const std::string& path, const std::string& password, std::string& error) {
  std::error_code ec;
  std::filesystem::path target = std::filesystem::weakly_canonical(path, ec);
  if (ec) target = path;
  const std::string scratch = ScratchName(target.string());
  RemoveScratch(scratch);
  sqlite3* raw = nullptr;
  const int rc = sqlite3_open_v2(scratch.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  StoreConnection connection;
  connection.db.reset(raw);
  auto fail = [&](const std::string& why) {
    error = "写入数据表文件失败：" + why + "：" + path;
    connection.db.reset();
    RemoveScratch(scratch);
    return false;
  };
  if (rc != SQLITE_OK) return fail(SqliteError(raw));
  // A new file needs no journal: it takes the table's place only once it is whole.
  if (!Exec(raw, "PRAGMA journal_mode=OFF") || !Exec(raw, "PRAGMA synchronous=FULL") || !CreateSchema(raw))
    return fail(SqliteError(raw));
  table.password = password;
  table.seal.reset();
  table.RewriteAll();
  const bool wasDirty = table.dirty;
  if (!SaveStores({StoreTarget{&connection, scratch, &table}}, error)) {
    table.dirty = wasDirty;
    return fail(SqliteError(raw));
  }
  connection.db.reset();
  if (std::rename(scratch.c_str(), target.c_str()) != 0) return fail(std::strerror(errno));
  SyncFolder(FolderOfPath(target.string()));
  table.path = path;
  return true;
}

bool ReadStoreBytes(const std::string& bytes, const std::string& path, const std::string& password, TableData& out,
                    std::string& error) {
  const std::string scratch = ScratchName(path);
  RemoveScratch(scratch);
  if (!WriteFileBytes(scratch, bytes)) {
    error = "写入数据表文件失败：" + FsLastError();
    return false;
  }
  StoreConnection connection;
  const bool ok = OpenStore(scratch, password, connection, out, error);
  connection.db.reset();
  RemoveScratch(scratch);
  if (!ok) {
    const std::size_t at = error.rfind(scratch);
    if (at != std::string::npos) error.replace(at, scratch.size(), path);
  }
  out.path = path;
  return ok;
}

}  // namespace platform::tabledata
