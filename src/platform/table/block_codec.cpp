// The stored form of a block of records: column by column, so that a read
// copies each field of every record in one tight loop and repeated texts (the
// same account, the same clerk on every line) are kept once per block.
//
//   u32 count                     1 .. kBlockRows records
//   count x u16                   row id less the block's first row id, rising
//   count x u8                    delete mark, 0 or 1
//   then, field by field:
//     numbers, logicals, dates    count x the field's slot bytes
//     texts                       u8 form 0: u8 n (1..255) distinct values, each
//                                 u16 length + bytes, then count x u8 value index;
//                                 u8 form 1: count x (u16 length + bytes)
//     memos, byte sets            count x (u32 length + bytes)
// All numbers little-endian. The bytes come from a file: every length, index
// and mark of every column is checked when the block is read (DecodeBlock);
// a column is copied into the rows only when its field is first read
// (DecodeColumn), from bytes checked already.
#include <cstring>

#include "platform/table/table_data.h"

namespace platform::tabledata {
namespace {

// Texts of a field with more distinct values in one block are stored one by one.
constexpr std::size_t kMaxDistinctTexts = 64;

template <typename T>
void Put(std::string& out, T v) {
  out.append(reinterpret_cast<const char*>(&v), sizeof v);
}

class Input {
 public:
  explicit Input(std::string_view bytes) : bytes_(bytes) {}
  bool Take(std::size_t n, const char*& p) {
    if (bytes_.size() - pos_ < n) return false;
    p = bytes_.data() + pos_;
    pos_ += n;
    return true;
  }
  template <typename T>
  bool Get(T& v) {
    const char* p = nullptr;
    if (!Take(sizeof v, p)) return false;
    std::memcpy(&v, p, sizeof v);
    return true;
  }
  bool AtEnd() const { return pos_ == bytes_.size(); }
  std::size_t Remaining() const { return bytes_.size() - pos_; }

