#pragma once
// Sales commission of an employee for one month, as the pay sheet's fill
// command computes it: from the total-amount bands of "zetc.edb" (scheme "1")
// or from the commission amounts stored on the year's sales lines (scheme
// "2"); the scheme is "tc.ini" [tcfa] xzfa, "3" or empty switching it off.
#include <string>
#include <vector>

#include "core/typed_reading.h"
#include "payroll/payroll_statistics_place.h"
#include "platform/text/date_time.h"

namespace payroll {

inline constexpr const char* kCommissionSettings = "tc.ini";
inline constexpr const char* kCommissionBandsTable = "zetc.edb";
inline constexpr const char* kCommissionFactorTable = "fcbl.edb";
inline constexpr const char* kLinkedSalesFactorField = "降低";

enum class CommissionScheme { Bands, StoredAmounts, Off, Unknown };

// "1" bands, "2" stored amounts, "3" or empty (also no file) off; anything else unknown.
CommissionScheme ReadCommissionScheme(const PayrollFolders& folders);

// A band: a total strictly between lower and upper (by more than 1e-7) earns the rate.
struct CommissionBand {
  double lower = 0;
  double upper = 0;
  double rate = 0;
};
// Fields 1 to 3 of every record of "zetc.edb", in record order; a value that is
// no finite number counts as 0. A missing table gives no bands; one that cannot
// be read gives false with the reason.
bool LoadTotalCommissionBands(const PayrollFolders& folders, std::vector<CommissionBand>& bands,
                              std::string* error = nullptr);
// The rate of the first band that holds the total; 0 when none does, so a total
// equal to a bound falls in neither band that shares it.
double BandRate(const std::vector<CommissionBand>& bands, double total);
// 降低 of the first record of "fcbl.edb", as a number (0 without table or
// record); refused naming the file when the table cannot be read that far,
// never a factor of 0 that would fill commissions of 0.
core::Reading<double> LoadLinkedSalesFactor(const PayrollFolders& folders);

struct SalesLine {
  std::string person;       // 提成人
  platform::DateTime date;  // 日期
  std::string link;         // 提成关联: empty for the person's own sale
  double amount = 0;        // 金额
  double commission = 0;    // 提成金额
};

// The month whose sales a sheet's commission is paid on: the month before the
// sheet's, December of the year before for a January sheet. The year is the
// year box's text; false when it is no year (1..9999) and a year is needed.
struct SalesMonth {
  std::string yearText;
  int month = 0;
};
bool SalesMonthBefore(const std::string& sheetYear, int sheetMonth, SalesMonth& sales);

// What follows the year letters in a sales table's name.
inline constexpr const char* kSalesLinesSuffix = "spltw.edb";
// "xsk/<year letters>spltw.edb" of the program folder.
std::string SalesTablePath(const PayrollFolders& folders, const std::string& yearText);
// The lines of a year's sales table; *present is false (and the result true)
// when the table does not exist.
bool ReadSalesLines(const PayrollFolders& folders, const std::string& yearText, std::vector<SalesLine>& lines,
                    bool* present, std::string* error = nullptr);

// Scheme "1": own sales A and linked sales B of the month at the band rate of
// A + B, linked sales times the factor, each part rounded to cents; the empty
// text when A + B is not above 0.
std::string CommissionForPerson(const std::vector<SalesLine>& lines, int month, const std::string& name,
                                const std::vector<CommissionBand>& bands, double linkedFactor);
// Scheme "2": the commission amounts stored on the person's lines of the month.
std::string StoredCommission(const std::vector<SalesLine>& lines, int month, const std::string& name);

}  // namespace payroll
