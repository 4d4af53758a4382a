/*
 * Finds a record by a walk that ends at the first match, then moves the handle to it.
 */
#include "core/table_lookup.h"

#include "core/table_walk.h"

namespace core {

Reading<std::size_t> GoToFirstRecord(platform::TableHandle h, const platform::Condition& condition) {
  std::size_t found = 0;
  const Reading<std::size_t> search = SearchTable(h, [&](const platform::Record& r) {
    if (!condition(r)) return true;
    found = r.Number();
    return false;
  });
  if (!search) return Reading<std::size_t>::Refused(search.Refusal());
  // The walk makes a record current only during the callback, so the handle is positioned again
  // here.
  if (found != 0 && !platform::TableGoTo(h, found)) return Reading<std::size_t>::Refused(platform::TableLastError());
  return found;
}

}  // namespace core
