/*
 * Computes one employee's commission from a year's sales lines, either through bands and a factor
 * or by adding up stored amounts. A caller picks the scheme, turns the sheet's month into the
 * sales month, reads that year's lines once and then asks for each name in turn. Table numbers
 * pass through FiniteNumber or Amount before they enter a sum or a rate. The loaders fill a local
 * list first, so a failed read leaves the caller's list as it was.
 */
#include "payroll/commission.h"

#include <cmath>

#include "core/data_folders.h"
#include "core/money.h"
#include "core/table_walk.h"
#include "core/year_letters.h"
#include "platform/fs/file_io.h"
#include "platform/ini/ini_file.h"
#include "platform/table/table.h"
#include "platform/text/number_text.h"

namespace payroll {

namespace {

// Money totals become doubles for the band test, so bounds are compared with this margin instead
// of exactly.
constexpr double kTolerance = 1e-7;

// Infinity and NaN become 0 here, so neither can reach the band comparisons or the multiplication
// by the factor.
double FiniteNumber(const std::string& text) {
  const double value = platform::ToNumber(text);
  return std::isfinite(value) ? value : 0;
}

// An amount Money cannot hold counts as 0, so one bad line does not spoil the person's whole sum.
core::Money Amount(double value) {
  const core::Money money = core::Money::FromDouble(value);
  return money.IsValid() ? money : core::Money();
}

// Only the month is compared, not the year, so `lines` must come from a single year's table. Names
// must match exactly.
template <typename Take>
void ForLinesOf(const std::vector<SalesLine>& lines, int month, const std::string& name, Take take) {
  for (const SalesLine& line : lines)
    if (line.person == name && line.date.month == month) take(line);
}

}  // namespace

// The text is compared as it stands: "01" is Unknown, not Bands.
CommissionScheme ReadCommissionScheme(const PayrollFolders& folders) {
  const std::string scheme = platform::IniRead(folders.CommissionFile(kCommissionSettings), "tcfa", "xzfa");
  if (scheme == "1") return CommissionScheme::Bands;
  if (scheme == "2") return CommissionScheme::StoredAmounts;
  if (scheme == "3" || scheme.empty()) return CommissionScheme::Off;
  return CommissionScheme::Unknown;
}

bool LoadTotalCommissionBands(const PayrollFolders& folders, std::vector<CommissionBand>& bands, std::string* error) {
  std::vector<CommissionBand> read;
  const bool ok = folders.books.ReadWholeIfPresent(
      folders.CommissionFile(kCommissionBandsTable),
      [&](platform::TableHandle h) {
        const core::Reading<std::size_t> walk = core::WalkTable(h, [&](const platform::Record& r) {
          read.push_back({FiniteNumber(r.Text(1)), FiniteNumber(r.Text(2)), FiniteNumber(r.Text(3))});
        });
        return walk;
      },
      error);
  if (ok) bands = std::move(read);
  return ok;
}

// Where bands overlap, record order decides. With bands 0 to 1000 and 1000 to 5000, a total of
// 1000.00 gets rate 0 and 1000.01 gets the second band's rate.
double BandRate(const std::vector<CommissionBand>& bands, double total) {
  for (const CommissionBand& band : bands)
    if (total - band.lower > kTolerance && total - band.upper < -kTolerance) return band.rate;
  return 0;
}

core::Reading<double> LoadLinkedSalesFactor(const PayrollFolders& folders) {
  double factor = 0;
  std::string error;
  // The first record is the factor: a damaged block after it does not matter.
  if (!folders.books.ReadWholeIfPresent(
          folders.CommissionFile(kCommissionFactorTable),
          [&](platform::TableHandle h) {
            return core::SearchTable(h, [&](const platform::Record& r) {
              factor = FiniteNumber(r.Text(kLinkedSalesFactorField));
              // Ends the search at the first record; without any record `factor` keeps its 0.
              return false;
            });
          },
          &error))
    return core::Reading<double>::Refused(error);
  return factor;
}

// Sheet "2024" month 3 gives "2024" month 2, and "2024" month 1 gives "2023" month 12. Only
// January needs the year as a number, so for months 2 to 12 the text is passed on unchecked. A
// month outside 1 to 12 gives false and leaves `sales` untouched.
bool SalesMonthBefore(const std::string& sheetYear, int sheetMonth, SalesMonth& sales) {
  if (sheetMonth > 1 && sheetMonth <= 12) {
    sales = {sheetYear, sheetMonth - 1};
    return true;
  }
  int year = 0;
  // The lower limit is 2 so that the year before is still at least 1.
  if (sheetMonth != 1 || !platform::ParseInteger(sheetYear, 2, 9999, year)) return false;
  sales = {platform::ToText(year - 1), 12};
  return true;
}

std::string SalesTablePath(const PayrollFolders& folders, const std::string& yearText) {
  return folders.ProgramFile(std::string(core::kSalesFolder) + "/" + core::DigitsToLetters(yearText) +
                             kSalesLinesSuffix);
}

bool ReadSalesLines(const PayrollFolders& folders, const std::string& yearText, std::vector<SalesLine>& lines,
                    bool* present, std::string* error) {
  const std::string path = SalesTablePath(folders, yearText);
  // Set before the read, so it is also valid when the read fails.
  if (present) *present = platform::FileExists(path);
  std::vector<SalesLine> read;
  const bool ok = folders.books.ReadWholeIfPresent(
      path,
      [&](platform::TableHandle h) {
        const core::Reading<std::size_t> walk = core::WalkTable(h, [&](const platform::Record& r) {
          read.push_back({r.Text("提成人"), r.Date("日期"), r.Text("提成关联"), r.Num("金额"), r.Num("提成金额")});
        });
        return walk;
      },
      error);
  if (ok) lines = std::move(read);
  return ok;
}

std::string CommissionForPerson(const std::vector<SalesLine>& lines, int month, const std::string& name,
                                const std::vector<CommissionBand>& bands, double linkedFactor) {
  core::Money own, linked;
  ForLinesOf(lines, month, name,
             [&](const SalesLine& line) { (line.link.empty() ? own : linked) += Amount(line.amount); });
  const core::Money total = own + linked;
  // No sales, or returns that outweigh them, give the empty text. A positive total outside every
  // band goes on with rate 0 and gives a zero amount instead.
  if (!total.IsValid() || total.ToDouble() <= kTolerance) return {};
  const double rate = BandRate(bands, total.ToDouble());
  const core::Money cent = core::Money::Cents(1);
  const core::Money result = own.MultiplyByRatio(rate, cent) + linked.MultiplyByRatio(rate * linkedFactor, cent);
  return result.IsValid() ? result.ToText() : std::string();
}

// A person without lines in the month gets the text of a zero sum, not the empty text
// CommissionForPerson gives.
std::string StoredCommission(const std::vector<SalesLine>& lines, int month, const std::string& name) {
  core::Money sum;
  ForLinesOf(lines, month, name, [&](const SalesLine& line) { sum += Amount(line.commission); });
  return sum.IsValid() ? sum.ToText() : std::string("0");
}

}  // namespace payroll
