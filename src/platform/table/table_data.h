#pragma once
// One open table in memory, shared by every handle on the same file.
//
// Records live in blocks by row id: block n holds the records whose row ids
// are n * kBlockRows + 1 .. (n + 1) * kBlockRows. A block is also what the file
// stores, seals and checks as one piece (block_codec.cpp gives its stored
// form). A block of the file is read (and checked whole) when a record of it
// is first used, kept while it is in use and dropped again when other blocks
// push it out; a block with changes stays in memory until it is saved, and the
// save writes it whole. Record numbers are positions over the row ids in
// order: the record count of every block is known from the open on, so a
// record number finds its block without reading any other block.
//
// Row layout inside a block: byte 0 is the delete mark (0 or 1), then every
// field at a fixed offset:
//   Byte 1, Short 2, Integer 4, Long 8, Float 4, Double 8, Logical 1 byte,
//   DateTime 8 (serial seconds, -1 = empty), Text = its UTF-8 bytes NUL-padded to
//   width * 3 / 2 rounded up (enough for any text of `width` GBK bytes),
//   ByteSet and Memo 4 (1-based index into the block's heap, 0 = empty).
// All numbers are little-endian and unaligned.
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/table/table_seal.h"
#include "platform/table/table_types.h"

namespace platform::tabledata {

// Small enough that a save of one changed record writes a few pages, large
// enough that sealing and reading cost per block, not per record.
inline constexpr std::int64_t kBlockRows = 256;
inline std::int64_t BlockOf(std::int64_t rowId) { return (rowId - 1) / kBlockRows; }

// Rows' bytes. Growing by resize leaves the new bytes as they are: a block
// read from the file writes every byte of its rows, and clearing them first
// would cost a pass over memory as large as the rows. Growing by insert with
// a value (a new blank row) sets them.
template <typename T>
struct UnclearedAllocator : std::allocator<T> {
  template <typename U>
  struct rebind {
    using other = UnclearedAllocator<U>;
  };
  using std::allocator<T>::allocator;
  template <typename U>
  void construct(U* p) noexcept {
    ::new (static_cast<void*>(p)) U;
  }
  template <typename U, typename... Args>
  void construct(U* p, Args&&... args) {
    ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
  }
};
using RowBuffer = std::vector<char, UnclearedAllocator<char>>;

struct FieldSlot {
  FieldDef def;
  std::uint32_t offset = 0;
  std::uint32_t size = 0;
};

// A block's stored form (block_codec.cpp), checked whole when it was read,
// with where each field's column lies in it.
struct StoredBlock {
  struct Column {
    std::uint32_t at = 0;
    std::uint32_t size = 0;
  };
  std::string bytes;
  std::uint32_t count = 0;
  std::vector<Column> columns;
};

// The records of one block in memory. A block read from the file has its row
// ids and delete marks in `rows` at once; each field's values are copied
// from `stored` into the rows when that field is first read (`ready`), so a
// command that reads a few fields of every record decodes only those.
struct Block {
  void Reserve(std::size_t records, std::size_t rowSize) {
    ids.reserve(records);
    rows.reserve(records * rowSize);
  }
  // Every field in the rows: the block can be changed or written.
  bool Complete() const { return pending == 0; }
  void Reset() {
    ids.clear();
    rows.clear();
    heap.clear();
    stored.reset();
    ready.clear();
    pending = 0;
  }
  std::vector<std::int64_t> ids;
  RowBuffer rows;
  std::vector<std::string> heap;
  std::shared_ptr<const StoredBlock> stored;  // null for a block made or changed in memory
  std::vector<char> ready;                    // per field: its values are in `rows`
  std::size_t pending = 0;                    // fields not in `rows` yet
};

// The period and number fields (年, 月, 号) whose ranges each block's entry
// carries, so that a lookup by them reads only the blocks that can hold the
// records: field indexes, -1 when absent.
using KeyFields = std::array<int, 3>;
// A lookup by those fields; an absent part matches any value.
using KeyValues = std::array<std::optional<std::int64_t>, 3>;
// The lowest and highest value of each key field over a block's records
// (marked ones too); zero where the table has no such field.
struct KeyRanges {
  std::array<std::int64_t, 3> low{}, high{};
  bool Admits(const KeyValues& key) const {
    for (std::size_t k = 0; k < key.size(); ++k)
      if (key[k] && (*key[k] < low[k] || *key[k] > high[k])) return false;
    return true;
  }
  bool operator==(const KeyRanges&) const = default;
};

// What a block's entry in the file says of it besides its seal.
struct BlockSummary {
  std::size_t count = 0;
  std::size_t marked = 0;
  KeyRanges keys;
};

// A block's stored form, checked when it was read, kept after its rows were
// dropped (TableData::KeepReadBlocks), with the entry share it was read under:
// it stands for the file's blob only while the block's entry still names that
// blob (a save gives the entry a new share). Every kept form counts against
// one budget shared by all tables; Make gives null when it is spent.
class KeptBlock {
 public:
  static std::shared_ptr<const KeptBlock> Make(std::shared_ptr<const StoredBlock> stored, const RecordDigest& share);
  ~KeptBlock();
  KeptBlock(const KeptBlock&) = delete;
  KeptBlock& operator=(const KeptBlock&) = delete;
  const std::shared_ptr<const StoredBlock>& Stored() const { return stored_; }
  const RecordDigest& Share() const { return share_; }
  // Bytes held by kept blocks of every table now.
  static std::size_t HeldBytes();

