#pragma once
// A unit folder for the travel tests: the unit's books over an empty program
// folder, its tables sealed with kTravelPassword, and a claim to save.
#include <string>

#include "core/unit_books.h"
#include "documents/travel_claim.h"
#include "support/test_support.h"

namespace travelfixture {

inline constexpr const char* kTravelPassword = "travel-secret";

class TravelUnit {
 public:
  TravelUnit();
  std::string Path(const std::string& file) const { return folder / file; }
  const core::UnitBooks& Books() const { return books_; }

  testsupport::ScopedProgramFolder folder;

 private:
  core::UnitBooks books_;
};

// A claim of three days in March 2024 with one leg, made out on `day`.
documents::TravelClaim MarchClaim(std::int32_t number, int day = 9, const std::string& purpose = "参加培训");

}  // namespace travelfixture
