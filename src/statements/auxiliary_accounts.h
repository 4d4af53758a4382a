#pragma once
// The accounts the current-account reports are chosen from: every general
// account that carries three-column detail accounts in "slkm.edb", once each,
// in ascending order (texts compared in the byte order of their GBK form, as
// the table layer sorts), and the pick / give-back between the two lists of
// the continuous run.
#include <string>
#include <vector>

#include "core/money.h"
#include "core/unit_books.h"

namespace statements {

inline constexpr const char* kNothingToAddMessage = "请选择添加对象";
inline constexpr const char* kNothingToRemoveMessage = "请选择减少对象";

// An amount as the auxiliary reports show it: two decimals with thousands
// separators ("24,150.50", "-1,000.00", "0.00"), as the other windows show money.
std::string AuxiliaryAmountText(core::Money amount);

// The distinct names, sorted.
std::vector<std::string> SortedDistinctAccounts(const std::vector<std::string>& accounts);

// The 总账科目 of the unit's "slkm.edb", sorted and distinct. A unit without
// the table lists nothing; one whose table cannot be opened gives false with
// the reason in *error.
bool ReadCurrentAccounts(const core::UnitBooks& books, std::vector<std::string>* out, std::string* error);

// Moves item `index` of `from` to the end of `to`; the index that stays
// current in `from` afterwards (the same place, the last item when it was the
// last one, -1 when `from` is empty). False, changing nothing, when `index` is
// not an item of `from`.
bool MoveListItem(std::vector<std::string>& from, std::vector<std::string>& to, int index, int* nextCurrent);

}  // namespace statements