 private:
  KeptBlock(std::shared_ptr<const StoredBlock> stored, const RecordDigest& share, std::size_t bytes);
  std::shared_ptr<const StoredBlock> stored_;
  RecordDigest share_;
  std::size_t bytes_;
};

// One block of the table: its record count now, what the file holds of it,
// and its rows while they are in memory.
struct BlockEntry {
  std::int64_t no = 0;
  std::size_t count = 0;
  BlockSummary saved;                     // saved.count 0: not in the file
  RecordDigest savedShare;                // the entry's share of the table's digest
  std::shared_ptr<Block> rows;            // shared with a transaction's copy until changed
  std::shared_ptr<const KeptBlock> kept;  // its stored form, while reads are kept
  bool pinned = false;                    // holds changes: stays in memory until saved
  bool readAhead = false;                 // its rows were read before a walk reached it
  std::uint64_t lastUse = 0;
};

class TableData;

// Reads blocks of a table's file (table_store.cpp).
class BlockReader {
 public:
  virtual ~BlockReader() = default;
  // Reads and checks block `entry.no` of the file into `out`.
  virtual bool ReadBlock(const TableData& table, const BlockEntry& entry, Block& out, std::string& error) const = 0;
  // Reads and checks several blocks; `read[i]` tells whether `out[i]` holds
  // block `entries[i]->no` (a block not read is left to ReadBlock, which
  // then says why). One by one unless a reader does better.
  virtual void ReadBlocks(const TableData& table, const std::vector<const BlockEntry*>& entries,
                          const std::vector<Block*>& out, std::vector<char>& read) const {
    std::string error;
    read.assign(entries.size(), 0);
    for (std::size_t i = 0; i < entries.size(); ++i) read[i] = ReadBlock(table, *entries[i], *out[i], error);
  }
};

class TableData {
 public:
  // Lays out the rows for the given fields; false with a reason for an empty or
  // duplicate name, an unknown type or a text width below 1. Drops every record.
  bool SetFields(const std::vector<FieldDef>& fields, std::string& error);

  const std::vector<FieldSlot>& Fields() const { return fields_; }
  std::uint32_t RowSize() const { return rowSize_; }
  std::size_t Count() const { return count_; }
  // 0-based index of a field, -1 when there is none of that name.
  int FieldIndex(std::string_view name) const;
  const KeyFields& Keys() const { return keys_; }
  bool HasKeys() const { return keys_[0] >= 0 || keys_[1] >= 0 || keys_[2] >= 0; }

  bool IsDeleted(std::size_t recno) const { return RowWith(recno, -1)[0] != 0; }
  void SetDeleted(std::size_t recno, bool deleted) { Row(recno)[0] = deleted ? 1 : 0; }

  // Records are numbered from 1. Reads of a field by 0-based index.
  FieldValue Get(std::size_t recno, int field) const;
  std::string_view TextView(std::size_t recno, int field) const;  // text fields only
  double Number(std::size_t recno, int field) const;              // any field, as ValueToNumber

  // Converts and stores one value; false with a reason when it does not fit the
  // field (too wide, not a number, not a date ...). std::monostate leaves the field.
  bool Set(std::size_t recno, int field, const FieldValue& value, std::string& error);
  // Clears one field to its blank value (0, false, empty).
  void Blank(std::size_t recno, int field);

