// Table file format ("TVTB6"): a SQLite database in rollback-journal mode with
// synchronous=FULL, so a closed table is one self-contained file.
//
//   meta(name TEXT PRIMARY KEY, value BLOB)   the description of the table:
//     "format"   "TVTB6"                      (clear)
//     "kind"     "plain" or "sealed"          (clear)
//     "identity" 16 random bytes              (clear; bound into every blob)
//     "salt"     16 random bytes              (sealed tables; clear)
//     "check"    "TVTB" protected             (sealed tables: the password verifier)
//     "fields"   the field list, protected    (u32 count; per field u8 type,
//                                              u32 width, u16 name length, name)
//     "state"    u64 record count, i64 next row id, the 32-byte digest, protected
//     "note"     the table's note, protected  (absent when it has none)
//   blocks(no INTEGER PRIMARY KEY, data BLOB)
//     per block of kBlockRows row ids that holds records: its records in their
//     stored form (block_codec.cpp), protected as one piece with its place:
//     the block number and its entry's summary.
//   entries(no INTEGER PRIMARY KEY, entry BLOB)
//     per block: u32 record count, u32 marked records, per key field (年, 月,
//     号; zero where the table has none) i64 lowest and highest value, then the
//     authenticator of the block's blob. An open reads the entries only (some
//     hundred bytes per thousand records): the sum of their keyed shares must
//     be the state's digest, so a block that was removed, repeated, moved or
//     put back from an older file is refused at the open, and a block whose
//     blob is not the one its entry names is refused when it is read. The
//     ranges let a lookup by 年/月/号 read only the blocks that can hold the
//     records, and the marked counts let a purge read only blocks with marks;
//     both are covered by the digest, so changing them is refused too.
//
// Why blocks and not records: checking and decrypting costs a few thousand
// instructions per call whatever its length, more than reading a record; per
// block it is shared by hundreds of records, and a save still writes only the
// blocks that changed (a few pages each).
//
// "Protected" is RecordSeal::Protect: a keyed checksum in a plain table,
// XChaCha20-Poly1305 under the password's key in a sealed one. Field names are
// not SQL names anywhere, so no name from a table ever reaches an SQL text.
#include "platform/table/table_store.h"

#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstring>
#include <filesystem>
#include <limits>
#include <map>

#include "platform/fs/file_io.h"
#include "platform/fs/fs_error.h"
#include "platform/fs/killed_writes.h"
#include "platform/fs/system_reason.h"
#include "platform/fs/write_guard.h"
#include "platform/table/table_failure.h"
#include "platform/table/table_settle.h"
#include "platform/table/work_sharing.h"

