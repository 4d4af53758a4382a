// Copies between tables: structure, selected records, sorted records, and
// appending one table's records to another by field name.
#include <algorithm>
#include <cstring>
#include <optional>

#include "platform/table/table_registry.h"
#include "platform/table/table_reshape.h"
#include "platform/text/gbk.h"

namespace platform {

using tabledata::Cursor;
using tabledata::Fail;
using tabledata::FailOn;
using tabledata::FindCursor;
using tabledata::ResolveField;
using tabledata::TableData;

namespace {

// Records a copy in table order writes at a time.
constexpr std::size_t kCopyPart = 32768;

bool IsHeapType(FieldType t) { return t == FieldType::Memo || t == FieldType::ByteSet; }

// The target's fields (all of the source's, or the named ones in the named
// order) and, for each, the index of the source field it comes from.
bool TargetLayout(const TableData& source, const std::vector<std::string>& names, TableData& target,
                  std::vector<int>& from) {
  std::vector<FieldDef> defs;
  from.clear();
  if (names.empty()) {
    for (std::size_t i = 0; i < source.Fields().size(); ++i) {
      defs.push_back(source.Fields()[i].def);
      from.push_back(static_cast<int>(i));
    }
  } else {
    for (const std::string& name : names) {
      int i = ResolveField(source, name);
      if (i < 0) return false;
      defs.push_back(source.Fields()[i].def);
      from.push_back(i);
    }
  }
  std::string error;
  if (!target.SetFields(defs, error)) return Fail(error);
  return true;
}

// Copies record `r` of the source into a new record of a target laid out by TargetLayout.
void CopyRow(const TableData& source, std::size_t r, TableData& target, const std::vector<int>& from) {
  std::size_t t = target.AppendBlank();
  // Each row is found once: a row stays where it is while values of its own
  // record are set, and the two rows are in different tables.
  char* to = target.Row(t);
  const char* row = source.Row(r);
  std::string error;
  for (std::size_t k = 0; k < from.size(); ++k) {
    const auto& sf = source.Fields()[from[k]];
    const auto& tf = target.Fields()[k];
    if (IsHeapType(sf.def.type)) {
      target.Set(t, static_cast<int>(k), source.Get(r, from[k]), error);
    } else {
      std::memcpy(to + tf.offset, row + sf.offset, sf.size);
    }
  }
}

// The record numbers that meet the condition; none (with TableLastError) when the table cannot be read.
std::optional<std::vector<std::size_t>> Selected(Cursor& cursor, const Condition& condition) {
  std::vector<std::size_t> out;
  if (!tabledata::ForEachMatch(cursor, false, condition, [&](std::size_t r) { out.push_back(r); })) return std::nullopt;
  return out;
}

// Gives a copy its note with its last records, so that the note reaches the
// file in the step that puts the copy in place, never before its records.
void SetCopyNote(TableData& target, const std::string& note) {
  if (note.empty()) return;
  target.note = note;
  target.noteSet = true;
  target.dirty = true;
}

bool WriteCopy(const TableData& source, const std::string& targetPath, const std::vector<std::size_t>& rows,
               const std::vector<std::string>& names, const std::string& note = "") {
  if (tabledata::TableKey(targetPath) == tabledata::TableKey(source.path)) {
    return FailOn("不能把数据表复制到它自己", targetPath);
  }
  TableData target;
  std::vector<int> from;
  if (!TargetLayout(source, names, target, from)) return false;
  if (std::is_sorted(rows.begin(), rows.end())) {
    // In table order the copy is written in parts as the source is read: a
    // copy of a large table holds a part of it at a time. With every field
    // kept, a source block whose records are all taken goes over in its
    // stored form, neither decoded nor encoded again.
    const bool wholeBlocks = names.empty();
    std::size_t next = 0;
    const auto part = [&](TableData& t, bool& done) {
      const std::size_t end = std::min(rows.size(), next + kCopyPart);
      while (next < end) {
        if (wholeBlocks) {
          const auto block = source.BlockStartingAt(rows[next]);
          if (block && block->second > 0 && next + block->second <= rows.size() &&
              rows[next + block->second - 1] == rows[next] + block->second - 1 &&
              t.AppendStoredBlock(source, block->first)) {
            next += block->second;
            continue;
          }
        }
        CopyRow(source, rows[next++], t, from);
      }
      done = next == rows.size();
      if (done) SetCopyNote(t, note);
      return tabledata::CheckReadable(source);
    };
    return tabledata::WriteNewTable(target, targetPath, source.password, part);
  } else {
    // The source is read block by block: take its records in table order first,
    // then put them in the asked order from memory.
    std::vector<std::size_t> inOrder = rows;
    std::sort(inOrder.begin(), inOrder.end());
    TableData staged;
    std::vector<int> all;
    if (!TargetLayout(source, {}, staged, all)) return false;
    for (std::size_t r : inOrder) CopyRow(source, r, staged, all);
    for (std::size_t r : rows) {
      const auto at = std::lower_bound(inOrder.begin(), inOrder.end(), r);
      CopyRow(staged, static_cast<std::size_t>(at - inOrder.begin()) + 1, target, from);
    }
  }
  if (!tabledata::CheckReadable(source)) return false;
  SetCopyNote(target, note);
  return tabledata::WriteNewTable(target, targetPath, source.password);
}

// Copies the records `rows` (in table order) with every field. A table as its
// file has it is copied under its own seal, its untouched blocks as they are
// stored; one with a new password or renamed fields pending, record by record.
bool CopySelection(const TableData& source, const std::string& targetPath, const std::vector<std::size_t>& rows,
                   const std::string& note) {
  if (tabledata::TableKey(targetPath) == tabledata::TableKey(source.path) || !tabledata::CanWriteSelection(source))
    return WriteCopy(source, targetPath, rows, {}, note);
  if (!tabledata::MayReplaceTable(targetPath)) return false;
  std::string error;
  return tabledata::WriteSelectionStore(source, rows, targetPath, note, error) || Fail(error);
}

// Copies record `r` of the source into a new record of a target of other
// fields: from[k] is the source field of target field k, -1 for none.
bool CopyRowConverted(const TableData& source, std::size_t r, TableData& target, const std::vector<int>& from) {
  const std::size_t t = target.AppendBlank();
  std::string error;
  for (std::size_t k = 0; k < from.size(); ++k) {
    if (from[k] >= 0 && !target.Set(t, static_cast<int>(k), source.Get(r, from[k]), error))
      return Fail("复制记录失败，第" + std::to_string(r) + "条：" + error);
  }
  return true;
}

// Sort key of one record: numbers, logicals and dates by value, texts by their GBK bytes.
struct SortKey {
  double number = 0;
  std::string text;
};

}  // namespace

bool TableCopyStructure(TableHandle h, const std::string& targetPath, const std::vector<std::string>& fieldNames) {
  Cursor* c = FindCursor(h);
  return c && WriteCopy(c->Data(), targetPath, {}, fieldNames);
}

bool TableCopyRecords(TableHandle h, const std::string& targetPath, const Condition& condition,
                      const std::vector<std::string>& fieldNames) {
  Cursor* c = FindCursor(h);
  if (!c) return false;
  const std::optional<std::vector<std::size_t>> rows = Selected(*c, condition);
  return rows && WriteCopy(c->Data(), targetPath, *rows, fieldNames);
}

bool TableCopyKeyed(TableHandle h, const std::string& targetPath, const RecordKey& key, const std::string& note) {
  Cursor* c = FindCursor(h);
  if (!c) return false;
  const TableData& source = c->Data();
  std::vector<std::size_t> rows;
  if (!source.FindKeyed({key.year, key.month, key.number}, rows, true)) {
    tabledata::CheckReadable(source);
    return false;
  }
  return CopySelection(source, targetPath, rows, note);
}

bool TableCopyRecordsAs(TableHandle h, const std::string& targetPath, const std::vector<FieldDef>& fields,
                        const Condition& condition) {
  Cursor* c = FindCursor(h);
  if (!c) return false;
  const TableData& source = c->Data();
  if (tabledata::TableKey(targetPath) == tabledata::TableKey(source.path)) {
    return FailOn("不能把数据表复制到它自己", targetPath);
  }
  TableData target;
  std::string error;
  if (!target.SetFields(fields, error)) return FailOn(error, targetPath);
  std::vector<int> from;
  for (const FieldDef& f : fields) from.push_back(source.FieldIndex(f.name));
  const std::optional<std::vector<std::size_t>> rows = Selected(*c, condition);
  if (!rows) return false;
  std::size_t next = 0;
  const auto part = [&](TableData& t, bool& done) {
    const std::size_t end = std::min(rows->size(), next + kCopyPart);
    for (; next < end; ++next)
      if (!CopyRowConverted(source, (*rows)[next], t, from)) return false;
    done = next == rows->size();
    return tabledata::CheckReadable(source);
  };
  return tabledata::WriteNewTable(target, targetPath, source.password, part);
}

namespace {

bool SortRecordsInto(Cursor& c, const std::string& targetPath, const std::string& keyField,
                     const std::vector<std::size_t>& rows, bool ascending) {
  const TableData& data = c.Data();
  int key = ResolveField(data, keyField);
  if (key < 0) return false;
  // The keys are read in table order (`rows` is ascending); the copy then
  // takes the records in the sorted order, in parts when that is table order
  // still (records that were appended in key order), through memory otherwise.
  FieldType type = data.Fields()[key].def.type;
  bool byText = type == FieldType::Text || type == FieldType::Memo || type == FieldType::ByteSet;
  std::vector<SortKey> keys(rows.size());
  std::vector<std::size_t> order(rows.size());
  for (std::size_t k = 0; k < rows.size(); ++k) {
    const std::size_t r = rows[k];
    order[k] = k;
    if (byText) {
      FieldValue v = data.Get(r, key);
      keys[k].text = type == FieldType::ByteSet ? std::get<std::string>(v) : ToGbk(std::get<std::string>(v));
    } else if (type == FieldType::DateTime) {
      keys[k].number = static_cast<double>(ToSerialSeconds(std::get<DateTime>(data.Get(r, key))));
    } else {
      keys[k].number = data.Number(r, key);
    }
  }
  if (!tabledata::CheckReadable(data)) return false;
  auto less = [&](std::size_t a, std::size_t b) {
    const SortKey& x = ascending ? keys[a] : keys[b];
    const SortKey& y = ascending ? keys[b] : keys[a];
    return byText ? x.text < y.text : x.number < y.number;
  };
  std::stable_sort(order.begin(), order.end(), less);
  std::vector<std::size_t> sorted(rows.size());
  for (std::size_t k = 0; k < order.size(); ++k) sorted[k] = rows[order[k]];
  // Records that are in key order already are taken as a keyed copy takes them.
  if (std::is_sorted(sorted.begin(), sorted.end())) return CopySelection(data, targetPath, sorted, {});
  return WriteCopy(data, targetPath, sorted, {});
}

}  // namespace

bool TableSortInto(TableHandle h, const std::string& targetPath, const std::string& keyField,
                   const Condition& condition, bool ascending) {
  Cursor* c = FindCursor(h);
  if (!c) return false;
  const std::optional<std::vector<std::size_t>> selected = Selected(*c, condition);
  return selected && SortRecordsInto(*c, targetPath, keyField, *selected, ascending);
}

bool TableSortInto(TableHandle h, const std::string& targetPath, const std::string& keyField,
                   const std::vector<std::size_t>& recnos, bool ascending) {
  Cursor* c = FindCursor(h);
  if (!c) return false;
  std::vector<std::size_t> rows = recnos;
  std::sort(rows.begin(), rows.end());
  rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
  if (!rows.empty() && (rows.front() < 1 || rows.back() > c->Data().Count()))
    return Fail("记录号超出范围：" + std::to_string(rows.back()));
  return SortRecordsInto(*c, targetPath, keyField, rows, ascending);
}

bool TableAppendFrom(TableHandle target, TableHandle source, const Condition& condition, std::size_t* appended) {
  if (appended) *appended = 0;
  Cursor* tc = tabledata::FindCursorForChange(target);
  Cursor* sc = FindCursor(source);
  if (!tc || !sc) return false;
  TableData& to = tc->Data();
  const TableData& from = sc->Data();
  std::vector<std::pair<int, int>> pairs;  // (source field, target field)
  for (std::size_t i = 0; i < from.Fields().size(); ++i) {
    int t = to.FieldIndex(from.Fields()[i].def.name);
    if (t >= 0) pairs.emplace_back(static_cast<int>(i), t);
  }
  const std::optional<std::vector<std::size_t>> selected = Selected(*sc, condition);
  if (!selected) return false;
  const std::vector<std::size_t>& rows = *selected;
  std::size_t countBefore = to.Count();
  std::string error;
  for (std::size_t r : rows) {
    std::size_t t = to.AppendBlank();
    if (t == 0) {
      to.Truncate(countBefore);
      return tabledata::CheckReadable(to);
    }
    for (const auto& [s, d] : pairs) {
      const FieldValue value = from.Get(r, s);
      if (!tabledata::CheckReadable(from) || !to.Set(t, d, value, error)) {
        to.Truncate(countBefore);
        return error.empty() ? false : Fail("追加记录失败，第" + std::to_string(r) + "条：" + error);
      }
    }
  }
  if (!rows.empty()) {
    to.dirty = true;
    tc->recno = to.Count();
  }
  if (appended) *appended = rows.size();
  return true;
}

}  // namespace platform
