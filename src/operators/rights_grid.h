#pragma once
// The rights grid of the permission window as data: one title row per group of
// the catalogue followed by a row per right; only right rows carry a tick.
#include <string>
#include <string_view>
#include <vector>

#include "operators/rights.h"

namespace operators {

struct RightsGridRow {
  std::string name;
  bool title = false;
  bool checked = false;
};

// The rows for a catalogue, nothing ticked.
std::vector<RightsGridRow> RightsGridRows(const PermissionCatalogue& catalogue);

// Ticks right row n exactly when entry n of the stored 权限 list is "1"; the
// list is applied by position. Title rows stay unticked.
void ApplyRightFlags(std::vector<RightsGridRow>& rows, std::string_view flags);

// "选择全部权限" / "关闭全部权限": every right row, never a title row.
void SetAllRights(std::vector<RightsGridRow>& rows, bool checked);

// The 名称 and 权限 texts of the grid: every row's name, and "0" for a title
// row or the right row's tick as "1"/"0", each joined by "|".
RightTexts RightsGridToText(const std::vector<RightsGridRow>& rows);

}  // namespace operators
