#pragma once
// One record of a table found through the one walk, so that a block that
// cannot be read before it is told apart from a record that is not there.
//
//   const core::Reading<std::size_t> at = core::GoToFirstRecord(h, isOurs);
//   if (!at) return fail(at.Refusal());  // names the file and says why
//   if (*at == 0) return fail("没有这条记录");
//   ... the record is the handle's current record ...
#include <cstddef>

#include "core/typed_reading.h"
#include "platform/table/record.h"
#include "platform/table/table.h"

namespace core {

// Makes the first unmarked record that meets `condition` the handle's current
// record and gives its number; 0 when no record of the table meets it; the
// table's reason (naming the file) when a block could not be read before one
// was found.
Reading<std::size_t> GoToFirstRecord(platform::TableHandle h, const platform::Condition& condition);

}  // namespace core