 private:
  std::string_view bytes_;
  std::size_t pos_ = 0;
};

std::string_view RowSlotText(const FieldSlot& f, const char* row) {
  const char* p = row + f.offset;
  return {p, strnlen(p, f.size)};
}

// Puts a text into its slot, NUL-padded (the rows are not cleared beforehand).
void PutText(char* slot, std::string_view text, std::uint32_t size) {
  std::memcpy(slot, text.data(), text.size());
  std::memset(slot + text.size(), 0, size - text.size());
}

// Copies a column of fixed-size values into the rows (a size known at compile
// time makes each copy a single move).
template <std::size_t Size>
void SpreadColumn(const char* column, std::size_t count, char* rows, std::size_t rowSize, std::uint32_t offset) {
  for (std::size_t k = 0; k < count; ++k) std::memcpy(rows + k * rowSize + offset, column + k * Size, Size);
}

void EncodeTexts(const Block& block, const FieldSlot& f, std::size_t rowSize, std::string& out) {
  const std::size_t count = block.ids.size();
  std::vector<std::string_view> distinct;
  std::string indexes(count, '\0');
  std::size_t last = 0;
  bool shared = true;
  for (std::size_t k = 0; k < count && shared; ++k) {
    const std::string_view text = RowSlotText(f, block.rows.data() + k * rowSize);
    if (distinct.empty() || distinct[last] != text) {
      std::size_t at = 0;
      while (at < distinct.size() && distinct[at] != text) ++at;
      if (at == distinct.size()) {
        if (distinct.size() == kMaxDistinctTexts) shared = false;
        distinct.push_back(text);
      }
      last = at;
    }
    indexes[k] = static_cast<char>(last);
  }
  if (shared) {
    out.push_back(0);
    out.push_back(static_cast<char>(distinct.size()));
    for (std::string_view text : distinct) {
      Put<std::uint16_t>(out, static_cast<std::uint16_t>(text.size()));
      out += text;
    }
    out += indexes;
    return;
  }
  out.push_back(1);
  for (std::size_t k = 0; k < count; ++k) {
    const std::string_view text = RowSlotText(f, block.rows.data() + k * rowSize);
    Put<std::uint16_t>(out, static_cast<std::uint16_t>(text.size()));
    out += text;
  }
}

// A stored text for a field: not longer than its slot, no NUL inside.
bool TakeText(Input& in, const FieldSlot& f, std::string_view& text) {
  std::uint16_t length = 0;
  const char* p = nullptr;
  if (!in.Get(length) || length > f.size || !in.Take(length, p) || std::memchr(p, 0, length)) return false;
  text = {p, length};
  return true;
}

// Checks a text column as stored (see DecodeTexts for its use).
bool CheckTexts(Input& in, const FieldSlot& f, std::size_t count) {
  std::uint8_t form = 0;
  if (!in.Get(form)) return false;
  std::string_view text;
  if (form == 1) {
    for (std::size_t k = 0; k < count; ++k)
      if (!TakeText(in, f, text)) return false;
    return true;
  }
  std::uint8_t n = 0;
  if (form != 0 || !in.Get(n) || n == 0) return false;
  for (std::size_t i = 0; i < n; ++i)
    if (!TakeText(in, f, text)) return false;
  const char* indexes = nullptr;
  if (!in.Take(count, indexes)) return false;
  for (std::size_t k = 0; k < count; ++k)
    if (static_cast<unsigned char>(indexes[k]) >= n) return false;
  return true;
}

// Copies a text column checked by CheckTexts into the rows.
void DecodeTexts(Input& in, const FieldSlot& f, std::size_t count, char* rows, std::size_t rowSize) {
  std::uint8_t form = 0;
  in.Get(form);
  std::string_view text;
  if (form == 1) {
    for (std::size_t k = 0; k < count; ++k) {
      TakeText(in, f, text);
      PutText(rows + k * rowSize + f.offset, text, f.size);
    }
    return;
  }
  std::uint8_t n = 0;
  in.Get(n);
  std::string_view distinct[256];
  for (std::size_t i = 0; i < n; ++i) TakeText(in, f, distinct[i]);
  const char* indexes = nullptr;
  in.Take(count, indexes);
  for (std::size_t k = 0; k < count; ++k)
    PutText(rows + k * rowSize + f.offset, distinct[static_cast<unsigned char>(indexes[k])], f.size);
}

bool IsHeapField(const FieldSlot& f) { return f.def.type == FieldType::Memo || f.def.type == FieldType::ByteSet; }

}  // namespace

BlockSummary TableData::SummaryOf(const Block& block) const {
  BlockSummary summary;
  const std::size_t count = block.ids.size();
  summary.count = count;
  for (std::size_t k = 0; k < count; ++k)
    if (RowIn(block, k)[0] != 0) ++summary.marked;
  for (std::size_t k = 0; k < count; ++k) {
    const KeyValues key = KeyOf(block, k);
    for (std::size_t part = 0; part < key.size(); ++part) {
      if (!key[part]) continue;
      if (k == 0 || *key[part] < summary.keys.low[part]) summary.keys.low[part] = *key[part];
      if (k == 0 || *key[part] > summary.keys.high[part]) summary.keys.high[part] = *key[part];
    }
  }
  return summary;
}

const StoredBlock* TableData::UnchangedStoredForm(Block& block, BlockSummary& summary) const {
  if (!block.stored || block.ids.empty()) return nullptr;
  for (int field : keys_) Ready(block, field);
  summary = SummaryOf(block);
  return block.stored.get();
}

void TableData::EncodeBlock(const Block& block, std::string& out, BlockSummary& summary) const {
  const std::size_t count = block.ids.size();
  out.clear();
  out.reserve(count * (rowSize_ / 3 + 8) + 64);
  summary = SummaryOf(block);
  Put<std::uint32_t>(out, static_cast<std::uint32_t>(count));
  const std::int64_t first = count ? BlockOf(block.ids[0]) * kBlockRows + 1 : 0;
  for (std::int64_t id : block.ids) Put<std::uint16_t>(out, static_cast<std::uint16_t>(id - first));
  for (std::size_t k = 0; k < count; ++k) out.push_back(RowIn(block, k)[0]);
  for (const FieldSlot& f : fields_) {
    switch (f.def.type) {
      case FieldType::Text: EncodeTexts(block, f, rowSize_, out); break;
      case FieldType::Memo:
      case FieldType::ByteSet:
        for (std::size_t k = 0; k < count; ++k) {
          std::uint32_t id = 0;
          std::memcpy(&id, RowIn(block, k) + f.offset, sizeof id);
          const std::string empty;
          const std::string& value = id == 0 || id > block.heap.size() ? empty : block.heap[id - 1];
          Put<std::uint32_t>(out, static_cast<std::uint32_t>(value.size()));
          out += value;
        }
        break;
      default:
        for (std::size_t k = 0; k < count; ++k) out.append(RowIn(block, k) + f.offset, f.size);
    }
  }
}

bool TableData::DecodeBlock(std::string bytes, std::int64_t no, Block& block) const {
  auto stored = std::make_shared<StoredBlock>();
  stored->bytes = std::move(bytes);
  Input in(stored->bytes);
  std::uint32_t count = 0;
  if (!in.Get(count) || count < 1 || count > kBlockRows) return false;
  const char* p = nullptr;
  if (!in.Take(count * sizeof(std::uint16_t), p)) return false;
  int previous = -1;
  for (std::size_t k = 0; k < count; ++k) {
    std::uint16_t offset = 0;
    std::memcpy(&offset, p + k * sizeof offset, sizeof offset);
    if (offset <= previous || offset >= kBlockRows) return false;
    previous = offset;
  }
  if (!in.Take(count, p)) return false;
  for (std::size_t k = 0; k < count; ++k)
    if (static_cast<unsigned char>(p[k]) > 1) return false;
  // Every column is checked now, so that a damaged block is refused when it
  // is read whatever fields are used; the values are copied as they are read.
  stored->count = count;
  stored->columns.resize(fields_.size());
  for (std::size_t i = 0; i < fields_.size(); ++i) {
    const FieldSlot& f = fields_[i];
    const std::size_t at = stored->bytes.size() - in.Remaining();
    switch (f.def.type) {
      case FieldType::Text:
        if (!CheckTexts(in, f, count)) return false;
        break;
      case FieldType::Memo:
      case FieldType::ByteSet:
        for (std::size_t k = 0; k < count; ++k) {
          std::uint32_t length = 0;
          if (!in.Get(length) || !in.Take(length, p)) return false;
        }
        break;
      default:
        if ((f.size != 1 && f.size != 2 && f.size != 4 && f.size != 8) || !in.Take(count * f.size, p)) return false;
    }
    const std::size_t end = stored->bytes.size() - in.Remaining();
    stored->columns[i] = {static_cast<std::uint32_t>(at), static_cast<std::uint32_t>(end - at)};
  }
  if (!in.AtEnd()) return false;
  FillFromStored(std::move(stored), no, block);
  return true;
}

void TableData::FillFromStored(std::shared_ptr<const StoredBlock> stored, std::int64_t no, Block& block) const {
  const std::uint32_t count = stored->count;
  const char* p = stored->bytes.data() + sizeof count;
  block.ids.resize(count);
  const std::int64_t first = no * kBlockRows + 1;
  for (std::size_t k = 0; k < count; ++k) {
    std::uint16_t offset = 0;
    std::memcpy(&offset, p + k * sizeof offset, sizeof offset);
    block.ids[k] = first + offset;
  }
  p += count * sizeof(std::uint16_t);
  // The fields' bytes are written as each field is decoded: a block filled
  // again is not cleared first.
  block.rows.resize(static_cast<std::size_t>(count) * rowSize_);
  block.heap.clear();
  char* rows = block.rows.data();
  for (std::size_t k = 0; k < count; ++k) rows[k * rowSize_] = p[k];
  block.ready.assign(fields_.size(), 0);
  block.pending = fields_.size();
  block.stored = std::move(stored);
}

void TableData::DecodeColumn(Block& block, int field) const {
  const FieldSlot& f = fields_[field];
  const StoredBlock& stored = *block.stored;
  const StoredBlock::Column column = stored.columns[field];
  Input in(std::string_view(stored.bytes).substr(column.at, column.size));
  const std::size_t count = stored.count;
  char* rows = block.rows.data();
  const char* p = nullptr;
  if (f.def.type == FieldType::Text) {
    DecodeTexts(in, f, count, rows, rowSize_);
  } else if (IsHeapField(f)) {
    for (std::size_t k = 0; k < count; ++k) {
      std::uint32_t length = 0;
      in.Get(length);
      in.Take(length, p);
      if (length > 0) block.heap.emplace_back(p, length);
      const auto id = length > 0 ? static_cast<std::uint32_t>(block.heap.size()) : 0;
      std::memcpy(rows + k * rowSize_ + f.offset, &id, sizeof id);
    }
  } else {
    in.Take(count * f.size, p);
    switch (f.size) {
      case 1: SpreadColumn<1>(p, count, rows, rowSize_, f.offset); break;
      case 2: SpreadColumn<2>(p, count, rows, rowSize_, f.offset); break;
      case 4: SpreadColumn<4>(p, count, rows, rowSize_, f.offset); break;
      default: SpreadColumn<8>(p, count, rows, rowSize_, f.offset); break;
    }
  }
  block.ready[field] = 1;
  --block.pending;
}

}  // namespace platform::tabledata