namespace platform::tabledata {
namespace {

constexpr const char* kFormat = "TVTB6";
constexpr const char* kOldFormat = "TVTB5";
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
  void BindText(int i, std::string_view v) {
    sqlite3_bind_text64(stmt_, i, v.data(), v.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
  }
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

bool Exec(sqlite3* db, const std::string& sql) {
  return sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
}

std::string SqliteError(sqlite3* db) { return SqliteReason(db, SQLITE_NOMEM); }

template <typename T>
void PutRaw(std::string& out, T v) {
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
  PutRaw<std::uint32_t>(out, static_cast<std::uint32_t>(table.Fields().size()));
  for (const FieldSlot& f : table.Fields()) {
    PutRaw<std::uint8_t>(out, static_cast<std::uint8_t>(f.def.type));
    PutRaw<std::uint32_t>(out, static_cast<std::uint32_t>(f.def.width));
    PutRaw<std::uint16_t>(out, static_cast<std::uint16_t>(f.def.name.size()));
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
    fields.push_back(
        FieldDef{std::string(in.substr(pos, length)), static_cast<FieldType>(type), static_cast<int>(width)});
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
  PutRaw(out, s.count);
  PutRaw(out, s.nextRowId);
  for (std::uint64_t lane : s.digest.lanes) PutRaw(out, lane);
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
    error = OnFile("读取数据表文件失败：" + SqliteError(db), file);
    connection.db.reset();
    return false;
  }
  sqlite3_busy_timeout(db, 0);
  return true;
}

// A block's entry without its authenticator: what the blob's place binds.
constexpr std::size_t kHeaderBytes = 2 * sizeof(std::uint32_t) + 6 * sizeof(std::int64_t);

std::string EncodeHeader(const BlockSummary& summary) {
  std::string out;
  PutRaw<std::uint32_t>(out, static_cast<std::uint32_t>(summary.count));
  PutRaw<std::uint32_t>(out, static_cast<std::uint32_t>(summary.marked));
  for (std::size_t k = 0; k < summary.keys.low.size(); ++k) {
    PutRaw(out, summary.keys.low[k]);
    PutRaw(out, summary.keys.high[k]);
  }
  return out;
}

// The header of an entry, checked against the table: a count within a block,
// no more marks than records, ranges only for the table's key fields.
bool DecodeHeader(std::string_view in, const TableData& table, BlockSummary& summary) {
  std::size_t pos = 0;
  std::uint32_t count = 0, marked = 0;
  if (!Get(in, pos, count) || !Get(in, pos, marked) || count < 1 || count > kBlockRows || marked > count) return false;
  summary.count = count;
  summary.marked = marked;
  for (std::size_t k = 0; k < summary.keys.low.size(); ++k) {
    if (!Get(in, pos, summary.keys.low[k]) || !Get(in, pos, summary.keys.high[k])) return false;
    const bool has = table.Keys()[k] >= 0;
    if (has ? summary.keys.low[k] > summary.keys.high[k] : (summary.keys.low[k] != 0 || summary.keys.high[k] != 0))
      return false;
  }
  return pos == kHeaderBytes;
}

// The place a block's blob is sealed for: its number and its entry's header.
std::string BlockPlace(std::int64_t no, const std::string& header) {
  std::string place = "B";
  PutRaw(place, no);
  return place + header;
}

// Why a block's blob does not give its records, or nothing (then `out` holds
// them). Touches only the table's layout and seal: safe on any thread.
enum class BlobFault { None, Swapped, Changed };
BlobFault OpenBlob(const TableData& table, const BlockEntry& entry, std::string_view blob, Block& out,
                   std::string& payload) {
  const RecordSeal& seal = *table.seal;
  const std::string header = EncodeHeader(entry.saved);
  // The blob its entry names, not one from elsewhere or from an older file.
  if (!(seal.Share(entry.no, header + seal.Authenticator(blob)) == entry.savedShare)) return BlobFault::Swapped;
  if (!seal.Unprotect(BlockPlace(entry.no, header), blob, payload) ||
      !table.DecodeBlock(std::move(payload), entry.no, out) || out.ids.size() != entry.saved.count ||
      out.ids.back() >= table.nextRowId)
    return BlobFault::Changed;
  return BlobFault::None;
}

// Reads blocks of records through a connection: the table's own, or one
// that has the file attached under `schema` (a rewrite reads each block
// inside the transaction that replaces it).
class FileBlocks : public BlockReader {
 public:
  FileBlocks(sqlite3* db, std::string schema, std::string path)
      : db_(db), schema_(std::move(schema)), path_(std::move(path)) {}

  bool ReadBlock(const TableData& table, const BlockEntry& entry, Block& out, std::string& error) const override {
    if (!Prepared()) {
      error = OnFile("读取数据表文件失败：" + SqliteError(db_), path_);
      return false;
    }
    Statement& select = *select_;
    select.Bind(1, entry.no);
    const int rc = select.Step();
    bool ok = false;
    if (rc == SQLITE_ROW) {
      switch (OpenBlob(table, entry, select.Blob(0), out, payload_)) {
        case BlobFault::Swapped: error = OnFile("数据表文件的记录有缺失、重复或被调换", path_); break;
        case BlobFault::Changed: error = OnFile("数据表文件的记录已被改动", path_); break;
        case BlobFault::None: ok = true; break;
      }
    } else {
      error = OnFile(rc == SQLITE_DONE ? "数据表文件的记录有缺失、重复或被调换" : "数据表文件不完整或已被改动", path_);
    }
    sqlite3_reset(select.get());
    return ok;
  }

  // The blobs are read in one read transaction (the file is locked once for
  // the run, not once per block), then opened on two cores.
  void ReadBlocks(const TableData& table, const std::vector<const BlockEntry*>& entries, const std::vector<Block*>& out,
                  std::vector<char>& read) const override {
    read.assign(entries.size(), 0);
    if (!Prepared()) return;
    const bool own = sqlite3_get_autocommit(db_) != 0 && Exec(db_, "BEGIN");
    std::vector<std::string> blobs(entries.size());
    std::vector<char> found(entries.size(), 0);
    for (std::size_t i = 0; i < entries.size(); ++i) {
      select_->Bind(1, entries[i]->no);
      if (select_->Step() == SQLITE_ROW) {
        blobs[i] = std::string(select_->Blob(0));
        found[i] = 1;
      }
      sqlite3_reset(select_->get());
    }
    if (own && !Exec(db_, "COMMIT")) Exec(db_, "ROLLBACK");
    // The records' memory is taken here, on the caller's thread: memory taken
    // on the helper would stay in its own pool once freed.
    std::vector<std::string> payloads(entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i) payloads[i].reserve(blobs[i].size());
    ShareWork(entries.size(), [&](std::size_t i) {
      if (found[i]) read[i] = OpenBlob(table, *entries[i], blobs[i], *out[i], payloads[i]) == BlobFault::None;
    });
  }

 private:
  bool Prepared() const {
    if (!select_) select_ = std::make_unique<Statement>(db_, "SELECT data FROM " + schema_ + ".blocks WHERE no = ?");
    return select_->Ok();
  }

  sqlite3* db_;
  std::string schema_;
  std::string path_;
  // Prepared once: a walk reads thousands of blocks.
  mutable std::unique_ptr<Statement> select_;
  mutable std::string payload_;
};

// Reads the description of the table and its blocks through an open
// connection, from the file that is `schema` on it (named `path`).
bool ReadTable(sqlite3* db, const std::string& schema, const std::string& path, const std::string& password,
               TableData& out, std::string& error) {
  const std::string damaged = OnFile("数据表文件不完整或已被改动", path);
  std::map<std::string, std::string> meta;
  {
    Statement read(db, "SELECT name, value FROM " + schema + ".meta");
    if (!read.Ok()) {
      const int code = sqlite3_errcode(db) & 0xff;
      error = (code == SQLITE_ERROR || code == SQLITE_NOTADB) ? OnFile("不是数据表文件", path)
              : code == SQLITE_CORRUPT                        ? damaged
                                       : OnFile("读取数据表文件失败：" + SqliteError(db), path);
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
  if (meta["format"] == kOldFormat) {
    error = OnFile("数据表文件是旧版本的格式，本程序不再读取", path);
    return false;
  }
  if (meta["format"] != kFormat) {
    error = OnFile("不是数据表文件", path);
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
      error = OnFile("数据表有密码，未提供密码", path);
      return false;
    }
    seal = RecordSeal::Sealed(identity, meta["salt"], password);
    std::string check;
    if (!seal || !seal->Unprotect("check", meta["check"], check) || check != kCheck) {
      error = OnFile("数据表密码错误或文件已被改动", path);
      return false;
    }
  } else {
    if (!password.empty()) {
      error = OnFile("数据表应有密码保护，文件却没有加密（可能已被替换）", path);
      return false;
    }
    seal = RecordSeal::Plain(identity);
  }
  std::string fieldBytes, stateBytes, note;
  std::vector<FieldDef> fields;
  SavedState state;
  if (!seal->Unprotect("fields", meta["fields"], fieldBytes) || !DecodeFields(fieldBytes, fields) ||
      !seal->Unprotect("state", meta["state"], stateBytes) || !DecodeState(stateBytes, state) ||
      state.nextRowId > (std::int64_t{1} << 52) ||
      (meta.count("note") && !seal->Unprotect("note", meta["note"], note))) {
    error = damaged;
    return false;
  }
  TableData loaded;
  if (!loaded.SetFields(fields, error)) {
    error = OnFile("数据表文件的字段表无效：" + error, path);
    return false;
  }
  // Every block's entry; their counts and shares add up to the state's.
  std::vector<BlockEntry> blocks;
  RecordDigest digest;
  std::uint64_t count = 0;
  const std::string lost = OnFile("数据表文件的记录有缺失、重复或被调换", path);
  {
    Statement read(db, "SELECT no, entry FROM " + schema + ".entries ORDER BY no");
    const std::size_t authBytes = seal->Authenticator(seal->Protect("", "")).size();
    int rc = SQLITE_ERROR;
    while (read.Ok() && (rc = read.Step()) == SQLITE_ROW) {
      BlockEntry e;
      e.no = sqlite3_column_int64(read.get(), 0);
      const std::string_view entry = read.Blob(1);
      if (e.no < 0 || e.no > BlockOf(state.nextRowId - 1) || entry.size() != kHeaderBytes + authBytes ||
          !DecodeHeader(entry.substr(0, kHeaderBytes), loaded, e.saved)) {
        error = lost;
        return false;
      }
      e.count = e.saved.count;
      e.savedShare = seal->Share(e.no, entry);
      count += e.count;
      digest.Add(e.savedShare);
      blocks.push_back(std::move(e));
    }
    if (rc != SQLITE_DONE) {
      error = damaged;
      return false;
    }
  }
  if (count != state.count || !(digest == state.digest)) {
    error = lost;
    return false;
  }
  {
    // A file cut short: its pages no longer fill what its header counts.
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    Statement pageSize(db, "PRAGMA " + schema + ".page_size"), pageCount(db, "PRAGMA " + schema + ".page_count");
    if (ec || pageSize.Step() != SQLITE_ROW || pageCount.Step() != SQLITE_ROW ||
        size % static_cast<std::uint64_t>(std::max<sqlite3_int64>(1, sqlite3_column_int64(pageSize.get(), 0))) != 0 ||
        size < static_cast<std::uint64_t>(sqlite3_column_int64(pageSize.get(), 0) *
                                          sqlite3_column_int64(pageCount.get(), 0))) {
      error = damaged;
      return false;
    }
  }
  loaded.path = path;
  loaded.password = password;
  loaded.seal = seal;
  loaded.nextRowId = state.nextRowId;
  loaded.note = note;
  loaded.AttachFile(std::make_shared<FileBlocks>(db, schema, path), std::move(blocks));
  out = std::move(loaded);
  return true;
}

// A table's whole file is written anew (rather than what changed) when its
// seal changes, or when it was asked for.
bool RewritesWhole(const TableData& table) {
  return table.RewritesAll() || !table.seal || table.seal->Password() != table.password ||
         table.seal->IsSealed() != !table.password.empty();
}

// What a save of one table leaves behind once its transaction commits.
struct SavePlan {
  struct Written {
    std::size_t entry;
    BlockSummary summary;  // count 0: the block left the file
    RecordDigest share;
  };
  std::vector<Written> blocks;
  std::shared_ptr<const RecordSeal> seal;
  std::string note;
};

bool PutMeta(sqlite3* db, const std::string& schema, const std::string& name, std::string_view value) {
  Statement put(db, "INSERT OR REPLACE INTO " + schema + ".meta(name, value) VALUES(?, ?)");
  put.BindText(1, name);
  put.Bind(2, value);
  return put.Ok() && put.Run();
}

// Removes the blocks and entries of `schema` whose numbers are not in `kept`
// (ascending): those of a whole rewrite that the table no longer has.
bool DropBlocksBetween(sqlite3* db, const std::string& schema, const std::vector<std::int64_t>& kept) {
  for (const char* name : {".blocks", ".entries"}) {
    Statement drop(db, "DELETE FROM " + schema + name + " WHERE no > ? AND no < ?");
    if (!drop.Ok()) return false;
    std::int64_t previous = -1;
    for (std::size_t i = 0; i <= kept.size(); ++i) {
      const std::int64_t next = i < kept.size() ? kept[i] : std::numeric_limits<std::int64_t>::max();
      if (next > previous + 1) {
        drop.Bind(1, previous);
        drop.Bind(2, next);
        if (!drop.Run()) return false;
      }
      previous = next;
    }
  }
  return true;
}

// Writes one table's changes into `schema` of a connection inside a running
// transaction. A whole rewrite (new password, renamed key field) goes block by
// block: a block that is not in memory is read from the file inside the same
// transaction, checked under the old seal, sealed under the new one and
// written in its place before the next is read, so the rewrite holds one block
// of records, not the table; a failure rolls every block back.
bool WriteChanges(sqlite3* db, const std::string& schema, const std::string& file, TableData& table, SavePlan& plan,
                  std::string& error) {
  const bool all = RewritesWhole(table);
  plan.seal = table.seal;
  bool recordsChanged = all || table.FieldsRenamed();
  std::unique_ptr<FileBlocks> oldBlocks;
  Block scratch;
  std::vector<std::int64_t> kept;
  if (all) {
    // Read before the description is replaced: under the seal the file has now.
    if (table.seal) oldBlocks = std::make_unique<FileBlocks>(db, schema, file);
    const std::string identity = table.seal ? table.seal->Identity() : RandomBytes(kIdentityBytes);
    if (!table.password.empty()) {
      plan.seal = table.seal && table.seal->IsSealed() && table.seal->Password() == table.password
                      ? table.seal
                      : RecordSeal::Sealed(identity, RandomBytes(kSaltBytes), table.password);
      if (!plan.seal) return false;
    } else {
      plan.seal = RecordSeal::Plain(identity);
    }
    if (!Exec(db, "DELETE FROM " + schema + ".meta")) return false;
    const RecordSeal& s = *plan.seal;
    if (!PutMeta(db, schema, "format", kFormat) || !PutMeta(db, schema, "kind", s.IsSealed() ? "sealed" : "plain") ||
        !PutMeta(db, schema, "identity", s.Identity()) ||
        !PutMeta(db, schema, "fields", s.Protect("fields", EncodeFields(table)))) {
      return false;
    }
    if (s.IsSealed() &&
        (!PutMeta(db, schema, "salt", s.Salt()) || !PutMeta(db, schema, "check", s.Protect("check", kCheck)))) {
      return false;
    }
  }
  const RecordSeal& seal = *plan.seal;
  Statement putBlock(db, "INSERT OR REPLACE INTO " + schema + ".blocks(no, data) VALUES(?, ?)");
  Statement putEntry(db, "INSERT OR REPLACE INTO " + schema + ".entries(no, entry) VALUES(?, ?)");
  Statement dropBlock(db, "DELETE FROM " + schema + ".blocks WHERE no = ?");
  Statement dropEntry(db, "DELETE FROM " + schema + ".entries WHERE no = ?");
  if (!putBlock.Ok() || !putEntry.Ok() || !dropBlock.Ok() || !dropEntry.Ok()) return false;
  RecordDigest total;
  std::string payload;
  std::vector<BlockEntry>& blocks = table.Blocks();
  for (std::size_t i = 0; i < blocks.size(); ++i) {
    const BlockEntry& e = blocks[i];
    if (!all && !e.pinned) {
      if (e.saved.count > 0) total.Add(e.savedShare);
      continue;
    }
    recordsChanged = true;
    Block* rows = e.rows.get();
    if (!rows) {
      // A whole rewrite meets a block that was never read or was let go.
      if (!oldBlocks || !oldBlocks->ReadBlock(table, e, scratch, error)) {
        if (error.empty()) error = OnFile("数据表的记录不在内存中", file);
        return false;
      }
      rows = &scratch;
    }
    SavePlan::Written written{i, {}, {}};
    if (rows->ids.empty()) {
      dropBlock.Bind(1, e.no);
      dropEntry.Bind(1, e.no);
      if (!dropBlock.Run() || !dropEntry.Run()) return false;
    } else {
      // A block as it was read (or taken over from another table) is written
      // in that form; any other is encoded, every field put in first (a block
      // read from the file holds only the fields read so far).
      std::string_view stored;
      if (const StoredBlock* same = table.UnchangedStoredForm(*rows, written.summary)) {
        stored = same->bytes;
      } else {
        table.CompleteBlock(*rows);
        table.EncodeBlock(*rows, payload, written.summary);
        stored = payload;
      }
      const std::string header = EncodeHeader(written.summary);
      const std::string blob = seal.Protect(BlockPlace(e.no, header), stored);
      const std::string entry = header + seal.Authenticator(blob);
      putBlock.Bind(1, e.no);
      putBlock.Bind(2, blob);
      putEntry.Bind(1, e.no);
      putEntry.Bind(2, entry);
      if (!putBlock.Run() || !putEntry.Run()) return false;
      written.share = seal.Share(e.no, entry);
      total.Add(written.share);
      kept.push_back(e.no);
    }
    plan.blocks.push_back(std::move(written));
  }
  if (all && !DropBlocksBetween(db, schema, kept)) return false;
  if (table.FieldsRenamed() && !all && !PutMeta(db, schema, "fields", seal.Protect("fields", EncodeFields(table))))
    return false;
  // A change of records that did not set the note again makes it stale.
  plan.note = recordsChanged && !table.noteSet ? std::string() : table.note;
  if (plan.note.empty()) {
    Statement drop(db, "DELETE FROM " + schema + ".meta WHERE name = 'note'");
    if (!drop.Ok() || !drop.Run()) return false;
  } else if (!PutMeta(db, schema, "note", seal.Protect("note", plan.note))) {
    return false;
  }
  const SavedState state{table.Count(), table.nextRowId, total};
  return PutMeta(db, schema, "state", seal.Protect("state", EncodeState(state)));
}

// Makes the table's memory say what its file now holds.
void ApplyPlan(TableData& table, SavePlan& plan) {
  std::vector<BlockEntry>& blocks = table.Blocks();
  const bool all = RewritesWhole(table);
  for (SavePlan::Written& written : plan.blocks) {
    BlockEntry& e = blocks[written.entry];
    e.saved = written.summary;
    e.savedShare = written.share;
    e.pinned = false;
  }
  if (all) {
    for (BlockEntry& e : blocks) e.pinned = false;
  }
  table.seal = plan.seal;
  table.note = plan.note;
  table.noteSet = false;
  table.dirty = false;
  table.MarkSaved();
}

bool CreateSchema(sqlite3* db) {
  return Exec(db, "PRAGMA application_id = 1414944834") &&  // "TVTB"
         Exec(db, "CREATE TABLE meta(name TEXT PRIMARY KEY, value BLOB NOT NULL) WITHOUT ROWID") &&
         Exec(db, "CREATE TABLE blocks(no INTEGER PRIMARY KEY, data BLOB NOT NULL)") &&
         Exec(db, "CREATE TABLE entries(no INTEGER PRIMARY KEY, entry BLOB NOT NULL)");
}

std::string ScratchName(const std::string& path) {
  static std::atomic<unsigned> counter{0};
  return path + std::string(platform::kTableScratchTag) + std::to_string(::getpid()) + "_" + std::to_string(++counter);
}

std::function<void(int)>& TableReplaceSteps() {
  static std::function<void(int)> hook;
  return hook;
}

void ReachedTableReplaceStep(int step) {
  if (TableReplaceSteps()) TableReplaceSteps()(step);
}

void RemoveScratch(const std::string& scratch) {
  ::unlink(scratch.c_str());
  ::unlink((scratch + "-journal").c_str());
}

// A new table file written beside its target and put in the target's place
// only once it is whole (it needs no journal till then); removed otherwise.
class ScratchStore {
 public:
  ScratchStore(const std::string& path, std::string& error) : path_(path), error_(error) {
    std::error_code ec;
    target_ = std::filesystem::weakly_canonical(path, ec);  // links resolved
    if (ec) target_ = path;
    scratch_ = ScratchName(target_.string());
  }
  // Makes the scratch file with the schema; false through Fail.
  bool Open() {
    RemoveScratch(scratch_);
    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(scratch_.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    connection_.db.reset(raw);
    return (rc == SQLITE_OK && Exec(raw, "PRAGMA journal_mode=OFF") && Exec(raw, "PRAGMA synchronous=FULL") &&
            CreateSchema(raw)) ||
           Fail(SqliteError(raw));
  }
  sqlite3* Db() const { return connection_.db.get(); }
  StoreConnection& Connection() { return connection_; }
  const std::string& File() const { return scratch_; }
  // Gives the scratch file up, the error left as it is; false.
  bool Drop() {
    connection_.db.reset();
    RemoveScratch(scratch_);
    return false;
  }
  // Gives the scratch file up: the write failed for `why`; false.
  bool Fail(const std::string& why) {
    error_ = OnFile("写入数据表文件失败：" + why, path_);
    return Drop();
  }
  // Closes the scratch file and renames it over the target.
  bool PutInPlace() {
    connection_.db.reset();
    // A journal that a crash left beside the old file must not be played into the new one.
    std::string unsettled;
    if (!SettleTableFile(target_.string(), unsettled)) {
      RemoveScratch(scratch_);
      error_ = unsettled;
      return false;
    }
    ReachedTableReplaceStep(1);
    if (std::rename(scratch_.c_str(), target_.c_str()) != 0) return Fail(SystemReason(errno));
    ReachedTableReplaceStep(2);
    SyncFolder(FolderOfPath(target_.string()));
    return true;
  }

 private:
  std::string path_;
  std::string& error_;
  std::filesystem::path target_;
  std::string scratch_;
  StoreConnection connection_;
};

}  // namespace

std::string SqliteReason(sqlite3* db, int rc) {
  const int code = db ? sqlite3_extended_errcode(db) : rc;
  switch (code & 0xff) {
    case SQLITE_READONLY: return "文件或文件夹是只读的，不能写入（请让数据文件夹可以写入后再试）";
    case SQLITE_FULL: return "磁盘空间不足（请腾出磁盘空间后再试）";
    case SQLITE_IOERR:
      return code == SQLITE_IOERR_NOMEM ? "内存不足（请关闭其他程序后再试）"
                                        : "读写磁盘出错（请检查磁盘或存储设备后再试）";
    case SQLITE_CANTOPEN: return "不能打开文件（请检查文件是否存在以及访问权限）";
    case SQLITE_PERM:
    case SQLITE_AUTH: return "没有访问权限（请检查数据文件夹的访问权限）";
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
    case SQLITE_PROTOCOL: return "文件正被其他程序使用（请关闭其他程序后再试）";
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB: return "文件已损坏或不是数据表文件（请从备份恢复）";
    case SQLITE_NOMEM: return "内存不足（请关闭其他程序后再试）";
    case SQLITE_TOOBIG:
    case SQLITE_NOLFS: return "数据太大，超出了文件的限度";
    default: return std::string("数据库出错（") + (db ? sqlite3_errmsg(db) : sqlite3_errstr(rc)) + "）";
  }
}

void StoreConnection::Close::operator()(sqlite3* db) const { sqlite3_close_v2(db); }

bool OpenStore(const std::string& file, const std::string& password, StoreConnection& connection, TableData& out,
               std::string& error) {
  if (!FileExists(file)) {
    error = OnFile("数据表文件不存在", file);
    return false;
  }
  if (std::filesystem::is_directory(file)) {
    error = OnFile("读取数据表文件失败：是一个文件夹", file);
    return false;
  }
  StoreConnection opened;
  if (!OpenConnection(file, opened, error)) return false;
  // The pragmas read the file's header; a damaged or foreign file is told apart by the read below.
  Configure(opened.db.get());
  if (!ReadTable(opened.db.get(), "main", file, password, out, error)) return false;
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
  for (const StoreTarget& target : targets)
    if (!WriteAllowed(target.data->path.empty() ? target.file : target.data->path)) {
      error = "写入数据表文件失败：" + FsLastError();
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
    if (!attach.Ok() || !attach.Run()) return fail(OnFile(SqliteError(db), targets[i].file));
    schemas.push_back(schema);
    if (!Exec(db, "PRAGMA " + schema + ".journal_mode=DELETE") || !Exec(db, "PRAGMA " + schema + ".synchronous=FULL"))
      return fail(OnFile(SqliteError(db), targets[i].file));
  }
  if (!Exec(db, "BEGIN IMMEDIATE")) return fail(OnFile(SqliteError(db), targets[0].file));
  std::vector<SavePlan> plans(targets.size());
  for (std::size_t i = 0; i < targets.size(); ++i) {
    std::string why;
    if (!WriteChanges(db, schemas[i], targets[i].file, *targets[i].data, plans[i], why))
      return fail(why.empty() ? OnFile(SqliteError(db), targets[i].file) : why);
  }
  if (!Exec(db, "COMMIT")) return fail(SqliteError(db));
  detach();
  for (std::size_t i = 0; i < targets.size(); ++i) ApplyPlan(*targets[i].data, plans[i]);
  return true;
}

bool WriteNewStore(TableData& table, const std::string& path, const std::string& password, std::string& error,
                   const NextPart& next) {
  if (!WriteAllowed(path)) {
    error = "写入数据表文件失败：" + FsLastError();
    return false;
  }
  ScratchStore scratch(path, error);
  if (!scratch.Open()) return false;
  StoreTarget store{&scratch.Connection(), scratch.File(), &table};
  table.password = password;
  table.seal.reset();
  table.RewriteAll();
  const bool wasDirty = table.dirty;
  if (!SaveStores({store}, error)) {
    table.dirty = wasDirty;
    return scratch.Fail(SqliteError(scratch.Db()));
  }
  if (next) {
    // Written blocks may leave memory: the last one is read back for the next appends.
    table.SetReader(std::make_shared<FileBlocks>(scratch.Db(), "main", scratch.File()));
    for (bool done = false; !done;) {
      if (!next(table, done)) {
        table.SetReader(nullptr);
        error.clear();
        return scratch.Drop();
      }
      if (!SaveStores({store}, error)) {
        table.SetReader(nullptr);
        return scratch.Fail(SqliteError(scratch.Db()));
      }
    }
    table.SetReader(nullptr);
  }
  if (!scratch.PutInPlace()) return false;
  table.path = path;
  return true;
}

bool CanWriteSelection(const TableData& source) {
  return source.seal && !RewritesWhole(source) && !source.FieldsRenamed() && FileExists(source.path);
}

bool WriteSelectionStore(const TableData& source, const std::vector<std::size_t>& rows, const std::string& path,
                         const std::string& note, std::string& error) {
  if (!CanWriteSelection(source)) {
    error = OnFile("数据表有未写入的结构变动，不能复制", source.path);
    return false;
  }
  ScratchStore scratch(path, error);
  if (!scratch.Open()) return false;
  sqlite3* db = scratch.Db();
  const auto fail = [&](const std::string& why) { return scratch.Fail(why); };
  {
    Statement attach(db, "ATTACH DATABASE ? AS src");
    attach.BindText(1, source.path);
    if (!attach.Ok() || !attach.Run()) return fail(OnFile(SqliteError(db), source.path));
  }
  if (!Exec(db, "BEGIN")) return fail(SqliteError(db));
  // The description as the source's file has it; its count, digest and note are the copy's own.
  if (!Exec(db,
            "INSERT INTO main.meta SELECT name, value FROM src.meta WHERE name IN "
            "('format', 'kind', 'identity', 'salt', 'check', 'fields')"))
    return fail(SqliteError(db));
  Statement readBlock(db, "SELECT data FROM src.blocks WHERE no = ?");
  Statement putBlock(db, "INSERT INTO main.blocks(no, data) VALUES(?, ?)");
  Statement putEntry(db, "INSERT INTO main.entries(no, entry) VALUES(?, ?)");
  if (!readBlock.Ok() || !putBlock.Ok() || !putEntry.Ok()) return fail(SqliteError(db));
  const auto put = [&](std::int64_t no, std::string_view blob, const std::string& entry) {
    putBlock.Bind(1, no);
    putBlock.Bind(2, blob);
    putEntry.Bind(1, no);
    putEntry.Bind(2, entry);
    return putBlock.Run() && putEntry.Run();
  };
  const RecordSeal& seal = *source.seal;
  RecordDigest total;
  std::size_t at = 0, before = 0;  // the next of `rows`; the records of the blocks passed
  std::vector<std::size_t> taken;
  Block part;
  std::string payload;
  const std::vector<BlockEntry>& blocks = source.Blocks();
  for (std::size_t i = 0; i < blocks.size(); ++i) {
    const BlockEntry& e = blocks[i];
    taken.clear();
    for (; at < rows.size() && rows[at] <= before + e.count; ++at) {
      if (rows[at] <= before) return fail("记录号不是递增的");
      taken.push_back(rows[at] - before - 1);
    }
    before += e.count;
    if (taken.empty()) continue;
    if (taken.size() == e.count && !e.pinned && e.saved.count == e.count) {
      // The blob as the file stores it, checked as a read checks it (the one
      // its entry names, whole under the seal), so a damaged source is refused
      // rather than copied.
      readBlock.Bind(1, e.no);
      const int rc = readBlock.Step();
      const std::string header = EncodeHeader(e.saved);
      const std::string_view blob = rc == SQLITE_ROW ? readBlock.Blob(0) : std::string_view();
      const std::string entry = header + seal.Authenticator(blob);
      const bool whole =
          rc == SQLITE_ROW && seal.Share(e.no, entry) == e.savedShare && seal.Verify(BlockPlace(e.no, header), blob);
      const bool written = whole && put(e.no, blob, entry);
      sqlite3_reset(readBlock.get());
      if (!whole) {
        error = OnFile(rc == SQLITE_ROW || rc == SQLITE_DONE ? "数据表文件的记录已被改动"
                                                             : "读取数据表文件失败：" + SqliteError(db),
                       source.path);
        return scratch.Drop();
      }
      if (!written) return fail(SqliteError(db));
      total.Add(e.savedShare);
      continue;
    }
    Block* from = source.BlockRows(i);
    if (!from) {
      error = source.Broken();
      return scratch.Drop();
    }
    source.CompleteBlock(*from);
    // The taken records keep their row ids, so the block keeps its number.
    part.Reset();
    part.heap = from->heap;
    for (std::size_t k : taken) {
      part.ids.push_back(from->ids[k]);
      const char* row = source.RowIn(*from, k);
      part.rows.insert(part.rows.end(), row, row + source.RowSize());
    }
    BlockSummary summary;
    source.EncodeBlock(part, payload, summary);
    const std::string header = EncodeHeader(summary);
    const std::string blob = seal.Protect(BlockPlace(e.no, header), payload);
    const std::string entry = header + seal.Authenticator(blob);
    if (!put(e.no, blob, entry)) return fail(SqliteError(db));
    total.Add(seal.Share(e.no, entry));
  }
  if (at != rows.size()) return fail("记录号超出范围：" + std::to_string(rows[at]));
  const SavedState state{rows.size(), source.nextRowId, total};
  if ((!note.empty() && !PutMeta(db, "main", "note", seal.Protect("note", note))) ||
      !PutMeta(db, "main", "state", seal.Protect("state", EncodeState(state))) || !Exec(db, "COMMIT"))
    return fail(SqliteError(db));
  Exec(db, "DETACH DATABASE src");
  return scratch.PutInPlace();
}

bool RestoreStore(StoreConnection& connection, const std::string& file, const std::string& from, TableData& table,
                  std::string& error) {
  if (!FileExists(from)) {
    error = OnFile("数据表文件不存在", from);
    return false;
  }
  sqlite3* db = connection.db.get();
  {
    Statement attach(db, "ATTACH DATABASE ? AS src");
    attach.BindText(1, from);
    if (!attach.Ok() || !attach.Run()) {
      error = OnFile("读取数据表文件失败：" + SqliteError(db), from);
      return false;
    }
  }
  TableData restored;
  auto finish = [&](bool ok) {
    restored.SetReader(nullptr);
    if (!ok && !sqlite3_get_autocommit(db)) Exec(db, "ROLLBACK");
    Exec(db, "DETACH DATABASE src");
    return ok;
  };
  // The copy is read and checked inside the transaction that writes it, so
  // what is checked is what is written; one block at a time.
  if (!Exec(db, "BEGIN") || !ReadTable(db, "src", from, table.password, restored, error)) {
    if (error.empty()) error = OnFile("读取数据表文件失败：" + SqliteError(db), from);
    return finish(false);
  }
  Block scratch;
  for (const BlockEntry& e : restored.Blocks()) {
    if (!restored.Reader()->ReadBlock(restored, e, scratch, error)) return finish(false);
  }
  // Its rows as they are: the copy keeps its identity and seal, as a copy of the file would.
  for (const char* name : {"meta", "blocks", "entries"}) {
    if (!Exec(db, std::string("DELETE FROM main.") + name)) {
      error = OnFile("写入数据表文件失败：" + SqliteError(db), file);
      return finish(false);
    }
  }
  if (!Exec(db, "INSERT INTO main.meta SELECT name, value FROM src.meta") ||
      !Exec(db, "INSERT INTO main.entries SELECT no, entry FROM src.entries") ||
      !Exec(db, "INSERT INTO main.blocks SELECT no, data FROM src.blocks WHERE no IN (SELECT no FROM src.entries)") ||
      !Exec(db, "COMMIT")) {
    error = OnFile("写入数据表文件失败：" + SqliteError(db), file);
    return finish(false);
  }
  finish(true);
  // The table is what its file now holds: its description read again, its records on use.
  TableData fresh;
  if (!ReadTable(db, "main", file, table.password, fresh, error)) return false;
  fresh.path = table.path;
  table = std::move(fresh);
  return true;
}

}  // namespace platform::tabledata

namespace platform {

void SetTableReplaceStepHook(std::function<void(int step)> hook) { tabledata::TableReplaceSteps() = std::move(hook); }

}  // namespace platform
