#pragma once
// The one walk of a table of the books: every record it holds, or why it
// cannot be read whole. A damaged block ends a walk part-way; a reader that
// took the records read before it for the table would show, sum or write part
// of the books as the whole. So the walk's answer is a reading, which the
// compiler does not let a caller drop:
//
//   const core::Reading<std::size_t> walk = core::WalkTable(h, [&](const platform::Record& r) { ... });
//   if (!walk) return fail(walk.Refusal());  // names the file and says why
#include <cstddef>
#include <functional>
#include <string>

#include "core/typed_reading.h"
#include "platform/table/record.h"
#include "platform/table/table.h"

namespace core {

using RecordVisit = std::function<void(const platform::Record&)>;
// Returns false once the walk has what it looked for.
using RecordSearch = std::function<bool(const platform::Record&)>;

// Calls `visit` with every unmarked record of the open table, in table order;
// with a key, only with those whose 年, 月 and 号 hold it, reading only the
// blocks that can hold them. The number of records visited, or the table's
// reason (platform::TableLastError, naming the file) when a block could not be
// read. The record is a view, valid during the call, and the handle's
// current record meanwhile.
Reading<std::size_t> WalkTable(platform::TableHandle h, const RecordVisit& visit, const platform::RecordKey& key = {});

// The same until `search` returns false: a lookup that found its record before
// a damaged block has read what it needs; one that did not is refused.
Reading<std::size_t> SearchTable(platform::TableHandle h, const RecordSearch& search,
                                 const platform::RecordKey& key = {});

}  // namespace core
