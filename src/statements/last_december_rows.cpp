/*
 * A single pass over one balance table, with the year and month test done here so that callers
 * handle just the matching rows.
 */
#include "statements/last_december_rows.h"

#include "core/whole_number.h"
#include "platform/table/record.h"
#include "platform/table/table.h"

namespace statements {

bool ForEachLastDecemberRow(const core::UnitBooks& books, const std::string& path, std::int64_t year,
                            const core::RecordVisit& visit, std::string* error) {
  return books.ReadWholeIfPresent(
      path,
      [&](platform::TableHandle h) {
        // For a `year` of 2024, a row with 年 2023 and 月 12 reaches `visit`.
        const core::Reading<std::size_t> walk = core::WalkTable(h, [&](const platform::Record& r) {
          if (core::ReadWholeNumber(r, "年") == year - 1 && core::ReadWholeNumber(r, "月") == 12) visit(r);
        });
        return static_cast<bool>(walk);
      },
      error);
}

}  // namespace statements
