#pragma once
// One open table in memory, shared by every handle on the same file.
//
// Records are fixed-width rows in one contiguous buffer, the same bytes that the
// file holds, so loading is a copy and a scan touches memory in order. Row layout:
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

#include "platform/table/table_types.h"

namespace platform::tabledata {

// Leaves new elements uninitialised when a vector grows: a loaded table's
// buffer is filled once by the reader, not first zeroed on one thread.
template <typename T>
struct UninitialisedAllocator : std::allocator<T> {
  template <typename U>
  struct rebind {
    using other = UninitialisedAllocator<U>;
  };
  UninitialisedAllocator() = default;
  template <typename U>
  UninitialisedAllocator(const UninitialisedAllocator<U>&) noexcept {}
  template <typename U>
  void construct(U* p) noexcept {
    ::new (static_cast<void*>(p)) U;
  }
  template <typename U, typename... Args>
  void construct(U* p, Args&&... args) {
    ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
  }
};
// A table's bytes: the rows, after `RowsBase()` bytes that a loaded file had
// before them (its header), so that loading never moves the rows.
using RowBuffer = std::vector<char, UninitialisedAllocator<char>>;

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

  // Raw access for the file format and for copies.
  char* Row(std::size_t recno) { return rows_.data() + base_ + (recno - 1) * rowSize_; }
  const char* Row(std::size_t recno) const { return rows_.data() + base_ + (recno - 1) * rowSize_; }
  std::string_view RowBytes() const { return {rows_.data() + base_, count_ * rowSize_}; }
  void ReserveRows(std::size_t count) { rows_.reserve(base_ + count * rowSize_); }
  std::vector<std::string>& Heap() { return heap_; }
  const std::vector<std::string>& Heap() const { return heap_; }
  // Takes `bytes` over, whose rows start at `base`, after the heap was filled
  // from a file: checks the length, every delete mark and heap reference.
  bool AdoptLoadedRows(RowBuffer bytes, std::size_t base, std::size_t count, std::string& error);
  // Hands the buffer over (with its base) to another table of the same layout.
  std::pair<RowBuffer, std::size_t> TakeRows();

  std::string path;      // native path of the file
  std::string password;  // empty: a plain file
  bool dirty = false;

 private:
  bool SetHeapValue(char* slot, std::string value);

  std::vector<FieldSlot> fields_;
  std::unordered_map<std::string, int> byName_;
  std::uint32_t rowSize_ = 1;
  std::size_t count_ = 0;
  RowBuffer rows_;
  std::size_t base_ = 0;
  std::vector<std::string> heap_;
};

// The capacity in UTF-8 bytes of a text field of the given GBK width.
std::uint32_t TextCapacity(int width);

}  // namespace platform::tabledata
