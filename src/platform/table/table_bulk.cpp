// Operations over every record that meets a condition: marking, recalling,
// purging, clearing, and the aggregates.
#include <limits>

#include "platform/table/table_registry.h"

namespace platform {

using tabledata::Cursor;
using tabledata::ForEachMatch;
using tabledata::FindCursor;
using tabledata::FindCursorForChange;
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

// Folds a numeric field over the unmarked records that meet the condition.
template <typename Fold>
double Aggregate(TableHandle h, FieldRef field, const Condition& condition, double start, Fold fold,
                 bool* any = nullptr) {
  Cursor* c = FindCursor(h);
  if (!c) return 0;
  const TableData& data = c->Data();
  int i = ResolveField(data, field);
  if (i < 0) return 0;
  double acc = start;
  bool seen = false;
  // A table that cannot be read whole gives no figure, never a partial one.
  if (!ForEachMatch(*c, false, condition, [&](std::size_t r) {
        acc = fold(acc, data.Number(r, i));
        seen = true;
      })) {
    if (any) *any = false;
    return 0;
  }
  if (any) *any = seen;
  return acc;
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

double TableSum(TableHandle h, FieldRef field, const Condition& condition) {
  return Aggregate(h, field, condition, 0.0, [](double a, double v) { return a + v; });
}

double TableMax(TableHandle h, FieldRef field, const Condition& condition) {
  bool any = false;
  double v = Aggregate(h, field, condition, -std::numeric_limits<double>::infinity(),
                       [](double a, double x) { return x > a ? x : a; }, &any);
  return any ? v : 0;
}

double TableMin(TableHandle h, FieldRef field, const Condition& condition) {
  bool any = false;
  double v = Aggregate(h, field, condition, std::numeric_limits<double>::infinity(),
                       [](double a, double x) { return x < a ? x : a; }, &any);
  return any ? v : 0;
}

std::size_t TableCount(TableHandle h, const Condition& condition) {
  Cursor* c = FindCursor(h);
  if (!c) return 0;
  std::size_t n = 0;
  return ForEachMatch(*c, false, condition, [&](std::size_t) { ++n; }) ? n : 0;
}

}  // namespace platform