  // Appends a blank, unmarked record and returns its number.
  std::size_t AppendBlank();
  // The block whose first record is `recno`: its entry and record count; none
  // when `recno` starts no block.
  std::optional<std::pair<std::size_t, std::size_t>> BlockStartingAt(std::size_t recno) const;
  // Appends every record of another table's block as that table stores them
  // (its fields must be these, in this order): the stored form is taken over
  // and nothing is decoded but the delete marks. The records start a block of
  // their own here, keeping their places in it. False, with nothing appended,
  // when the block cannot be read or holds changes that are not stored yet.
  bool AppendStoredBlock(const TableData& source, std::size_t entry);
  // The entry's rows, read from the file when they are not in memory; null
  // when that failed (the reason in Broken()).
  Block* BlockRows(std::size_t entry) const { return Loaded(entry); }
  // Drops the records from `count` + 1 on (used to undo a failed append).
  void Truncate(std::size_t count);
  // Removes the marked records; the others keep their order and are renumbered.
  void Purge();
  void Clear();

  // A record's row. The non-const form counts as a change of that record (it
  // is written at the next save). A record that cannot be read (its block is
  // damaged) reads as blank and leaves the reason in Broken().
  char* Row(std::size_t recno);
  const char* Row(std::size_t recno) const;
  // A record's row for reading one field (-1: the delete mark only); the
  // row's other fields may not be filled in.
  const char* RowWith(std::size_t recno, int field) const;
  void RenameField(int field, const std::string& name);

  // Set once a block of the file could not be read: why. The table is not to be
  // used any further (every handle on it fails with this reason).
  const std::string& Broken() const { return broken_; }

  // Record numbers of the unmarked records with the key, in table order; false
  // when the file could not be read. With `byEntries`, see ForEachKeyed.
  bool FindKeyed(const KeyValues& key, std::vector<std::size_t>& recnos, bool byEntries = false) const;
  // Calls `visit` with the number of each unmarked record with the key, in
  // table order, until it returns false; false when the file could not be
  // read. The visit may read any record, but must not change the table. Each
  // block is read once, while its records are visited, so a visit that reads
  // the record's other fields costs no second read of its block. With
  // `byEntries`, a block that is not in memory and whose entry shows every
  // record holding the key, none marked, is visited without being read (so its
  // damage, if any, is met by whoever reads its records next).
  bool ForEachKeyed(const KeyValues& key, const std::function<bool(std::size_t)>& visit, bool byEntries = false) const;

  // While watched, every record that a change, a mark, an append or a purge
  // reaches is noted with its key as it was before; EndKeyWatch gives those
  // keys and the keys the records hold now (the ones still there), and ends
  // the watch. `cleared`: Clear emptied the table meanwhile (the keys are then
  // those of the records after it). The changed blocks must still be in
  // memory, as they are until the next save.
  void WatchKeys() { watch_ = KeyWatch{{}, {}, false}; }
  bool Watched() const { return watch_.has_value(); }
  std::set<KeyValues> EndKeyWatch(bool& cleared);

  // ---- Stored form (block_codec.cpp) ----
  // Puts every field of a block into its rows (a block read
  // from the file decodes its fields as they are read).
  void CompleteBlock(Block& block) const;
  // Block `no`'s records as stored; `summary` gets their count, marks and key
  // ranges. The block must be complete.
  void EncodeBlock(const Block& block, std::string& out, BlockSummary& summary) const;
  // The stored form of a block as it was read or taken over, unchanged since
  // (what EncodeBlock would give), with its summary; null for a block made or
  // changed in memory.
  const StoredBlock* UnchangedStoredForm(Block& block, BlockSummary& summary) const;
  // The records of block `no` from their stored form, checked whole (their
  // fields are decoded as they are read); false when the bytes do not make
  // records of this layout in that block.
  bool DecodeBlock(std::string stored, std::int64_t no, Block& block) const;
  // Fills a block from a stored form checked before; no field is decoded yet.
  void FillFromStored(std::shared_ptr<const StoredBlock> stored, std::int64_t no, Block& block) const;
  // Copies one field's column from the block's stored form into its rows; the
  // column must be in the stored form.
  void DecodeColumn(Block& block, int field) const;
  // The key values of record `index` of a block (absent where the table has
  // no such field); the key fields must be in its rows.
  KeyValues KeyOf(const Block& block, std::size_t index) const;
  // A record's row inside a block.
  const char* RowIn(const Block& block, std::size_t index) const { return block.rows.data() + index * rowSize_; }

