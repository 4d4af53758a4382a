/*
 * Prepares the data of a voucher print as plain values, so the window code has little to decide.
 * ReadStoredPrintLines walks the voucher table with a test passed in, such as InVoucher or
 * InMonthSpan, and the lines it keeps become positional texts through VoucherPrintRecord.
 * ChooseVoucherTemplate works on layout fields, which VoucherPrintLayout reads from the unit's
 * settings file. The batch window's boxes are turned into BatchMonths first, so a bad box is
 * refused before the table is read. No state is kept between calls.
 */
#include "vouchers/voucher_print_rows.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "core/table_walk.h"
#include "core/typed_period.h"
#include "platform/ini/ini_file.h"
#include "platform/table/table.h"
#include "platform/text/number_text.h"

namespace vouchers {

namespace {

std::string AmountText(core::Money amount) { return amount.ToText(); }

std::string SettingsFile(const std::string& unitFolder) { return unitFolder + "/" + kVoucherPrintSettings; }

}  // namespace

std::optional<printing::ReportTemplate> ChooseVoucherTemplate(VoucherPrintRun run,
                                                              const printing::LayoutFields& layout) {
  using T = printing::ReportTemplate;
  // The size test must come first, because the field is then indexed directly. A layout too short
  // to hold the colour takes the even-numbered template, as does any text other than exactly "0".
  const bool skyBlue = layout.size() > printing::kRulingColour && layout[printing::kRulingColour] == "0";
  // Settled before the mode is read, so a mode outside the three cannot leave a single voucher
  // without a template.
  if (run == VoucherPrintRun::Single) return skyBlue ? T::Voucher1 : T::Voucher2;
  const double mode = layout.size() > printing::kPrintMode ? platform::ToNumber(layout[printing::kPrintMode]) : 0;
  // The mode's whole part; a mode beyond the three has no layout.
  if (!(mode > -1 && mode < 3)) return std::nullopt;
  // The cast cuts toward zero: 1.9 is mode 1 and -0.5 is mode 0, hence the open bound at -1 above.
  // That negated test also stops a NaN, whose cast to int would be undefined.
  switch (static_cast<int>(mode)) {
    case 0: return skyBlue ? T::Voucher3 : T::Voucher4;
    case 1: return skyBlue ? T::Voucher5 : T::Voucher6;
    default: return skyBlue ? T::Voucher7 : T::Voucher8;
  }
}

StoredPrintLines ReadStoredPrintLines(const core::UnitBooks& place,
                                      const std::function<bool(const VoucherLine&)>& chosen) {
  StoredPrintLines out;
  const core::ScopedTable table = place.Open(place.VoucherLines());
  // Here opened stays false and refusal empty; a walk that breaks off gives a refusal text
  // instead, so callers can tell the two apart.
  if (!table) return out;
  const core::Reading<std::size_t> walk = core::WalkTable(*table, [&](const platform::Record& r) {
    // Counted before the test, so a table without a match still differs from an empty one.
    ++out.tableRecords;
    VoucherLine line = LineFromRecord(r);
    if (chosen(line)) out.lines.push_back(std::move(line));
  });
  // Part of a voucher or of a span printed as the whole would be worse than none.
  if (!walk) return {false, walk.Refusal(), 0, {}};
  out.opened = true;
  return out;
}

bool InVoucher(const VoucherLine& line, const VoucherId& id) {
  return line.year == id.year && line.month == id.month && line.number == id.number;
}

// Both ends count: 3 to 5 takes months 3, 4 and 5, and equal ends take one month.
bool InMonthSpan(const VoucherLine& line, const BatchMonths& months) {
  return line.year == months.year && line.month >= months.firstMonth && line.month <= months.lastMonth;
}

// Position is what ties a text to its field, so this order must match kVoucherPrintFields entry by
// entry.
std::vector<std::string> VoucherPrintRecord(const VoucherLine& line) {
  const bool headsDetails = line.kind == kAccountLine;
  return {line.narration,
          line.account,
          line.detailAccount,
          headsDetails ? std::string() : AmountText(line.debit),
          headsDetails ? std::string() : AmountText(line.credit),
          platform::ToText(line.attachments),
          line.chief,
          line.cashier,
          line.reviewer,
          line.maker,
          platform::ToText(line.number),
          platform::ToText(line.year),
          platform::ToText(line.month),
          platform::ToText(line.day)};
}

std::vector<std::pair<std::string, std::string>> SingleVoucherParameters(const VoucherLine& line, bool fixedSigners) {
  // The maker is the voucher's own, whoever signs for the others: the page names it as a batch page does.
  std::vector<std::pair<std::string, std::string>> out = {{"附件数", platform::ToText(line.attachments)},
                                                          {"制单", line.maker}};
  // The names come from the stored line; the setting decides only whether they are passed.
  if (fixedSigners) out.insert(out.end(), {{"主管", line.chief}, {"出纳", line.cashier}, {"审核", line.reviewer}});
  return out;
}

bool SignersFixed(const std::string& unitFolder) {
  return platform::IniRead(SettingsFile(unitFolder), printing::kVoucherSection, "固定", "否") == "是";
}

printing::LayoutFields VoucherPrintLayout(const std::string& unitFolder) {
  return printing::ReadPageLayout(SettingsFile(unitFolder), printing::kVoucherSection, kVoucherPrintLayoutDefault,
                                  printing::kVoucherLayoutFields);
}

BatchMonthsRead ReadPeriodBoxes(const std::string& year, const std::string& firstMonth, const std::string& lastMonth) {
  if (year.empty() || firstMonth.empty() || lastMonth.empty()) return {std::nullopt, {"没有选择年月日期", 16}};
  const std::optional<int> y = core::ReadTypedYear(year);
  const std::optional<int> first = core::ReadTypedMonth(firstMonth), last = core::ReadTypedMonth(lastMonth);
  if (!y) return {std::nullopt, {core::WholeNumberRefusal("年份", year, 1, 9999), 16}};
  if (!first) return {std::nullopt, {core::WholeNumberRefusal("起始月份", firstMonth, 1, 12), 16}};
  if (!last) return {std::nullopt, {core::WholeNumberRefusal("终止月份", lastMonth, 1, 12), 16}};
  // Safe to dereference here, since the three returns above caught the empty readings. 5 to 3 is
  // refused, 5 to 5 passes.
  if (*first > *last) return {std::nullopt, {"月份填列错误，请修改", 16}};
  return {BatchMonths{*y, *first, *last}, {}};
}

BatchMonthsRead ReadMonthBoxes(const std::string& year, const std::string& month) {
  if (year.empty() || month.empty()) return {std::nullopt, {"没有选择年月日期", 16}};
  const std::optional<int> y = core::ReadTypedYear(year), m = core::ReadTypedMonth(month);
  if (!y) return {std::nullopt, {core::WholeNumberRefusal("年份", year, 1, 9999), 16}};
  if (!m) return {std::nullopt, {core::WholeNumberRefusal("月份", month, 1, 12), 16}};
  // The month serves as both ends, so InMonthSpan can test a single month too.
  return {BatchMonths{*y, *m, *m}, {}};
}

std::vector<int> VoucherNumbersInOrder(const VoucherLines& lines) {
  std::vector<int> numbers;
  for (const VoucherLine& line : lines)
    if (std::find(numbers.begin(), numbers.end(), line.number) == numbers.end()) numbers.push_back(line.number);
  return numbers;
}

// Compares the number alone, so the lines must already be of one month. The result follows the
// order of the lines, not of the ticks.
VoucherLines LinesOfNumbers(const VoucherLines& lines, const std::vector<int>& ticked) {
  VoucherLines out;
  for (const VoucherLine& line : lines)
    if (std::find(ticked.begin(), ticked.end(), line.number) != ticked.end()) out.push_back(line);
  return out;
}

std::string WheelStepped(const std::string& text, int step) {
  std::int64_t value = 0;
  // Keeps the sum below far from the limits of 64 bits. An empty or blank box leaves value at 0,
  // so a step of 1 gives "1"; "12" stepped by -1 gives "11".
  constexpr std::int64_t kFar = 1'000'000'000'000;
  if (text.find_first_not_of(' ') != std::string::npos && !platform::ParseInteger(text, -kFar, kFar, value))
    return text;
  return std::to_string(value + step);
}

}  // namespace vouchers
