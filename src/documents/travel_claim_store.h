#pragma once
// The unit's saved travel claims, table "clbx.edb" of the unit folder: one
// record per claim number, written through the unit's books.
//
// Memo fields (表头, 内容) live inside the table file itself; our table layer
// writes no ".edt" companion.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/unit_books.h"
#include "documents/travel_claim.h"
#include "platform/table/table_types.h"

namespace documents {

const platform::TableDef& TravelClaimTableDef();  // "clbx.edb": 编号, 日期, 表头, 内容
std::string TravelClaimTable(const core::UnitBooks& books);

// Lays down the empty claim table, sealed with the unit's password, when the unit
// has none; an existing table is left alone. False with the reason in *error.
bool EnsureTravelClaimTable(const core::UnitBooks& books, std::string* error);

enum class ClaimSaveOutcome { Saved, Cancelled, Failed };
struct ClaimSaveResult {
  ClaimSaveOutcome outcome = ClaimSaveOutcome::Failed;
  std::string error;  // why it failed (the table layer's reason)
};

// Saves the claim under its number. When a claim with that number is stored,
// `confirmReplace` is asked first; false leaves the table as it was. The old
// record goes and the new one is appended in one transaction, so a failed write
// leaves the earlier claim in place.
ClaimSaveResult SaveTravelClaim(const core::UnitBooks& books, const TravelClaim& claim,
                                const std::function<bool()>& confirmReplace);

enum class ClaimSearch { Found, None, Failed };
// The numbers of the claims made out in a month, each once, in table order.
ClaimSearch FindTravelClaimNumbers(const core::UnitBooks& books, int year, int month,
                                   std::vector<std::int32_t>& numbers, std::string* error);

// The claim with that number, preferring one made out in the given month. False
// when there is none (or the table cannot be read).
bool LoadTravelClaim(const core::UnitBooks& books, std::int32_t number, int year, int month, TravelClaim& claim);

}  // namespace documents
