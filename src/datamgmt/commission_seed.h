#pragma once
// The demo commission data: the schemes ("fcbl.edb"), the links of customers,
// salespeople and schemes ("glyg.edb"), a copy of the goods table with random
// commission rates ("tcb.edb"), the commission mode in "tc.ini" and the
// commission staff ("tcyg.edb", appended to).
//
// The goods header "表头" is read in one form everywhere: the row titles
// joined by "!", then "&", then the column titles joined by "!" (the form the
// repair keeps), so the rate matrices follow the same titles the repair does.
#include <functional>
#include <string>

namespace datamgmt {

using RandomInt = std::function<int(int low, int high)>;

// One of "0.05", "0.055", ..., "0.085", each with equal chance.
std::string RandomRate(const RandomInt& random);
// Five rates joined by "/".
std::string FiveRandomRates(const RandomInt& random);
// Per region a matrix of rates (one row per row title, one rate per column
// title; cells "!", rows "&"), the regions joined by "/".
std::string BuildRegionRateMatrices(const std::string& header, int regionCount, const RandomInt& random);

// Writes the four tables under the program folder (meant to run inside the
// demo data's save); false with the reason. A missing goods table leaves
// "tcb.edb" alone.
bool SeedCommissionTables(const std::string& programFolder, const std::string& tablePassword, const RandomInt& random,
                          std::string* error);
// [tcfa] xzfa = "2" in "tck/tc.ini".
bool WriteCommissionMode(const std::string& programFolder);

}  // namespace datamgmt
