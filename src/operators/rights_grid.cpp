/*
 * Converts between the catalogue, the grid's rows and the stored texts. Rows follow the order of
 * BuildRightTexts, title first and then its rights, so row n and list entry n mean the same thing.
 */
#include "rights_grid.h"

#include "platform/text/text_ops.h"

namespace operators {

std::vector<RightsGridRow> RightsGridRows(const PermissionCatalogue& catalogue) {
  std::vector<RightsGridRow> rows;
  auto groups = platform::SplitText(catalogue.text, "*");
  for (std::size_t g = 0; g < groups.size(); ++g) {
    rows.push_back({g < catalogue.titles.size() ? catalogue.titles[g] : std::string(), true, false});
    for (auto& right : platform::SplitText(groups[g], "|")) rows.push_back({right, false, false});
  }
  return rows;
}

// Overwrites earlier ticks too: "0|1" over a title and two rights ticks the first right and clears
// the second.
void ApplyRightFlags(std::vector<RightsGridRow>& rows, std::string_view flags) {
  auto entries = platform::SplitText(flags, "|");
  for (std::size_t i = 0; i < rows.size(); ++i)
    rows[i].checked = !rows[i].title && i < entries.size() && entries[i] == "1";
}

void SetAllRights(std::vector<RightsGridRow>& rows, bool checked) {
  for (auto& row : rows)
    if (!row.title) row.checked = checked;
}

// Title rows must be written as well, or later flags would move up.
RightTexts RightsGridToText(const std::vector<RightsGridRow>& rows) {
  RightTexts out;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    if (i > 0) {
      out.names += '|';
      out.flags += '|';
    }
    out.names += rows[i].name;
    out.flags += !rows[i].title && rows[i].checked ? '1' : '0';
  }
  return out;
}

}  // namespace operators
