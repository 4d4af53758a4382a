#include "platform/table/table_data.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <algorithm>
#include <limits>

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

}  // namespace

// Far beyond any real table; keeps every offset and row size small and exact.
constexpr std::uint64_t kMaxRowSize = 1 << 24;

std::uint32_t TextCapacity(int width) {
  return static_cast<std::uint32_t>(width) + (static_cast<std::uint32_t>(width) + 1) / 2;
}

bool TableData::SetFields(const std::vector<FieldDef>& fields, std::string& error) {
  std::vector<FieldSlot> slots;
  std::unordered_map<std::string, int> byName;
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
  rowSize_ = static_cast<std::uint32_t>(offset);
  rows_.clear();
  heap_.clear();
  count_ = 0;
  ids_.clear();
  changed_.clear();
  removedIds_.clear();
  return true;
}

int TableData::FieldIndex(std::string_view name) const {
  auto it = byName_.find(std::string(name));
  return it == byName_.end() ? -1 : it->second;
}

std::string_view TableData::TextView(std::size_t recno, int field) const {
  const FieldSlot& f = fields_[field];
  const char* p = Row(recno) + f.offset;
  return std::string_view(p, strnlen(p, f.size));
}

double TableData::Number(std::size_t recno, int field) const {
  const FieldSlot& f = fields_[field];
  const char* p = Row(recno) + f.offset;
  switch (f.def.type) {
    case FieldType::Byte: return static_cast<unsigned char>(*p);
    case FieldType::Short: return Load<std::int16_t>(p);
    case FieldType::Integer: return Load<std::int32_t>(p);
    case FieldType::Long: return static_cast<double>(Load<std::int64_t>(p));
    case FieldType::Float: return FloatAsDouble(Load<float>(p));
    case FieldType::Double: return Load<double>(p);
    case FieldType::Logical: return *p ? 1 : 0;
    case FieldType::Text: return ValueToNumber(std::string(TextView(recno, field)));
    case FieldType::Memo: return ValueToNumber(Get(recno, field));
    case FieldType::DateTime:
    case FieldType::ByteSet: return 0;
  }
  return 0;
}

FieldValue TableData::Get(std::size_t recno, int field) const {
  const FieldSlot& f = fields_[field];
  const char* p = Row(recno) + f.offset;
  switch (f.def.type) {
    case FieldType::Byte:
    case FieldType::Short:
    case FieldType::Integer: return static_cast<std::int64_t>(Number(recno, field));
    case FieldType::Long: return Load<std::int64_t>(p);
    case FieldType::Float:
    case FieldType::Double: return Number(recno, field);
    case FieldType::Logical: return *p != 0;
    case FieldType::DateTime: return FromSerialSeconds(Load<std::int64_t>(p));
    case FieldType::Text: return std::string(TextView(recno, field));
    case FieldType::ByteSet:
    case FieldType::Memo: {
      std::uint32_t id = Load<std::uint32_t>(p);
      return id == 0 ? std::string() : heap_[id - 1];
    }
  }
  return std::monostate{};
}

bool TableData::SetHeapValue(char* slot, std::string value) {
  std::uint32_t id = Load<std::uint32_t>(slot);
  if (id != 0) {
    heap_[id - 1] = std::move(value);
  } else if (!value.empty()) {
    heap_.push_back(std::move(value));
    Store<std::uint32_t>(slot, static_cast<std::uint32_t>(heap_.size()));
  }
  return true;
}

bool TableData::Set(std::size_t recno, int field, const FieldValue& value, std::string& error) {
  if (std::holds_alternative<std::monostate>(value)) return true;
  const FieldSlot& f = fields_[field];
  char* p = Row(recno) + f.offset;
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
      default:
        Store<double>(p, v);
        return true;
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
        return fail("的宽度为" + std::to_string(f.def.width) + "字节，文本\"" + text + "\"占" +
                    std::to_string(gbk) + "字节");
      }
      std::memset(p, 0, f.size);
      std::memcpy(p, text.data(), text.size());
      return true;
    }
    case FieldType::ByteSet: {
      const auto* bytes = std::get_if<std::string>(&value);
      if (!bytes) return fail("需要字节数据");
      return SetHeapValue(p, *bytes);
    }
    case FieldType::Memo: return SetHeapValue(p, ValueToText(value));
    default: return fail("的类型未知");
  }
}

void TableData::Blank(std::size_t recno, int field) {
  const FieldSlot& f = fields_[field];
  char* p = Row(recno) + f.offset;
  if (f.def.type == FieldType::Memo || f.def.type == FieldType::ByteSet) {
    std::uint32_t id = Load<std::uint32_t>(p);
    if (id != 0) heap_[id - 1].clear();
  } else if (f.def.type == FieldType::DateTime) {
    Store<std::int64_t>(p, -1);
  } else {
    std::memset(p, 0, f.size);
  }
}

void TableData::AddRow(std::int64_t rowId) {
  rows_.insert(rows_.end(), rowSize_, '\0');
  ids_.push_back(rowId);
  changed_.push_back(rowId == 0 ? 1 : 0);
  ++count_;
}

std::size_t TableData::AppendBlank() {
  AddRow(0);
  for (std::size_t i = 0; i < fields_.size(); ++i) {
    if (fields_[i].def.type == FieldType::DateTime) Blank(count_, static_cast<int>(i));
  }
  return count_;
}

