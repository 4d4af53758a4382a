// Structure queries, navigation, and reading and writing through a handle's
// current record.
#include "platform/table/table_registry.h"

namespace platform {

using tabledata::Cursor;
using tabledata::Fail;
using tabledata::FailOn;
using tabledata::FindCursor;
using tabledata::FindCursorForChange;
using tabledata::FindPositionedCursor;
using tabledata::FindPositionedCursorForChange;
using tabledata::ResolveField;
using tabledata::TableData;

// ---- Structure ---------------------------------------------------------------

int TableFieldCount(TableHandle h) {
  Cursor* c = FindCursor(h);
  return c ? static_cast<int>(c->Data().Fields().size()) : 0;
}

std::string TableFieldName(TableHandle h, int position) {
  Cursor* c = FindCursor(h);
  if (!c) return {};
  int i = ResolveField(c->Data(), position);
  return i < 0 ? std::string() : c->Data().Fields()[i].def.name;
}

FieldType TableFieldType(TableHandle h, FieldRef field) {
  Cursor* c = FindCursor(h);
  int i = c ? ResolveField(c->Data(), field) : -1;
  // A zero type code answers both an unknown handle and a field that does not resolve, so a caller
  // has to test for it before using the type.
  return i < 0 ? FieldType{0} : c->Data().Fields()[i].def.type;
}

int TableFieldPosition(TableHandle h, const std::string& name) {
  Cursor* c = FindCursor(h);
  // ResolveField gives a zero-based index or -1. Adding one turns that into a position from 1,
  // with 0 for a name not found: index 0 becomes 1, and -1 becomes 0.
  return c ? ResolveField(c->Data(), name) + 1 : 0;
}

int TableFieldWidth(TableHandle h, FieldRef field) {
  Cursor* c = FindCursor(h);
  int i = c ? ResolveField(c->Data(), field) : -1;
  return i < 0 ? 0 : c->Data().Fields()[i].def.width;
}

std::vector<FieldDef> TableFields(TableHandle h) {
  std::vector<FieldDef> out;
  if (Cursor* c = FindCursor(h)) {
    for (const auto& f : c->Data().Fields()) out.push_back(f.def);
  }
  return out;
}

// ---- Navigation --------------------------------------------------------------

namespace {

// Moves forward from `from` to the first unmarked record (or the end).
std::size_t NextUnmarked(const TableData& data, std::size_t from) {
  while (from <= data.Count() && data.IsDeleted(from)) ++from;
  // The result can be one past the last record: with 5 records of which 4 and 5 are marked,
  // starting from 4 gives 6. Callers store it as it is and let AtEnd recognise it.
  return from;
}

}  // namespace

std::size_t TableRecordCount(TableHandle h) {
  Cursor* c = FindCursor(h);
  return c ? c->Data().Count() : 0;
}

std::size_t TableRecordNumber(TableHandle h) {
  Cursor* c = FindCursor(h);
  if (!c) return 0;
  // Past the end, the answer is one more than the current count, whatever number the cursor still
  // holds from before the table shrank.
  return c->AtEnd() ? c->Data().Count() + 1 : c->recno;
}

bool TableFirst(TableHandle h) {
  Cursor* c = FindCursor(h);
  if (!c) return false;
  c->recno = NextUnmarked(c->Data(), 1);
  // In an empty table the cursor lands on 1, which is already past the end, so the result is false
  // without any read error.
  return tabledata::CheckReadable(c->Data()) && !c->AtEnd();
}

// Steps count unmarked records only: with record 3 marked, one step forward from 2 lands on 4.
// With n = 0 the cursor stays put and the result tells whether it stands on a record.
bool TableSkip(TableHandle h, int n) {
  Cursor* c = FindCursor(h);
  if (!c) return false;
  const TableData& data = c->Data();
  std::size_t count = data.Count();
  // Brings a cursor beyond the end to exactly count + 1, so that one step back tries the last
  // record first.
  if (c->AtEnd()) c->recno = count + 1;
  for (; n > 0; --n) {
    if (c->recno > count) return false;
    c->recno = NextUnmarked(data, c->recno + 1);
  }
  for (; n < 0; ++n) {
    std::size_t r = c->recno;
    // The record number is unsigned, so this relies on the cursor being at least 1: r then goes
    // down to 0 at the lowest, and the test for r >= 1 ends the loop before record 0 is looked at.
    do {
      --r;
    } while (r >= 1 && data.IsDeleted(r));
    // False here means the full distance was not covered, although the cursor is usable. With 3
    // records and the first marked, skipping -2 from 3 reaches 2, finds nothing before it, settles
    // on 2 again and returns false.
    if (r < 1) {
      // Before the first record: stay on the first unmarked one.
      c->recno = NextUnmarked(data, 1);
      return false;
    }
    c->recno = r;
  }
  return tabledata::CheckReadable(data) && !c->AtEnd();
}

// Walks with the handle's own cursor, so each record is the current one while `visit` runs. A
// visit returning false ends the walk with the cursor left on that record, and the result is still
// true: false is kept for an unknown handle or a table that cannot be read.
bool TableSearchRecords(TableHandle h, const std::function<bool(const Record&)>& visit) {
  Cursor* c = FindCursor(h);
  if (!c) return false;
  c->recno = NextUnmarked(c->Data(), 1);
  // The visit may close the handle: the table stays alive through it (held
  // once for the walk, not copied for every record).
  std::shared_ptr<tabledata::OpenTable> table = c->table;
  while (tabledata::CheckReadable(c->Data()) && !c->AtEnd()) {
    // The cursor is looked up afresh after each visit and may by then refer to another table; the
    // held pointer has to follow, because the Record is built from it.
    if (table != c->table) table = c->table;
    if (!visit(Record(table->data, c->recno))) return true;
    // Without this lookup the walk would go on with a cursor that the visit may have closed. A
    // closed handle ends the walk, and the held table answers whether reading went well.
    if (!(c = FindCursor(h))) return tabledata::CheckReadable(table->data);
    // The next record is sought from where the visit left the cursor, so a visit that moves it
    // also moves the walk.
    c->recno = NextUnmarked(c->Data(), c->recno + 1);
  }
  return tabledata::CheckReadable(c->Data());
}

bool TableForEachRecord(TableHandle h, const std::function<void(const Record&)>& visit) {
  return TableSearchRecords(h, [&](const Record& r) {
    visit(r);
    return true;
  });
}

bool TableReadsWhole(TableHandle h) {
  Cursor* c = FindCursor(h);
  if (!c) return false;
  const TableData& data = c->Data();
  // The first record of each block reads the whole block (and checks it).
  std::size_t first = 1;
  for (std::size_t i = 0; i < data.Blocks().size(); ++i) {
    const std::size_t count = data.Blocks()[i].count;
    // Called for the loading it causes; its answer is not needed. An empty block is passed over
    // because its start belongs to the next one: counts of 3, 0 and 2 read records 1 and 4. The
    // cursor is not touched.
    if (count > 0) data.IsDeleted(first);
    if (!tabledata::CheckReadable(data)) return false;
    first += count;
  }
  return true;
}

bool TableAtEnd(TableHandle h) {
  Cursor* c = FindCursor(h);
  // An unknown handle counts as being at the end, so a loop that runs until the end stops.
  return !c || c->AtEnd();
}

bool TableGoTo(TableHandle h, std::size_t recno) {
  Cursor* c = FindCursor(h);
  if (!c) return false;
  if (recno < 1 || recno > c->Data().Count()) {
    return Fail("记录号超出范围：" + std::to_string(recno) + "（共" + std::to_string(c->Data().Count()) + "条）");
  }
  // A marked record can be reached this way, unlike with TableFirst or TableSkip. The cursor stays
  // on the record even if its block then proves unreadable.
  c->recno = recno;
  c->Data().IsDeleted(recno);  // reads the record's block: a damaged one is refused here
  return tabledata::CheckReadable(c->Data());
}

bool TableFind(TableHandle h, const Condition& condition) {
  Cursor* c = FindCursor(h);
  if (!c) return false;
  const TableData& data = c->Data();
  std::size_t count = data.Count();
  // The search includes the current record, so finding the next match takes a TableSkip first. The
  // count is taken once, and the cursor is not looked up again after the condition runs, so the
  // condition must keep the handle open.
  for (std::size_t r = c->AtEnd() ? count + 1 : c->recno; r <= count; ++r) {
    if (data.IsDeleted(r)) continue;
    if (!tabledata::CheckReadable(data)) return false;
    c->recno = r;  // the record under test is current while the condition runs
    if (!condition || condition(Record(data, r))) return true;
  }
  // No match leaves the cursor past the end, not where the search began.
  c->recno = count + 1;
  tabledata::CheckReadable(data);
  return false;
}

bool TableIsDeleted(TableHandle h) {
  Cursor* c = FindCursor(h);
  return c && !c->AtEnd() && c->Data().IsDeleted(c->recno);
}

// ---- Reading -----------------------------------------------------------------

bool TableReadField(TableHandle h, FieldRef field, FieldValue& value) {
  value = FieldValue{};
  Cursor* c = FindPositionedCursor(h);
  if (!c) return false;
  int i = ResolveField(c->Data(), field);
  if (i < 0) return false;
  value = c->Data().Get(c->recno, i);
  // Get on a block that cannot be loaded returns the value of a blank row, so this result, not the
  // value, tells whether the read succeeded.
  return tabledata::CheckReadable(c->Data());
}

// Failure is not reported here: the caller gets whatever TableReadField left in `v`.
FieldValue TableReadValue(TableHandle h, FieldRef field) {
  FieldValue v;
  TableReadField(h, field, v);
  return v;
}

std::string TableReadText(TableHandle h, FieldRef field) { return ValueToText(TableReadValue(h, field)); }

std::string TableReadFieldRaw(TableHandle h, FieldRef field) {
  Cursor* c = FindPositionedCursor(h);
  if (!c) return {};
  const TableData& data = c->Data();
  int i = ResolveField(data, field);
  if (i < 0) return {};
  const auto& slot = data.Fields()[i];
  // Slots of these three types do not hold the bare content: text is padded with zeros, and the
  // other two hold a number pointing into the block's heap. The remaining types come out as their
  // stored bytes, so an Integer gives 4 and a DateTime 8.
  switch (slot.def.type) {
    case FieldType::Text:
    case FieldType::Memo:
    case FieldType::ByteSet: return ValueToText(data.Get(c->recno, i));
    default: return std::string(data.RowWith(c->recno, i) + slot.offset, slot.size);
  }
}

double TableReadNumber(TableHandle h, FieldRef field) {
  Cursor* c = FindPositionedCursor(h);
  if (!c) return 0;
  int i = ResolveField(c->Data(), field);
  if (i < 0) return 0;
  const double v = c->Data().Number(c->recno, i);
  // The check has to follow the read, since it is the read that loads the block.
  return tabledata::CheckReadable(c->Data()) ? v : 0;
}

std::optional<Record> TableCurrentRecord(TableHandle h) {
  Cursor* c = FindPositionedCursor(h);
  if (!c) return std::nullopt;
  c->Data().IsDeleted(c->recno);  // reads the record's block
  if (!tabledata::CheckReadable(c->Data())) return std::nullopt;
  return Record(c->Data(), c->recno);
}

// ---- Writing -----------------------------------------------------------------

namespace {

// Applies (field index, value) pairs to one record, all or none.
bool SetAll(TableData& data, std::size_t recno, const std::vector<std::pair<int, const FieldValue*>>& values) {
  // The old values are all taken before the first write. A field named twice therefore has its
  // original value in both places, and the undo restores it in whatever order it runs.
  std::vector<FieldValue> before;
  before.reserve(values.size());
  for (const auto& [i, v] : values) before.push_back(data.Get(recno, i));
  std::string error;
  for (std::size_t k = 0; k < values.size(); ++k) {
    if (!data.Set(recno, values[k].first, *values[k].second, error)) {
      // Set refuses a value before storing it, so only the k fields before the failing one need
      // restoring: if the third value fails, the first two are put back. The table is not marked
      // dirty.
      for (std::size_t u = 0; u < k; ++u) data.Set(recno, values[u].first, before[u], error);
      return Fail(error);
    }
  }
  data.dirty = true;
  return true;
}

// Resolves named values to field indexes; false with TableLastError on an unknown name.
bool ResolveNamed(const TableData& data, const std::vector<std::pair<std::string, FieldValue>>& values,
                  std::vector<std::pair<int, const FieldValue*>>& out) {
  for (const auto& [name, v] : values) {
    int i = ResolveField(data, name);
    if (i < 0) return false;
    // Stores the address of the caller's value, not a copy, so `values` must outlive `out`.
    out.emplace_back(i, &v);
  }
  return true;
}

bool ResolvePositional(const TableData& data, const std::vector<FieldValue>& values,
                       std::vector<std::pair<int, const FieldValue*>>& out) {
  // Fewer values than fields are accepted: two values for a table of five fields touch the first
  // two and leave the rest alone.
  if (values.size() > data.Fields().size()) {
    return FailOn(
        "给出" + std::to_string(values.size()) + "个值，数据表只有" + std::to_string(data.Fields().size()) + "个字段",
        data.path);
  }
  for (std::size_t i = 0; i < values.size(); ++i) out.emplace_back(static_cast<int>(i), &values[i]);
  return true;
}

}  // namespace

bool TableWriteField(TableHandle h, FieldRef field, const FieldValue& value) {
  Cursor* c = FindPositionedCursorForChange(h);
  if (!c) return false;
  int i = ResolveField(c->Data(), field);
  if (i < 0) return false;
  return SetAll(c->Data(), c->recno, {{i, &value}});
}

bool TableSetFields(TableHandle h, const std::vector<std::pair<std::string, FieldValue>>& values) {
  Cursor* c = FindPositionedCursorForChange(h);
  if (!c) return false;
  std::vector<std::pair<int, const FieldValue*>> resolved;
  return ResolveNamed(c->Data(), values, resolved) && SetAll(c->Data(), c->recno, resolved);
}

bool TableSetFieldsWhere(TableHandle h, const Condition& condition,
                         const std::vector<std::pair<std::string, FieldValue>>& values, std::size_t* changed) {
  if (changed) *changed = 0;
  Cursor* c = FindCursorForChange(h);
  if (!c) return false;
  TableData& data = c->Data();
  std::vector<std::pair<int, const FieldValue*>> resolved;
  if (!ResolveNamed(data, values, resolved)) return false;
  // Check every value against a scratch record first so that a value that does
  // not fit changes nothing.
  {
    // The scratch table has the same field definitions, so Set applies the same type, range and
    // width checks there as it will on the real records.
    TableData scratch;
    std::vector<FieldDef> defs;
    for (const auto& f : data.Fields()) defs.push_back(f.def);
    std::string error;
    scratch.SetFields(defs, error);
    std::size_t r = scratch.AppendBlank();
    for (const auto& [i, v] : resolved) {
      if (!scratch.Set(r, i, *v, error)) return Fail(error);
    }
  }
  std::size_t n = 0;
  std::string error;
  const bool read = tabledata::ForEachMatch(*c, false, condition, [&](std::size_t r) {
    // The results of Set are not looked at because each value has already passed on the scratch
    // record.
    for (const auto& [i, v] : resolved) data.Set(r, i, *v, error);
    ++n;
  });
  // Runs even when the walk failed, so records changed before the failure are counted and the
  // table is marked dirty. A false result can thus come with a count above 0.
  if (n > 0) data.dirty = true;
  if (changed) *changed = n;
  return read;
}

bool TableWriteRecord(TableHandle h, const std::vector<FieldValue>& values) {
  Cursor* c = FindPositionedCursorForChange(h);
  if (!c) return false;
  std::vector<std::pair<int, const FieldValue*>> resolved;
  return ResolvePositional(c->Data(), values, resolved) && SetAll(c->Data(), c->recno, resolved);
}

bool TableAppendRecord(TableHandle h, const std::vector<FieldValue>& values) {
  Cursor* c = FindCursorForChange(h);
  if (!c) return false;
  TableData& data = c->Data();
  std::vector<std::pair<int, const FieldValue*>> resolved;
  if (!ResolvePositional(data, values, resolved)) return false;
  std::size_t r = data.AppendBlank();
  // Record number 0 means the last block could not be loaded and nothing was added.
  if (r == 0) return tabledata::CheckReadable(data);
  std::string error;
  for (const auto& [i, v] : resolved) {
    if (!data.Set(r, i, *v, error)) {
      // Takes the new record off again: appended as number 11, it leaves 10. The cursor and the
      // dirty flag are set only after every value has been stored.
      data.Truncate(r - 1);
      return Fail(error);
    }
  }
  data.dirty = true;
  c->recno = r;
  return true;
}

bool TableAppendBlank(TableHandle h) { return TableAppendRecord(h, {}); }

bool TableDeleteCurrent(TableHandle h) {
  Cursor* c = FindPositionedCursorForChange(h);
  if (!c) return false;
  // The record is marked but keeps its number, and the cursor stays on it; TablePurge is what
  // removes it.
  c->Data().SetDeleted(c->recno, true);
  c->Data().dirty = true;
  return true;
}

}  // namespace platform
