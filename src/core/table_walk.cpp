#include "core/table_walk.h"

namespace core {

namespace {

// Calls `each` with the records (all of them, or those that hold the key)
// until it returns false, counting them.
template <class Each>
Reading<std::size_t> Walk(platform::TableHandle h, const platform::RecordKey& key, const Each& each) {
  std::size_t visited = 0;
  const std::function<bool(const platform::Record&)> counted = [&](const platform::Record& r) {
    ++visited;
    return each(r);
  };
  const bool read = key.year || key.month || key.number ? platform::TableForEachKeyed(h, key, counted)
                                                        : platform::TableSearchRecords(h, counted);
  if (!read) return Reading<std::size_t>::Refused(platform::TableLastError());
  return visited;
}

}  // namespace

Reading<std::size_t> SearchTable(platform::TableHandle h, const RecordSearch& search, const platform::RecordKey& key) {
  return Walk(h, key, search);
}

Reading<std::size_t> WalkTable(platform::TableHandle h, const RecordVisit& visit, const platform::RecordKey& key) {
  return Walk(h, key, [&](const platform::Record& r) {
    visit(r);
    return true;
  });
}

}  // namespace core