void TableData::Truncate(std::size_t count) {
  if (count >= count_) return;
  for (std::size_t i = count; i < count_; ++i)
    if (ids_[i] != 0) removedIds_.push_back(ids_[i]);
  count_ = count;
  rows_.resize(count_ * rowSize_);
  ids_.resize(count_);
  changed_.resize(count_);
}

void TableData::Purge() {
  std::vector<int> heapFields;
  for (std::size_t i = 0; i < fields_.size(); ++i) {
    FieldType t = fields_[i].def.type;
    if (t == FieldType::Memo || t == FieldType::ByteSet) heapFields.push_back(static_cast<int>(i));
  }
  std::vector<std::string> heap;
  std::size_t kept = 0;
  for (std::size_t r = 1; r <= count_; ++r) {
    if (IsDeleted(r)) {
      if (ids_[r - 1] != 0) removedIds_.push_back(ids_[r - 1]);
      continue;
    }
    ++kept;
    if (kept != r) {
      std::memmove(rows_.data() + (kept - 1) * rowSize_, rows_.data() + (r - 1) * rowSize_, rowSize_);
      ids_[kept - 1] = ids_[r - 1];
      changed_[kept - 1] = changed_[r - 1];
    }
    for (int fi : heapFields) {
      char* slot = rows_.data() + (kept - 1) * rowSize_ + fields_[fi].offset;
      std::uint32_t id = Load<std::uint32_t>(slot);
      if (id == 0) continue;
      if (heap_[id - 1].empty()) {
        Store<std::uint32_t>(slot, 0);
        continue;
      }
      heap.push_back(std::move(heap_[id - 1]));
      Store<std::uint32_t>(slot, static_cast<std::uint32_t>(heap.size()));
    }
  }
  heap_ = std::move(heap);
  count_ = kept;
  rows_.resize(count_ * rowSize_);
  ids_.resize(count_);
  changed_.resize(count_);
}

void TableData::Clear() {
  rows_.clear();
  heap_.clear();
  count_ = 0;
  ids_.clear();
  changed_.clear();
  removedIds_.clear();
  rewriteAll_ = true;
}

void TableData::RenameField(int field, const std::string& name) {
  byName_.erase(fields_[field].def.name);
  fields_[field].def.name = name;
  byName_[name] = field;
  rewriteAll_ = true;
}

std::string TableData::EncodeRecord(std::size_t recno) const {
  const char* row = Row(recno);
  std::string out;
  out.reserve(rowSize_ / 2 + 16);
  out.push_back(row[0]);
  for (std::size_t i = 0; i < fields_.size(); ++i) {
    const FieldSlot& f = fields_[i];
    switch (f.def.type) {
      case FieldType::Text: {
        const std::string_view text = TextView(recno, static_cast<int>(i));
        const auto length = static_cast<std::uint16_t>(text.size());
        out.append(reinterpret_cast<const char*>(&length), sizeof length);
        out += text;
        break;
      }
      case FieldType::Memo:
      case FieldType::ByteSet: {
        const std::uint32_t id = Load<std::uint32_t>(row + f.offset);
        const std::string empty;
        const std::string& value = id == 0 ? empty : heap_[id - 1];
        const auto length = static_cast<std::uint32_t>(value.size());
        out.append(reinterpret_cast<const char*>(&length), sizeof length);
        out += value;
        break;
      }
      default: out.append(row + f.offset, f.size);
    }
  }
  return out;
}

bool TableData::AppendStored(std::string_view stored, std::int64_t rowId) {
  std::size_t pos = 0;
  auto take = [&](std::size_t n, const char*& p) {
    if (stored.size() - pos < n) return false;
    p = stored.data() + pos;
    pos += n;
    return true;
  };
  const char* mark = nullptr;
  if (!take(1, mark) || static_cast<unsigned char>(*mark) > 1) return false;
  const std::size_t heapBefore = heap_.size();
  AddRow(rowId);
  char* row = rows_.data() + (count_ - 1) * rowSize_;
  auto undo = [&] {
    --count_;
    rows_.resize(count_ * rowSize_);
    ids_.pop_back();
    changed_.pop_back();
    heap_.resize(heapBefore);
    return false;
  };
  row[0] = *mark;
  for (const FieldSlot& f : fields_) {
    const char* p = nullptr;
    switch (f.def.type) {
      case FieldType::Text: {
        std::uint16_t length = 0;
        if (!take(sizeof length, p)) return undo();
        std::memcpy(&length, p, sizeof length);
        if (length > f.size || !take(length, p) || std::memchr(p, 0, length)) return undo();
        std::memcpy(row + f.offset, p, length);
        break;
      }
      case FieldType::Memo:
      case FieldType::ByteSet: {
        std::uint32_t length = 0;
        if (!take(sizeof length, p)) return undo();
        std::memcpy(&length, p, sizeof length);
        if (!take(length, p)) return undo();
        if (length > 0) {
          heap_.emplace_back(p, length);
          Store<std::uint32_t>(row + f.offset, static_cast<std::uint32_t>(heap_.size()));
        }
        break;
      }
      default:
        if (!take(f.size, p)) return undo();
        std::memcpy(row + f.offset, p, f.size);
    }
  }
  if (pos != stored.size()) return undo();
  return true;
}

void TableData::MarkSaved(const std::vector<std::int64_t>& ids) {
  ids_ = ids;
  std::fill(changed_.begin(), changed_.end(), 0);
  removedIds_.clear();
  rewriteAll_ = false;
}

}  // namespace platform::tabledata