  // The file's blocks as the open found them (count and digest of each).
  void AttachFile(std::shared_ptr<const BlockReader> reader, std::vector<BlockEntry> blocks);
  const std::shared_ptr<const BlockReader>& Reader() const { return reader_; }
  void SetReader(std::shared_ptr<const BlockReader> reader) { reader_ = std::move(reader); }
  std::vector<BlockEntry>& Blocks() { return blocks_; }
  const std::vector<BlockEntry>& Blocks() const { return blocks_; }
  // True when the next save rewrites every block (new password, a renamed key
  // field, cleared table); the save reads the blocks that are not in memory
  // one at a time.
  bool RewritesAll() const { return rewriteAll_; }
  void RewriteAll() { rewriteAll_ = true; }
  // True when a field was renamed since the last save (its list is written again).
  bool FieldsRenamed() const { return fieldsRenamed_; }
  // After a successful save: every block as written.
  void MarkSaved();
  // While on, a block read from the file keeps its checked stored form after
  // its rows are dropped, so a later walk fills them again from memory
  // instead of reading and checking the file (the table's own lock keeps
  // other programs from changing the file meanwhile). Turned off, nothing
  // more is kept; what was kept stays until the table leaves memory.
  void KeepReadBlocks(bool on) { keepReads_ = on; }

  std::string path;      // native path of the file
  std::string password;  // empty: a plain file
  bool dirty = false;
  // How the file's records are protected.
  std::shared_ptr<const RecordSeal> seal;
  std::int64_t nextRowId = 1;
  // A short text kept with the table; a save that changes records drops it
  // unless it was set again since the last save.
  std::string note;
  bool noteSet = false;

 private:
  struct Place {
    std::size_t entry;
    std::size_t index;
  };
  Place Locate(std::size_t recno) const;
  // The entry's rows, read from the file when needed; null when that failed.
  Block* Loaded(std::size_t entry) const;
  // A walk reading block after block from the file reads the blocks that
  // follow `entry` with it (a few, checked on two cores), into free rows.
  void ReadAhead(std::size_t entry, Block& first, std::string& error, bool& firstRead) const;
  // Rows to read a block into: a dropped block's, or new ones.
  std::shared_ptr<Block> FreeBlock(std::size_t records) const;
  // Puts a field of a block into its rows.
  void Ready(Block& block, int field) const;
  // The entry's rows for a change: its own copy, pinned.
  Block* Writable(std::size_t entry);
  void DropUnused(bool afterRead = false) const;
  void Restart() const;  // recomputes the first record number of every block
  bool SetHeapValue(Block& block, char* slot, std::string value);
  void AddRow(Block& block, std::int64_t rowId) const;
  // A new last block entry numbered `no`, pinned, with empty rows.
  BlockEntry& AddBlockEntry(std::int64_t no);
  // Count, marks and key ranges of a block whose marks and key fields are in its rows.
  BlockSummary SummaryOf(const Block& block) const;

  std::vector<FieldSlot> fields_;
  // Looked up by every named read of a field: by the caller's text, unconverted.
  struct NameHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
  };
  using FieldsByName = std::unordered_map<std::string, int, NameHash, std::equal_to<>>;
  FieldsByName byName_;
  KeyFields keys_{-1, -1, -1};
  std::uint32_t rowSize_ = 1;
  std::size_t count_ = 0;
  // Blocks are read on use, so the const reads change them.
  mutable std::vector<BlockEntry> blocks_;
  mutable std::vector<std::size_t> starts_;  // record number - 1 of each block's first record
  mutable bool startsStale_ = false;
  mutable std::size_t lastEntry_ = 0;
  mutable std::uint64_t clock_ = 0;
  mutable std::size_t readsSinceDrop_ = 0;
  mutable std::size_t lastRead_ = static_cast<std::size_t>(-1);  // the block read from the file last
  mutable std::vector<std::shared_ptr<Block>> spare_;            // dropped blocks, kept to be filled again
  mutable std::string broken_;
  mutable RowBuffer blankRow_;
  std::shared_ptr<const BlockReader> reader_;
  struct KeyWatch {
    std::set<std::int64_t> rows;  // row ids of the records reached
    std::set<KeyValues> before;   // their keys before the first change
    bool cleared;                 // every member is named where a watch is made
  };
  std::optional<KeyWatch> watch_;
  // Notes record `index` of a block about to change, once per record.
  void NoteChange(const Block& block, std::size_t index);
  bool rewriteAll_ = false;
  bool fieldsRenamed_ = false;
  bool keepReads_ = false;
};

// The capacity in UTF-8 bytes of a text field of the given GBK width.
std::uint32_t TextCapacity(int width);
// The key fields of a field list: 年, 月 and 号 where they are whole-number fields.
KeyFields KeyFieldsOf(const std::vector<FieldSlot>& fields);

}  // namespace platform::tabledata
