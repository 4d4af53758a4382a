#pragma once
// The window "差旅费查询": the claim numbers of a month, one of which is loaded
// back into the claim window.
#include <cstdint>
#include <functional>

#include "core/unit_books.h"
#include "documents/travel_claim.h"

namespace documents {

inline constexpr const char* kTravelQueryName = "差旅费查询";
inline constexpr const char* kQueryDateBox = "日期框1";
inline constexpr const char* kQueryButton = "按钮1";
inline constexpr const char* kQueryList = "列表框1";

// Opens the window modeless, without owner; a chosen claim goes to `load`.
void OpenTravelQueryWindow(const core::UnitBooks& books, std::function<void(const TravelClaim&)> load);

}  // namespace documents
