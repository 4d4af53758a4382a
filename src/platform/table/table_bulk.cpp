// Operations over every record that meets a condition: marking, recalling,
// purging, clearing, and the aggregates.
#include <limits>

#include "platform/table/table_registry.h"

namespace platform {

using tabledata::Cursor;
using tabledata::FindCursor;
using tabledata::FindCursorForChange;
using tabledata::ForEachMatch;
using tabledata::ResolveField;
using tabledata::TableData;

namespace {

bool Mark(TableHandle h, const Condition& condition, bool toMarked, std::size_t* changed) {
  if (changed) *changed = 0;
  Cursor* c = FindCursorForChange(h);
  if (!c) return false;
  TableData& data = c->Data();
  std::size_t n = 0;
  const bool read = ForEachMatch(*c, !toMarked, condition, [&](std::size_t r) {
    data.SetDeleted(r, toMarked);
    ++n;
  });
  if (n > 0) data.dirty = true;
  if (changed) *changed = n;
  return read;
}

// Folds a numeric field over the unmarked records that meet the condition into
// `acc`; `seen` tells whether any did. False (and `acc` as it was) when the
// table, the field or a block cannot be read: a table read in part gives no
// figure, never a partial one.
template <typename Fold>
bool Aggregate(TableHandle h, FieldRef field, const Condition& condition, double& acc, Fold fold, bool& seen) {
  seen = false;
  Cursor* c = FindCursor(h);
  if (!c) return false;
  const TableData& data = c->Data();
  const int i = ResolveField(data, field);
  if (i < 0) return false;
  double folded = acc;
  if (!ForEachMatch(*c, false, condition, [&](std::size_t r) {
        folded = fold(folded, data.Number(r, i));
        seen = true;
      })) {
    seen = false;
    return false;
  }
  acc = folded;
  return true;
}

// The largest or smallest value (0 when no record meets the condition).
template <typename Pick>
bool Extreme(TableHandle h, FieldRef field, double& result, const Condition& condition, double start, Pick pick) {
  double v = start;
  bool seen = false;
  if (!Aggregate(h, field, condition, v, pick, seen)) return false;
  result = seen ? v : 0;
  return true;
}

}  // namespace

bool TableDeleteWhere(TableHandle h, const Condition& condition, std::size_t* marked) {
  return Mark(h, condition, true, marked);
}

bool TableRecallWhere(TableHandle h, const Condition& condition, std::size_t* recalled) {
  return Mark(h, condition, false, recalled);
}

bool TablePurge(TableHandle h) {
  Cursor* c = FindCursorForChange(h);
  if (!c) return false;
  TableData& data = c->Data();
  std::size_t before = data.Count();
  data.Purge();
  if (data.Count() != before) data.dirty = true;
  c->recno = 1;
  return tabledata::CheckReadable(data);
}

bool TableClear(TableHandle h) {
  Cursor* c = FindCursorForChange(h);
  if (!c) return false;
  c->Data().dirty = true;
  c->Data().Clear();
  c->recno = 1;
  return true;
}

bool TableSum(TableHandle h, FieldRef field, double& sum, const Condition& condition) {
  double total = 0;
  bool seen = false;
  if (!Aggregate(
          h, field, condition, total, [](double a, double v) { return a + v; }, seen))
    return false;
  sum = total;
  return true;
}

bool TableMax(TableHandle h, FieldRef field, double& largest, const Condition& condition) {
  return Extreme(h, field, largest, condition, -std::numeric_limits<double>::infinity(),
                 [](double a, double x) { return x > a ? x : a; });
}

bool TableMin(TableHandle h, FieldRef field, double& smallest, const Condition& condition) {
  return Extreme(h, field, smallest, condition, std::numeric_limits<double>::infinity(),
                 [](double a, double x) { return x < a ? x : a; });
}

bool TableCount(TableHandle h, std::size_t& count, const Condition& condition) {
  Cursor* c = FindCursor(h);
  if (!c) return false;
  std::size_t n = 0;
  if (!ForEachMatch(*c, false, condition, [&](std::size_t) { ++n; })) return false;
  count = n;
  return true;
}

bool TableCountsAgree(TableHandle a, TableHandle b) {
  std::size_t na = 0, nb = 0;
  return TableCount(a, na) && TableCount(b, nb) && na == nb;
}

}  // namespace platform
