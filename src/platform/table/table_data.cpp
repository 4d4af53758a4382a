#include "platform/table/table_data.h"

#include <algorithm>
#include <atomic>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

#include "platform/table/table_failure.h"
#include "platform/text/gbk.h"

namespace platform::tabledata {
namespace {

template <typename T>
T Load(const char* p) {
  T v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

template <typename T>
void Store(char* p, T v) {
  std::memcpy(p, &v, sizeof v);
}

std::uint32_t SlotSize(const FieldDef& def) {
  switch (def.type) {
    case FieldType::Byte:
    case FieldType::Logical: return 1;
    case FieldType::Short: return 2;
    case FieldType::Integer:
    case FieldType::Float:
    case FieldType::ByteSet:
    case FieldType::Memo: return 4;
    case FieldType::Long:
    case FieldType::Double:
    case FieldType::DateTime: return 8;
    case FieldType::Text: return TextCapacity(def.width);
  }
  return 0;
}

// A number from a value for a numeric field; false for texts that are not numbers
// and for date-times.
bool ToNumberValue(const FieldValue& value, double& out) {
  if (const auto* s = std::get_if<std::string>(&value)) {
    std::size_t b = s->find_first_not_of(" \t");
    std::size_t e = s->find_last_not_of(" \t");
    if (b == std::string::npos) {
      out = 0;
      return true;
    }
    const char* first = s->data() + b;
    const char* last = s->data() + e + 1;
    if (*first == '+') ++first;
    auto result = std::from_chars(first, last, out);
    return result.ec == std::errc() && result.ptr == last && std::isfinite(out);
  }
  if (std::holds_alternative<DateTime>(value)) return false;
  out = ValueToNumber(value);
  return std::isfinite(out);
}

bool ToLogicalValue(const FieldValue& value, bool& out) {
  if (const auto* b = std::get_if<bool>(&value)) {
    out = *b;
    return true;
  }
  if (const auto* s = std::get_if<std::string>(&value)) {
    std::string t = *s;
    while (!t.empty() && t.back() == ' ') t.pop_back();
    static const char* const kTrue[] = {"真", "1", "T", "t", "Y", "y", "true", "True", "TRUE", ".T."};
    static const char* const kFalse[] = {"假", "0", "F", "f", "N", "n", "false", "False", "FALSE", ".F.", ""};
    for (const char* w : kTrue)
      if (t == w) return out = true, true;
    for (const char* w : kFalse)
      if (t == w) return out = false, true;
    return false;
  }
  if (std::holds_alternative<DateTime>(value)) return false;
  out = ValueToNumber(value) != 0;
  return true;
}

bool ToDateValue(const FieldValue& value, DateTime& out) {
  if (const auto* d = std::get_if<DateTime>(&value)) {
    out = *d;
    return d->IsEmpty() || d->IsValid();
  }
  if (const auto* s = std::get_if<std::string>(&value)) {
    if (s->find_first_not_of(" \t") == std::string::npos) {
      out = DateTime{};
      return true;
    }
    out = ToDateTime(*s);
    return !out.IsEmpty();
  }
  return false;
}

// Float fields hold single precision; a read gives the double of the float's
// shortest decimal form, so 0.1f reads as 0.1 and not 0.100000001490116.
double FloatAsDouble(float f) {
  char buffer[32];
  auto r = std::to_chars(buffer, buffer + sizeof buffer, f);
  double d = 0;
  std::from_chars(buffer, r.ptr, d);
  return d;
}

// Blocks read from the file that stay in memory for the next use (unchanged
// ones; changed blocks stay until the save): as many as fit in this many
// bytes of rows, at least a few. A command that finds records through the
// index and then reads them (a month of vouchers: some 80 blocks of a
// million lines) finds most of them still checked and decoded.
constexpr std::size_t kCachedBytes = std::size_t{48} << 20;
constexpr std::size_t kMinCachedBlocks = 8;
// Blocks a walk reads from the file at once: enough that two cores share the
// checking and the file is locked once for many blocks, few enough to stay
// far within the cache.
constexpr std::size_t kReadAheadBlocks = 8;
// Stored forms kept by tables that are held open, all tables together: about
// two million voucher lines.
constexpr std::size_t kKeptBytes = std::size_t{192} << 20;
std::atomic<std::size_t> keptBytes{0};
bool IsWholeNumberType(FieldType t) {
  return t == FieldType::Byte || t == FieldType::Short || t == FieldType::Integer || t == FieldType::Long;
}

bool IsNumberType(FieldType t) { return IsWholeNumberType(t) || t == FieldType::Float || t == FieldType::Double; }

// A field of a row as a number (the heap for memos).
double SlotNumber(const FieldSlot& f, const char* p) {
  switch (f.def.type) {
    case FieldType::Byte: return static_cast<unsigned char>(*p);
    case FieldType::Short: return Load<std::int16_t>(p);
    case FieldType::Integer: return Load<std::int32_t>(p);
    case FieldType::Long: return static_cast<double>(Load<std::int64_t>(p));
    case FieldType::Float: return FloatAsDouble(Load<float>(p));
    case FieldType::Double: return Load<double>(p);
    case FieldType::Logical: return *p ? 1 : 0;
    default: return 0;
  }
}

std::int64_t SlotWhole(const FieldSlot& f, const char* p) {
  return f.def.type == FieldType::Long ? Load<std::int64_t>(p) : static_cast<std::int64_t>(SlotNumber(f, p));
}

std::string_view SlotText(const FieldSlot& f, const char* p) { return std::string_view(p, strnlen(p, f.size)); }

}  // namespace

// Far beyond any real table; keeps every offset and row size small and exact.
constexpr std::uint64_t kMaxRowSize = 1 << 24;

std::uint32_t TextCapacity(int width) {
  return static_cast<std::uint32_t>(width) + (static_cast<std::uint32_t>(width) + 1) / 2;
}

KeyFields KeyFieldsOf(const std::vector<FieldSlot>& fields) {
  static const char* const kNames[] = {"年", "月", "号"};
  KeyFields keys{-1, -1, -1};
  for (std::size_t k = 0; k < keys.size(); ++k)
    for (std::size_t i = 0; i < fields.size(); ++i)
      if (fields[i].def.name == kNames[k] && IsWholeNumberType(fields[i].def.type)) keys[k] = static_cast<int>(i);
  return keys;
}

bool TableData::SetFields(const std::vector<FieldDef>& fields, std::string& error) {
  std::vector<FieldSlot> slots;
  FieldsByName byName;
  std::uint64_t offset = 1;
  for (const FieldDef& def : fields) {
    if (def.name.empty()) {
      error = "字段名不能为空";
      return false;
    }
    if (!IsKnownTypeCode(static_cast<int>(def.type))) {
      error = "字段\"" + def.name + "\"的类型未知：" + std::to_string(static_cast<int>(def.type));
      return false;
    }
    if (def.type == FieldType::Text && (def.width < 1 || def.width > 65535)) {
      error = "文本字段\"" + def.name + "\"的宽度无效：" + std::to_string(def.width);
      return false;
    }
    if (!byName.emplace(def.name, static_cast<int>(slots.size())).second) {
      error = "字段名重复：" + def.name;
      return false;
    }
    FieldSlot slot{def, static_cast<std::uint32_t>(offset), SlotSize(def)};
    if (def.type != FieldType::Text) slot.def.width = 0;
    offset += slot.size;
    if (offset > kMaxRowSize) {
      error = "记录太长：字段共占" + std::to_string(offset) + "字节以上";
      return false;
    }
    slots.push_back(std::move(slot));
  }
  if (slots.empty()) {
    error = "数据表至少要有一个字段";
    return false;
  }
  fields_ = std::move(slots);
  byName_ = std::move(byName);
  keys_ = KeyFieldsOf(fields_);
  rowSize_ = static_cast<std::uint32_t>(offset);
  blankRow_.assign(rowSize_, '\0');
  count_ = 0;
  blocks_.clear();
  starts_.clear();
  startsStale_ = false;
  return true;
}

int TableData::FieldIndex(std::string_view name) const {
  auto it = byName_.find(name);
  return it == byName_.end() ? -1 : it->second;
}

// ---- Blocks ----------------------------------------------------------------

void TableData::AttachFile(std::shared_ptr<const BlockReader> reader, std::vector<BlockEntry> blocks) {
  reader_ = std::move(reader);
  blocks_ = std::move(blocks);
  count_ = 0;
  for (const BlockEntry& e : blocks_) count_ += e.count;
  startsStale_ = true;
}

void TableData::Restart() const {
  starts_.resize(blocks_.size());
  std::size_t at = 0;
  for (std::size_t i = 0; i < blocks_.size(); ++i) {
    starts_[i] = at;
    at += blocks_[i].count;
  }
  startsStale_ = false;
  lastEntry_ = 0;
}

TableData::Place TableData::Locate(std::size_t recno) const {
  if (startsStale_) Restart();
  const std::size_t at = recno - 1;
  if (lastEntry_ < blocks_.size() && at >= starts_[lastEntry_] && at < starts_[lastEntry_] + blocks_[lastEntry_].count)
    return {lastEntry_, at - starts_[lastEntry_]};
  // The last block starting at or before the record: blocks left empty by a
  // purge share their start with the next one.
  const auto it = std::upper_bound(starts_.begin(), starts_.end(), at);
  lastEntry_ = static_cast<std::size_t>(it - starts_.begin()) - 1;
  return {lastEntry_, at - starts_[lastEntry_]};
}

void TableData::DropUnused(bool afterRead) const {
  const std::size_t kept = std::max(kMinCachedBlocks, kCachedBytes / (static_cast<std::size_t>(kBlockRows) * rowSize_));
  // After reads, looked at every quarter of the cache's reads: a walk over
  // many blocks then costs a few steps per block, not one per block of the
  // table. After a save (blocks just written leave their pins) always.
  if (afterRead && ++readsSinceDrop_ < std::max<std::size_t>(1, kept / 4)) return;
  readsSinceDrop_ = 0;
  std::vector<std::pair<std::uint64_t, std::size_t>> cached;
  for (std::size_t i = 0; i < blocks_.size(); ++i)
    if (blocks_[i].rows && !blocks_[i].pinned) cached.emplace_back(blocks_[i].lastUse, i);
  if (cached.size() <= kept) return;
  // The blocks used last go first (the one in use aside): commands walk a run
  // of blocks in order and then walk it again, and a run longer than the
  // cache would otherwise find none of its blocks left on the second walk.
  // Dropped blocks are kept for the next reads to fill (within the same
  // budget): a block's rows are a large allocation, and a fresh one costs a
  // page fault per page.
  const std::size_t spares = kept / 4;
  std::sort(cached.begin(), cached.end());
  for (std::size_t k = cached.size() - 1; k-- > 0 && cached.size() + spare_.size() > kept;) {
    std::shared_ptr<Block>& rows = blocks_[cached[k].second].rows;
    if (rows.use_count() == 1 && spare_.size() < spares) spare_.push_back(std::move(rows));
    rows.reset();
    cached.erase(cached.begin() + static_cast<std::ptrdiff_t>(k));
  }
}

void TableData::Ready(Block& block, int field) const {
  if (field >= 0 && !block.Complete() && !block.ready[field]) DecodeColumn(block, field);
}

void TableData::CompleteBlock(Block& block) const {
  if (block.Complete()) return;
  for (std::size_t i = 0; i < fields_.size(); ++i)
    if (!block.ready[i]) DecodeColumn(block, static_cast<int>(i));
}

KeptBlock::KeptBlock(std::shared_ptr<const StoredBlock> stored, const RecordDigest& share, std::size_t bytes)
    : stored_(std::move(stored)), share_(share), bytes_(bytes) {}

KeptBlock::~KeptBlock() { keptBytes -= bytes_; }

std::shared_ptr<const KeptBlock> KeptBlock::Make(std::shared_ptr<const StoredBlock> stored, const RecordDigest& share) {
  const std::size_t bytes =
      sizeof(StoredBlock) + stored->bytes.capacity() + stored->columns.capacity() * sizeof(StoredBlock::Column);
  std::size_t held = keptBytes.load();
  do {
    if (held + bytes > kKeptBytes) return nullptr;
  } while (!keptBytes.compare_exchange_weak(held, held + bytes));
  return std::shared_ptr<const KeptBlock>(new KeptBlock(std::move(stored), share, bytes));
}

std::size_t KeptBlock::HeldBytes() { return keptBytes.load(); }

std::shared_ptr<Block> TableData::FreeBlock(std::size_t records) const {
  if (spare_.empty()) {
    auto block = std::make_shared<Block>();
    block->Reserve(records, rowSize_);
    return block;
  }
  std::shared_ptr<Block> block = std::move(spare_.back());
  spare_.pop_back();
  return block;
}

void TableData::ReadAhead(std::size_t entry, Block& first, std::string& error, bool& firstRead) const {
  std::vector<const BlockEntry*> entries{&blocks_[entry]};
  std::vector<Block*> out{&first};
  std::vector<std::shared_ptr<Block>> more;
  for (std::size_t next = entry + 1; next < blocks_.size() && entries.size() < kReadAheadBlocks; ++next) {
    const BlockEntry& e = blocks_[next];
    // Only blocks the walk would read from the file next.
    if (e.rows || e.saved.count == 0 || (e.kept && e.kept->Share() == e.savedShare)) break;
    more.push_back(FreeBlock(e.saved.count));
    entries.push_back(&e);
    out.push_back(more.back().get());
  }
  std::vector<char> read;
  if (entries.size() > 1) reader_->ReadBlocks(*this, entries, out, read);
  // The first block alone, or again when the run could not give it: its fault is then told.
  firstRead = !read.empty() && read[0];
  if (!firstRead) firstRead = reader_->ReadBlock(*this, blocks_[entry], first, error);
  for (std::size_t i = 1; i < entries.size(); ++i) {
    BlockEntry& e = blocks_[entry + i];
    if (!read[i]) {
      // Read again when the walk gets there, and refused then.
      spare_.push_back(std::move(more[i - 1]));
      continue;
    }
    e.kept.reset();
    e.rows = std::move(more[i - 1]);
    e.readAhead = true;
    // Not yet used: the cache drops it last.
    e.lastUse = 0;
    if (keepReads_ && e.rows->stored) e.kept = KeptBlock::Make(e.rows->stored, e.savedShare);
  }
}

Block* TableData::Loaded(std::size_t entry) const {
  BlockEntry& e = blocks_[entry];
  e.lastUse = ++clock_;
  if (e.rows && !e.readAhead) return e.rows.get();
  if (e.rows) {
    // Read ahead of the walk that reaches it now: from here it counts as read now.
    e.readAhead = false;
  } else {
    if (!broken_.empty()) return nullptr;
    std::shared_ptr<Block> block = FreeBlock(e.saved.count);
    std::string error;
    if (e.kept && e.kept->Share() == e.savedShare) {
      FillFromStored(e.kept->Stored(), e.no, *block);
    } else {
      e.kept.reset();
      bool read = false;
      if (!reader_) {
        broken_ = OnFile("数据表的记录不在内存中", path);
        return nullptr;
      } else if (lastRead_ + 1 == entry) {
        ReadAhead(entry, *block, error, read);
      } else {
        read = reader_->ReadBlock(*this, e, *block, error);
      }
      if (!read) {
        broken_ = error;
        return nullptr;
      }
      if (keepReads_ && block->stored) e.kept = KeptBlock::Make(block->stored, e.savedShare);
    }
    e.rows = std::move(block);
  }
  // A walk reading block after block keeps only the last one it read: its
  // rows go to fill the next, so a walk over the table touches the same few
  // blocks of memory instead of the whole cache. (Keeping the blocks a keyed
  // lookup reads for its caller's reads measured slower: fresh memory for
  // every block costs more than reading a block again into the same memory.)
  if (entry > 0 && lastRead_ == entry - 1) {
    BlockEntry& previous = blocks_[entry - 1];
    if (previous.rows && !previous.pinned) {
      if (previous.rows.use_count() == 1) spare_.push_back(std::move(previous.rows));
      previous.rows.reset();
    }
  }
  lastRead_ = entry;
  DropUnused(true);
  return e.rows.get();
}

Block* TableData::Writable(std::size_t entry) {
  Block* loaded = Loaded(entry);
  if (!loaded) return nullptr;
  CompleteBlock(*loaded);
  BlockEntry& e = blocks_[entry];
  if (e.rows.use_count() > 1) e.rows = std::make_shared<Block>(*e.rows);
  // Its rows are what counts now, not what the file holds.
  e.rows->stored.reset();
  e.kept.reset();
  e.pinned = true;
  return e.rows.get();
}

void TableData::MarkSaved() {
  // Blocks a purge emptied leave the list; the others stay in place (moving
  // thousands of entries would cost a save of one record more than its write).
  const auto empty = [](const BlockEntry& e) { return e.count == 0; };
  if (std::any_of(blocks_.begin(), blocks_.end(), empty))
    blocks_.erase(std::remove_if(blocks_.begin(), blocks_.end(), empty), blocks_.end());
  for (BlockEntry& e : blocks_)
    if (e.kept && !(e.kept->Share() == e.savedShare)) e.kept.reset();
  startsStale_ = true;
  rewriteAll_ = false;
  fieldsRenamed_ = false;
  DropUnused();
}

// ---- Records ---------------------------------------------------------------

const char* TableData::Row(std::size_t recno) const {
  if (recno < 1 || recno > count_) return blankRow_.data();
  const Place p = Locate(recno);
  Block* b = Loaded(p.entry);
  if (!b) return blankRow_.data();
  CompleteBlock(*b);
  return RowIn(*b, p.index);
}

const char* TableData::RowWith(std::size_t recno, int field) const {
  if (recno < 1 || recno > count_) return blankRow_.data();
  const Place p = Locate(recno);
  Block* b = Loaded(p.entry);
  if (!b) return blankRow_.data();
  Ready(*b, field);
  return RowIn(*b, p.index);
}

char* TableData::Row(std::size_t recno) {
  if (recno < 1 || recno > count_) return blankRow_.data();
  const Place p = Locate(recno);
  Block* b = Writable(p.entry);
  if (!b) return blankRow_.data();
  if (watch_) NoteChange(*b, p.index);
  return b->rows.data() + p.index * rowSize_;
}

std::string_view TableData::TextView(std::size_t recno, int field) const {
  return SlotText(fields_[field], RowWith(recno, field) + fields_[field].offset);
}

double TableData::Number(std::size_t recno, int field) const {
  const FieldSlot& f = fields_[field];
  switch (f.def.type) {
    case FieldType::Text: return ValueToNumber(std::string(TextView(recno, field)));
    case FieldType::Memo: return ValueToNumber(Get(recno, field));
    case FieldType::DateTime:
    case FieldType::ByteSet: return 0;
    default: return SlotNumber(f, RowWith(recno, field) + f.offset);
  }
}

FieldValue TableData::Get(std::size_t recno, int field) const {
  const FieldSlot& f = fields_[field];
  const char* p = RowWith(recno, field) + f.offset;
  switch (f.def.type) {
    case FieldType::Byte:
    case FieldType::Short:
    case FieldType::Integer:
    case FieldType::Long: return SlotWhole(f, p);
    case FieldType::Float:
    case FieldType::Double: return SlotNumber(f, p);
    case FieldType::Logical: return *p != 0;
    case FieldType::DateTime: return FromSerialSeconds(Load<std::int64_t>(p));
    case FieldType::Text: return std::string(SlotText(f, p));
    case FieldType::ByteSet:
    case FieldType::Memo: {
      const std::uint32_t id = Load<std::uint32_t>(p);
      if (id == 0) return std::string();
      const Place place = Locate(recno);
      const Block* b = Loaded(place.entry);
      return b && id <= b->heap.size() ? b->heap[id - 1] : std::string();
    }
  }
  return std::monostate{};
}

bool TableData::SetHeapValue(Block& block, char* slot, std::string value) {
  std::uint32_t id = Load<std::uint32_t>(slot);
  if (id != 0) {
    block.heap[id - 1] = std::move(value);
  } else if (!value.empty()) {
    block.heap.push_back(std::move(value));
    Store<std::uint32_t>(slot, static_cast<std::uint32_t>(block.heap.size()));
  }
  return true;
}

bool TableData::Set(std::size_t recno, int field, const FieldValue& value, std::string& error) {
  if (std::holds_alternative<std::monostate>(value)) return true;
  const FieldSlot& f = fields_[field];
  char* p = Row(recno) + f.offset;
  if (!broken_.empty()) {
    error = broken_;
    return false;
  }
  const std::string& name = f.def.name;
  auto fail = [&](const std::string& why) {
    error = "字段\"" + name + "\"" + why;
    return false;
  };

  if (IsNumericType(f.def.type)) {
    double v = 0;
    if (!ToNumberValue(value, v)) return fail("需要数值：" + ValueToText(value));
    auto integral = [&](double lo, double hi, auto store) {
      double r = std::round(v);
      if (r < lo || r > hi) return fail("的数值超出范围：" + ValueToText(value));
      store(r);
      return true;
    };
    switch (f.def.type) {
      case FieldType::Byte:
        return integral(0, 255, [&](double r) { *p = static_cast<char>(static_cast<unsigned char>(r)); });
      case FieldType::Short:
        return integral(-32768, 32767, [&](double r) { Store<std::int16_t>(p, static_cast<std::int16_t>(r)); });
      case FieldType::Integer:
        return integral(-2147483648.0, 2147483647.0,
                        [&](double r) { Store<std::int32_t>(p, static_cast<std::int32_t>(r)); });
      case FieldType::Long:
        if (const auto* i = std::get_if<std::int64_t>(&value)) {
          Store<std::int64_t>(p, *i);
          return true;
        }
        return integral(-9.2e18, 9.2e18, [&](double r) { Store<std::int64_t>(p, static_cast<std::int64_t>(r)); });
      case FieldType::Float:
        if (std::fabs(v) > std::numeric_limits<float>::max()) return fail("的数值超出范围：" + ValueToText(value));
        Store<float>(p, static_cast<float>(v));
        return true;
      default: Store<double>(p, v); return true;
    }
  }

  switch (f.def.type) {
    case FieldType::Logical: {
      bool b = false;
      if (!ToLogicalValue(value, b)) return fail("需要逻辑值：" + ValueToText(value));
      *p = b ? 1 : 0;
      return true;
    }
    case FieldType::DateTime: {
      DateTime d;
      if (!ToDateValue(value, d)) return fail("需要日期时间：" + ValueToText(value));
      Store<std::int64_t>(p, ToSerialSeconds(d));
      return true;
    }
    case FieldType::Text: {
      std::string text = ValueToText(value);
      if (text.find('\0') != std::string::npos) return fail("的文本含有空字符");
      std::size_t gbk = GbkLength(text);
      if (gbk > static_cast<std::size_t>(f.def.width) || text.size() > f.size) {
        return fail("的宽度为" + std::to_string(f.def.width) + "字节，文本\"" + text + "\"占" + std::to_string(gbk) +
                    "字节");
      }
      std::memset(p, 0, f.size);
      std::memcpy(p, text.data(), text.size());
      return true;
    }
    case FieldType::ByteSet: {
      const auto* bytes = std::get_if<std::string>(&value);
      if (!bytes) return fail("需要字节数据");
      return SetHeapValue(*blocks_[Locate(recno).entry].rows, p, *bytes);
    }
    case FieldType::Memo: return SetHeapValue(*blocks_[Locate(recno).entry].rows, p, ValueToText(value));
    default: return fail("的类型未知");
  }
}

void TableData::Blank(std::size_t recno, int field) {
  const FieldSlot& f = fields_[field];
  char* p = Row(recno) + f.offset;
  if (!broken_.empty()) return;
  if (f.def.type == FieldType::Memo || f.def.type == FieldType::ByteSet) {
    const std::uint32_t id = Load<std::uint32_t>(p);
    if (id != 0) blocks_[Locate(recno).entry].rows->heap[id - 1].clear();
  } else if (f.def.type == FieldType::DateTime) {
    Store<std::int64_t>(p, -1);
  } else {
    std::memset(p, 0, f.size);
  }
}

void TableData::AddRow(Block& block, std::int64_t rowId) const {
  block.rows.insert(block.rows.end(), rowSize_, '\0');
  block.ids.push_back(rowId);
}

BlockEntry& TableData::AddBlockEntry(std::int64_t no) {
  BlockEntry e;
  e.no = no;
  // A dropped block's memory first (a table written in parts reuses it).
  if (!spare_.empty()) {
    e.rows = std::move(spare_.back());
    spare_.pop_back();
    e.rows->Reset();
  } else {
    e.rows = std::make_shared<Block>();
  }
  e.pinned = true;
  if (!startsStale_) starts_.push_back(count_);
  blocks_.push_back(std::move(e));
  return blocks_.back();
}

std::size_t TableData::AppendBlank() {
  const std::int64_t id = nextRowId;
  const std::int64_t no = BlockOf(id);
  if (blocks_.empty() || blocks_.back().no != no) AddBlockEntry(no).rows->Reserve(kBlockRows, rowSize_);
  Block* b = Writable(blocks_.size() - 1);
  if (!b) return 0;
  ++nextRowId;
  AddRow(*b, id);
  if (watch_) watch_->rows.insert(id);  // a new record has no key before
  ++blocks_.back().count;
  ++count_;
  for (std::size_t i = 0; i < fields_.size(); ++i) {
    if (fields_[i].def.type == FieldType::DateTime) Blank(count_, static_cast<int>(i));
  }
  return count_;
}

std::optional<std::pair<std::size_t, std::size_t>> TableData::BlockStartingAt(std::size_t recno) const {
  if (recno < 1 || recno > count_) return std::nullopt;
  const Place p = Locate(recno);
  if (p.index != 0) return std::nullopt;
  return std::make_pair(p.entry, blocks_[p.entry].count);
}

bool TableData::AppendStoredBlock(const TableData& source, std::size_t entry) {
  const Block* from = entry < source.blocks_.size() ? source.Loaded(entry) : nullptr;
  if (!from || !from->stored || from->ids.empty()) return false;
  // A block of its own after the last one, whatever row ids that one took.
  std::int64_t no = BlockOf(nextRowId);
  if (!blocks_.empty()) no = std::max(no, blocks_.back().no + 1);
  BlockEntry& e = AddBlockEntry(no);
  FillFromStored(from->stored, no, *e.rows);
  e.count = e.rows->ids.size();
  count_ += e.count;
  if (watch_) watch_->rows.insert(e.rows->ids.begin(), e.rows->ids.end());
  nextRowId = (no + 1) * kBlockRows + 1;
  dirty = true;
  return true;
}

void TableData::Truncate(std::size_t count) {
  while (count_ > count) {
    std::size_t i = blocks_.size();
    while (i > 0 && blocks_[i - 1].count == 0) --i;
    if (i == 0) return;
    Block* b = Writable(i - 1);
    if (!b) return;
    BlockEntry& e = blocks_[i - 1];
    b->rows.resize(b->rows.size() - rowSize_);
    b->ids.pop_back();
    --e.count;
    --count_;
    if (e.count == 0 && e.saved.count == 0 && i == blocks_.size()) {
      blocks_.pop_back();
      startsStale_ = true;
    }
  }
}

void TableData::Purge() {
  std::size_t total = 0;
  for (std::size_t i = 0; i < blocks_.size(); ++i) {
    BlockEntry& e = blocks_[i];
    // A block that is not in memory is read only when its entry counts marked records.
    if (e.rows || e.saved.marked > 0) {
      const Block* seen = Loaded(i);
      if (!seen) return;
      bool any = false;
      for (std::size_t k = 0; k < seen->ids.size() && !any; ++k) any = RowIn(*seen, k)[0] != 0;
      if (any) {
        Block* b = Writable(i);
        Block kept;
        for (std::size_t k = 0; k < b->ids.size(); ++k) {
          const char* row = RowIn(*b, k);
          if (row[0] != 0) continue;
          AddRow(kept, b->ids[k]);
          char* to = kept.rows.data() + (kept.ids.size() - 1) * rowSize_;
          std::memcpy(to, row, rowSize_);
          for (const FieldSlot& f : fields_) {
            if (f.def.type != FieldType::Memo && f.def.type != FieldType::ByteSet) continue;
            const std::uint32_t id = Load<std::uint32_t>(to + f.offset);
            Store<std::uint32_t>(to + f.offset, 0);
            if (id != 0 && !b->heap[id - 1].empty()) SetHeapValue(kept, to + f.offset, std::move(b->heap[id - 1]));
          }
        }
        *b = std::move(kept);
        e.count = b->ids.size();
      }
    }
    total += e.count;
  }
  count_ = total;
  startsStale_ = true;
}

void TableData::Clear() {
  if (watch_) *watch_ = KeyWatch{{}, {}, true};
  blocks_.clear();
  starts_.clear();
  startsStale_ = false;
  count_ = 0;
  rewriteAll_ = true;
}

void TableData::RenameField(int field, const std::string& name) {
  byName_.erase(fields_[field].def.name);
  fields_[field].def.name = name;
  byName_[name] = field;
  const KeyFields keys = KeyFieldsOf(fields_);
  // The blocks' entries hold the ranges of the key fields: only a rename that
  // makes or unmakes a key field changes them; any other changes the field list alone.
  if (keys != keys_) rewriteAll_ = true;
  keys_ = keys;
  fieldsRenamed_ = true;
}

// ---- Keyed lookups -----------------------------------------------------------

KeyValues TableData::KeyOf(const Block& block, std::size_t index) const {
  KeyValues key;
  const char* row = RowIn(block, index);
  for (std::size_t k = 0; k < keys_.size(); ++k)
    if (keys_[k] >= 0) key[k] = SlotWhole(fields_[keys_[k]], row + fields_[keys_[k]].offset);
  return key;
}

void TableData::NoteChange(const Block& block, std::size_t index) {
  if (watch_->rows.insert(block.ids[index]).second) watch_->before.insert(KeyOf(block, index));
}

std::set<KeyValues> TableData::EndKeyWatch(bool& cleared) {
  cleared = false;
  if (!watch_) return {};
  std::set<KeyValues> keys = std::move(watch_->before);
  cleared = watch_->cleared;
  // Every block holding a record reached is pinned in memory until it is saved.
  for (BlockEntry& e : blocks_) {
    if (!e.pinned || !e.rows) continue;
    Block& block = *e.rows;
    for (std::size_t k = 0; k < block.ids.size(); ++k) {
      if (!watch_->rows.contains(block.ids[k])) continue;
      for (const int field : keys_) Ready(block, field);
      keys.insert(KeyOf(block, k));
    }
  }
  watch_.reset();
  return keys;
}

namespace {

// Whether every record of a block with these ranges holds the key: each part
// of the key is the one value its field takes in the block.
bool RangesHoldOnly(const KeyRanges& ranges, const KeyValues& key) {
  for (std::size_t k = 0; k < key.size(); ++k)
    if (key[k] && (ranges.low[k] != *key[k] || ranges.high[k] != *key[k])) return false;
  return true;
}

// A number field's value as the whole number it stands for: the nearest, 0
// for a value that is none or beyond 32 bits (as the modules read them).
std::int64_t NearestWhole(double value) {
  if (!(value > -2147483648.5 && value < 2147483647.5)) return 0;
  return std::llround(value);
}

}  // namespace

bool TableData::ForEachKeyed(const KeyValues& key, const std::function<bool(std::size_t)>& visit,
                             bool byEntries) const {
  // A table whose 年/月/号 are not all stored as whole numbers has no ranges of
  // them: every block is read and its number fields of those names compared by
  // the nearest whole number.
  bool ranged = true;
  for (std::size_t k = 0; k < key.size(); ++k)
    if (key[k] && keys_[k] < 0) ranged = false;
  KeyFields field = keys_;
  if (!ranged) {
    static const char* const kNames[] = {"年", "月", "号"};
    field = {-1, -1, -1};
    for (std::size_t k = 0; k < key.size(); ++k) {
      if (!key[k]) continue;
      for (std::size_t i = 0; i < fields_.size(); ++i)
        if (fields_[i].def.name == kNames[k] && IsNumberType(fields_[i].def.type)) field[k] = static_cast<int>(i);
      if (field[k] < 0) return true;  // the table has no such number field: nothing has that value
    }
  }
  const auto matches = [&](const char* row) {
    for (std::size_t k = 0; k < key.size(); ++k) {
      if (!key[k]) continue;
      const FieldSlot& slot = fields_[field[k]];
      const char* at = row + slot.offset;
      if ((ranged ? SlotWhole(slot, at) : NearestWhole(SlotNumber(slot, at))) != *key[k]) return false;
    }
    return true;
  };
  // Block `i` with its key fields in its rows; read again after a visit whose
  // reads pushed it out of memory.
  const auto keyed = [&](std::size_t i) {
    Block* b = Loaded(i);
    if (b)
      for (int f : field) Ready(*b, f);
    return b;
  };
  if (startsStale_) Restart();
  // Blocks in memory are looked at as they are; of the others, only those whose
  // entry's ranges can hold the key are read (all of them after a field was
  // renamed: the entries' ranges are of the fields as they were).
  for (std::size_t i = 0; i < blocks_.size(); ++i) {
    const BlockEntry& e = blocks_[i];
    if (ranged && !e.rows && !rewriteAll_ && !e.saved.keys.Admits(key)) continue;
    if (byEntries && ranged && !e.rows && !rewriteAll_ && e.saved.marked == 0 && e.saved.count == e.count &&
        RangesHoldOnly(e.saved.keys, key)) {
      for (std::size_t r = 0; r < e.count; ++r)
        if (!visit(starts_[i] + r + 1)) return true;
      continue;
    }
    const Block* b = keyed(i);
    if (!b) return false;
    for (std::size_t r = 0; r < b->ids.size(); ++r) {
      const char* row = RowIn(*b, r);
      if (row[0] != 0 || !matches(row)) continue;
      if (!visit(starts_[i] + r + 1)) return true;
      if (!(b = keyed(i))) return false;
    }
  }
  return true;
}

bool TableData::FindKeyed(const KeyValues& key, std::vector<std::size_t>& recnos, bool byEntries) const {
  recnos.clear();
  return ForEachKeyed(
      key,
      [&](std::size_t recno) {
        recnos.push_back(recno);
        return true;
      },
      byEntries);
}

}  // namespace platform::tabledata
