#pragma once
// One open table in memory, shared by every handle on the same file.
//
// Records are fixed-width rows in one contiguous buffer, so a scan touches memory
// in order. Row layout:
// byte 0 is the delete mark (0 or 1), then every field at a fixed offset:
//   Byte 1, Short 2, Integer 4, Long 8, Float 4, Double 8, Logical 1 byte,
//   DateTime 8 (serial seconds, -1 = empty), Text = its UTF-8 bytes NUL-padded to
//   width * 3 / 2 rounded up (enough for any text of `width` GBK bytes),
//   ByteSet and Memo 4 (1-based index into `heap`, 0 = empty).
// All numbers are little-endian and unaligned.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/table/table_seal.h"
#include "platform/table/table_types.h"

namespace platform::tabledata {

using RowBuffer = std::vector<char>;

struct FieldSlot {
  FieldDef def;
  std::uint32_t offset = 0;
  std::uint32_t size = 0;
};

class TableData {
 public:
  // Lays out the rows for the given fields; false with a reason for an empty or
  // duplicate name, an unknown type or a text width below 1.
  bool SetFields(const std::vector<FieldDef>& fields, std::string& error);

  const std::vector<FieldSlot>& Fields() const { return fields_; }
  std::uint32_t RowSize() const { return rowSize_; }
  std::size_t Count() const { return count_; }
  // 0-based index of a field, -1 when there is none of that name.
  int FieldIndex(std::string_view name) const;

  bool IsDeleted(std::size_t recno) const { return Row(recno)[0] != 0; }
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
  // Drops the records from `count` + 1 on (used to undo a failed bulk append).
  void Truncate(std::size_t count);
  // Removes the marked records; the others keep their order and are renumbered.
  // Values no longer referenced leave the heap.
  void Purge();
  void Clear();

  // Raw access for copies. Access through the non-const form counts as a change
  // of that record (it is written at the next save).
  char* Row(std::size_t recno) {
    changed_[recno - 1] = 1;
    return rows_.data() + (recno - 1) * rowSize_;
  }
  const char* Row(std::size_t recno) const { return rows_.data() + (recno - 1) * rowSize_; }
  void ReserveRows(std::size_t count) { rows_.reserve(count * rowSize_); }
  std::vector<std::string>& Heap() { return heap_; }
  const std::vector<std::string>& Heap() const { return heap_; }
  void RenameField(int field, const std::string& name);

  // ---- Stored form (table_store.cpp) ----
  // A record as stored: the delete mark, then every field (numbers in their
  // slot bytes, texts with a 16-bit length, memos and byte sets with a 32-bit one).
  std::string EncodeRecord(std::size_t recno) const;
  // Appends a record from its stored form and its row id; false when the bytes
  // do not make a record of this layout.
  bool AppendStored(std::string_view stored, std::int64_t rowId);
  // The row id of a record in the file, 0 while it was never written.
  std::int64_t RowId(std::size_t recno) const { return ids_[recno - 1]; }
  bool IsChanged(std::size_t recno) const { return changed_[recno - 1] != 0; }
  // Row ids that a purge or truncation removed since the last save.
  const std::vector<std::int64_t>& RemovedIds() const { return removedIds_; }
  // True when the next save rewrites the whole file (new password, renamed
  // field, cleared table, restored content).
  bool RewritesAll() const { return rewriteAll_; }
  void RewriteAll() { rewriteAll_ = true; }
  // After a successful save: the row ids the new records were given, and no
  // change pending.
  void MarkSaved(const std::vector<std::int64_t>& ids);

  std::string path;      // native path of the file
  std::string password;  // empty: a plain file
  bool dirty = false;
  // How the file's records are protected, and the digest over them as saved.
  std::shared_ptr<const RecordSeal> seal;
  RecordDigest digest;
  std::int64_t nextRowId = 1;

 private:
  bool SetHeapValue(char* slot, std::string value);
  void AddRow(std::int64_t rowId);

  std::vector<FieldSlot> fields_;
  std::unordered_map<std::string, int> byName_;
  std::uint32_t rowSize_ = 1;
  std::size_t count_ = 0;
  RowBuffer rows_;
  std::vector<std::string> heap_;
  std::vector<std::int64_t> ids_;
  std::vector<unsigned char> changed_;
  std::vector<std::int64_t> removedIds_;
  bool rewriteAll_ = false;
};

// The capacity in UTF-8 bytes of a text field of the given GBK width.
std::uint32_t TextCapacity(int width);

}  // namespace platform::tabledata
