// Copies between tables: structure, selected records, sorted records, and
// appending one table's records to another by field name.
#include <algorithm>
#include <cstring>

#include "platform/table/table_registry.h"
#include "platform/text/gbk.h"

namespace platform {

using tabledata::Cursor;
using tabledata::Fail;
using tabledata::FindCursor;
using tabledata::ResolveField;
using tabledata::TableData;

namespace {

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
  std::string error;
  for (std::size_t k = 0; k < from.size(); ++k) {
    const auto& sf = source.Fields()[from[k]];
    const auto& tf = target.Fields()[k];
    if (IsHeapType(sf.def.type)) {
      target.Set(t, static_cast<int>(k), source.Get(r, from[k]), error);
    } else {
      std::memcpy(target.Row(t) + tf.offset, source.Row(r) + sf.offset, sf.size);
    }
  }
}

std::vector<std::size_t> Selected(Cursor& cursor, const Condition& condition) {
  std::vector<std::size_t> out;
  tabledata::ForEachMatch(cursor, false, condition, [&](std::size_t r) { out.push_back(r); });
  return out;
}

bool WriteCopy(const TableData& source, const std::string& targetPath, const std::vector<std::size_t>& rows,
               const std::vector<std::string>& names) {
  if (tabledata::TableKey(targetPath) == tabledata::TableKey(source.path)) {
    return Fail("不能把数据表复制到它自己：" + targetPath);
  }
  TableData target;
  std::vector<int> from;
  if (!TargetLayout(source, names, target, from)) return false;
  target.ReserveRows(rows.size());
  for (std::size_t r : rows) CopyRow(source, r, target, from);
  return tabledata::WriteNewTable(target, targetPath, source.password);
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
  return c && WriteCopy(c->Data(), targetPath, Selected(*c, condition), fieldNames);
}

bool TableSortInto(TableHandle h, const std::string& targetPath, const std::string& keyField,
                   const Condition& condition, bool ascending) {
  Cursor* c = FindCursor(h);
  if (!c) return false;
  const TableData& data = c->Data();
  int key = ResolveField(data, keyField);
  if (key < 0) return false;
  FieldType type = data.Fields()[key].def.type;
  bool byText = type == FieldType::Text || type == FieldType::Memo || type == FieldType::ByteSet;
  std::vector<std::size_t> rows = Selected(*c, condition);
  std::vector<SortKey> keys(data.Count() + 1);
  for (std::size_t r : rows) {
    if (byText) {
      FieldValue v = data.Get(r, key);
      keys[r].text = type == FieldType::ByteSet ? std::get<std::string>(v) : ToGbk(std::get<std::string>(v));
    } else if (type == FieldType::DateTime) {
      keys[r].number = static_cast<double>(ToSerialSeconds(std::get<DateTime>(data.Get(r, key))));
    } else {
      keys[r].number = data.Number(r, key);
    }
  }
  auto less = [&](std::size_t a, std::size_t b) {
    const SortKey& x = ascending ? keys[a] : keys[b];
    const SortKey& y = ascending ? keys[b] : keys[a];
    return byText ? x.text < y.text : x.number < y.number;
  };
  std::stable_sort(rows.begin(), rows.end(), less);
  return WriteCopy(data, targetPath, rows, {});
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
  std::vector<std::size_t> rows = Selected(*sc, condition);
  std::size_t countBefore = to.Count();
  std::size_t heapBefore = to.Heap().size();
  std::string error;
  for (std::size_t r : rows) {
    std::size_t t = to.AppendBlank();
    for (const auto& [s, d] : pairs) {
      if (!to.Set(t, d, from.Get(r, s), error)) {
        to.Truncate(countBefore);
        to.Heap().resize(heapBefore);
        return Fail("追加记录失败，第" + std::to_string(r) + "条：" + error);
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
