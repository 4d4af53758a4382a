#include "vouchers/voucher_print_rows.h"

#include <algorithm>
#include <cmath>

#include "platform/ini/ini_file.h"
#include "platform/table/table.h"
#include "platform/text/number_text.h"

namespace vouchers {

namespace {

constexpr double kPrintTolerance = 0.0000001;

bool Near(double a, double b) { return std::fabs(a - b) <= kPrintTolerance; }

std::string AmountText(core::Money amount) { return amount.ToText(); }

std::string SettingsFile(const std::string& unitFolder) { return unitFolder + "/" + kVoucherPrintSettings; }

}  // namespace

std::optional<printing::ReportTemplate> ChooseVoucherTemplate(VoucherPrintRun run,
                                                              const printing::LayoutFields& layout) {
  using T = printing::ReportTemplate;
  const bool skyBlue = layout.size() > printing::kRulingColour && layout[printing::kRulingColour] == "0";
  if (run == VoucherPrintRun::Single) return skyBlue ? T::Voucher1 : T::Voucher2;
  const double mode = layout.size() > printing::kPrintMode ? platform::ToNumber(layout[printing::kPrintMode]) : 0;
  // The mode's whole part; a mode beyond the three has no layout.
  if (!(mode > -1 && mode < 3)) return std::nullopt;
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
  if (!table) return out;
  out.opened = true;
  platform::TableForEachRecord(*table, [&](const platform::Record& r) {
    ++out.tableRecords;
    VoucherLine line = LineFromRecord(r);
    if (chosen(line)) out.lines.push_back(std::move(line));
  });
  return out;
}

bool InVoucher(const VoucherLine& line, const VoucherId& id) {
  return line.year == id.year && line.month == id.month && line.number == id.number;
}

bool InMonthSpan(const VoucherLine& line, double year, double firstMonth, double lastMonth) {
  return Near(line.year, year) && line.month >= firstMonth - kPrintTolerance &&
         line.month <= lastMonth + kPrintTolerance;
}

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

BatchRefusal CheckPeriodBoxes(const std::string& year, const std::string& firstMonth, const std::string& lastMonth) {
  if (year.empty() || firstMonth.empty() || lastMonth.empty()) return {"没有选择年月日期", 16};
  if (platform::ToNumber(firstMonth) - platform::ToNumber(lastMonth) > kPrintTolerance)
    return {"月份填列错误，请修改", 16};
  return {};
}

BatchRefusal CheckMonthBoxes(const std::string& year, const std::string& month) {
  if (year.empty() || month.empty()) return {"没有选择年月日期", 16};
  return {};
}

std::vector<int> VoucherNumbersInOrder(const VoucherLines& lines) {
  std::vector<int> numbers;
  for (const VoucherLine& line : lines)
    if (std::find(numbers.begin(), numbers.end(), line.number) == numbers.end()) numbers.push_back(line.number);
  return numbers;
}

VoucherLines LinesOfNumbers(const VoucherLines& lines, const std::vector<int>& ticked) {
  VoucherLines out;
  for (const VoucherLine& line : lines)
    if (std::find(ticked.begin(), ticked.end(), line.number) != ticked.end()) out.push_back(line);
  return out;
}

std::string WheelStepped(const std::string& text, int step) {
  return platform::ToText(platform::ToNumber(text) + step);
}

}  // namespace vouchers
