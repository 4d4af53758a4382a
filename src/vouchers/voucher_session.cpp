/*
 * Derives the voucher window's header, refusal and list position from values passed in, reading
 * just the fixed signers from the unit's settings file and keeping no state.
 */
#include "voucher_session.h"

#include "platform/ini/ini_file.h"
#include "vouchers/voucher_tables.h"

namespace vouchers {

VoucherHeaderBoxes NewVoucherHeader(const VoucherHeaderBoxes& shown, const std::vector<int>& monthNumbers,
                                    const std::string& unitFolder, const std::string& signedInOperator, int today) {
  // Starts empty, so nothing of the shown voucher carries over beyond what is copied below;
  // without fixed signers, those three boxes stay empty.
  VoucherHeaderBoxes header;
  header.year = shown.year;
  header.month = shown.month;
  header.day = shown.day.empty() ? std::to_string(today) : shown.day;
  header.number = std::to_string(NextVoucherNumber(monthNumbers));
  header.maker = signedInOperator;
  const std::string ini = unitFolder + "/dycc.ini";
  if (platform::IniRead(ini, "记帐凭证", "固定", "否") == "是") {
    header.chief = platform::IniRead(ini, "记帐凭证", "主管");
    header.cashier = platform::IniRead(ini, "记帐凭证", "出纳");
    header.reviewer = platform::IniRead(ini, "记帐凭证", "审核");
  }
  return header;
}

std::string LineCommandRefusal(const VoucherLines& lines) {
  // The first line speaks for the whole voucher; no lines means no refusal.
  return !lines.empty() && lines.front().generated ? "该凭证为系统自动生成，不能修改" : "";
}

int FindNumberRow(const std::vector<std::string>& rows, const std::string& query) {
  if (query.empty()) return -1;
  for (std::size_t i = 0; i < rows.size(); ++i)
    if (rows[i] == query) return static_cast<int>(i);
  return -1;
}

}  // namespace vouchers
