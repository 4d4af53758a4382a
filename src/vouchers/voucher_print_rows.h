#pragma once
// What a voucher print hands the report engine, computed apart from any
// window: the stored lines chosen for a print (one voucher, a span of months,
// the ticked numbers of a month), the layout the print mode and ruling colour
// choose, the record texts of each line and the single voucher's parameters,
// and the batch window's checks.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "printing/page_layout.h"
#include "printing/report_templates.h"
#include "vouchers/voucher_line.h"
#include "vouchers/voucher_tables.h"

namespace vouchers {

// The print layout read when "边距文本" is missing: 分割套打 in sky blue.
inline constexpr const char* kVoucherPrintLayoutDefault = "20,20,15,15,0.8,0.5,0,A4,21.0,29.7,1,2,仿宋,0,6";
inline constexpr const char* kVoucherPrintSettings = "dycc.ini";  // in the unit folder

// The voucher of the voucher window, or a batch of the batch window.
enum class VoucherPrintRun { Single, Batch };

// The layout for a print: the single voucher's pair whatever the print mode;
// a batch by print mode (field 11: 0 分页套打, 1 分割套打, 2 整页打印, none for
// any other value). Field 14 exactly "0" is sky blue, anything else dark green.
// `layout` holds the fifteen fields as the page-layout reader fitted them.
std::optional<printing::ReportTemplate> ChooseVoucherTemplate(VoucherPrintRun run,
                                                              const printing::LayoutFields& layout);

// The stored lines a print reads, in the voucher table's order.
struct StoredPrintLines {
  bool opened = false;           // the voucher table could be read whole
  std::string refusal;           // why it could not be read whole once opened (naming the file)
  std::size_t tableRecords = 0;  // every record of the table, chosen or not
  VoucherLines lines;            // the chosen ones
};

StoredPrintLines ReadStoredPrintLines(const core::UnitBooks& place,
                                      const std::function<bool(const VoucherLine&)>& chosen);

// Choices of lines.
bool InVoucher(const VoucherLine& line, const VoucherId& id);
// The months of a batch, as the batch window's boxes give them.
struct BatchMonths {
  int year = 0;
  int firstMonth = 0;
  int lastMonth = 0;
};
bool InMonthSpan(const VoucherLine& line, const BatchMonths& months);

// The detail fields the templates declare, in record order (positions 1 to 14).
inline constexpr const char* kVoucherPrintFields[14] = {"摘要", "总账科目", "明细科目", "借方金额", "贷方金额",
                                                        "附件", "会计主管", "出纳",     "审核",     "制单",
                                                        "号",   "年",       "月",       "日"};

// The texts of a line's fields 1 to 14. An account line ("真") that heads
// detail lines prints its amounts empty: its details carry them.
std::vector<std::string> VoucherPrintRecord(const VoucherLine& line);

// The single voucher's report parameters (name, text): 附件数 and 制单 always,
// the three other signers only when they are fixed (固定 = 是 in the voucher
// print section).
std::vector<std::pair<std::string, std::string>> SingleVoucherParameters(const VoucherLine& line, bool fixedSigners);

// Whether the unit's voucher print section says the signers are fixed.
bool SignersFixed(const std::string& unitFolder);

// The print layout of the unit, fitted to fifteen fields.
printing::LayoutFields VoucherPrintLayout(const std::string& unitFolder);

// The batch window's reading of its boxes, each once: the months, or the message
// and its icon (16 an error, 0 none) when the boxes will not do. A box left
// blank is "没有选择年月日期"; a year or month that does not read is named with
// its text ("起始月份应为1至12的整数：abc"); a span that ends before it begins
// is "月份填列错误，请修改".
struct BatchRefusal {
  std::string text;
  int icon = 0;
};
struct BatchMonthsRead {
  std::optional<BatchMonths> months;
  BatchRefusal refusal;  // when there are none
};
BatchMonthsRead ReadPeriodBoxes(const std::string& year, const std::string& firstMonth, const std::string& lastMonth);
BatchMonthsRead ReadMonthBoxes(const std::string& year, const std::string& month);
inline constexpr const char* kNoPrintRecords = "没有打印记录";
inline constexpr const char* kNothingListed = "没有打印的项目";

// The numbers of the lines, each once, in the order their first lines stand.
std::vector<int> VoucherNumbersInOrder(const VoucherLines& lines);

// The lines whose voucher number is among `ticked`.
VoucherLines LinesOfNumbers(const VoucherLines& lines, const std::vector<int>& ticked);

// The text of a wheel-stepped box: its whole number plus the step, without
// bounds (an empty box counts as 0); a text that is no whole number stays.
std::string WheelStepped(const std::string& text, int step);

}  // namespace vouchers
