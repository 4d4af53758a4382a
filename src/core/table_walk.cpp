#include "core/table_walk.h"

namespace core {

Reading<std::size_t> SearchTable(platform::TableHandle h, const RecordSearch& search, const platform::RecordKey& key) {
  std::size_t visited = 0;
  const auto visit = [&](const platform::Record& r) {
    ++visited;
    return search(r);
  };
  const bool read = key.year || key.month || key.number ? platform::TableForEachKeyed(h, key, visit)
                                                        : platform::TableSearchRecords(h, visit);
  if (!read) return Reading<std::size_t>::Refused(platform::TableLastError());
  return visited;
}

Reading<std::size_t> WalkTable(platform::TableHandle h, const RecordVisit& visit, const platform::RecordKey& key) {
  return SearchTable(
      h,
      [&](const platform::Record& r) {
        visit(r);
        return true;
      },
      key);
}

}  // namespace core
