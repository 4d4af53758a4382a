/*
 * Builds what the travel tests share: the unit's books, whose table password is taken from a
 * password store made out of the plain test password, and a sample claim ready to save.
 */
#include "travel_fixture.h"

#include "core/installation_settings.h"
#include "core/password_store.h"

namespace travelfixture {

namespace {

core::UnitBooks MakeBooks(const std::string& programFolder) {
  core::InstallationSettings settings;
  settings.tablePassword = kTravelPassword;
  return core::UnitBooks(programFolder, "演示单位", "1001", core::CopyTablePassword(core::BuildPasswordStore(settings)),
                         programFolder);
}

}  // namespace

// The header declares folder before books_, so its path is ready when MakeBooks runs; the order
// must stay.
TravelUnit::TravelUnit() : books_(MakeBooks(folder.path())) {}

documents::TravelClaim MarchClaim(std::int32_t number, int day, const std::string& purpose) {
  documents::TravelClaim claim;
  claim.number = number;
  claim.header.claimDate = platform::MakeDateTime(2024, 3, day, 15, 30);
  claim.header.name = "张三";
  claim.header.post = "会计";
  claim.header.department = "财务部";
  claim.header.departure = platform::MakeDateTime(2024, 3, 5);
  claim.header.returned = platform::MakeDateTime(2024, 3, 7);
  claim.header.attachments = 4;
  claim.header.purpose = purpose;
  claim.header.advance = core::Money::Yuan(500);
  claim.header.days = 2;
  // The products are left out: 120 + 80 + 2 × 30 + 1 × 50 makes 310.
  claim.legs = {{"3", "5", "北京", "上海", core::Money::Yuan(120), core::Money::Yuan(80), core::Money(), 2,
                 core::Money::Yuan(30), 1, core::Money::Yuan(50)}};
  return claim;
}

}  // namespace travelfixture
