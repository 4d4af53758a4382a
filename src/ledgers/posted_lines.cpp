#include "ledgers/posted_lines.h"

namespace ledgers {

std::vector<PostedLine> ReadPostedLines(platform::TableHandle h) {
  std::vector<PostedLine> lines;
  lines.reserve(platform::TableRecordCount(h));
  ForEachRecord(h, [&](const platform::Record& r) {
    PostedLine line;
    line.year = r.Num("年");
    line.month = r.Num("月");
    line.monthText = r.Text("月");
    line.dayText = r.Text("日");
    line.numberText = r.Text("号");
    line.summary = r.Text("摘要");
    line.account = r.Text("总账科目");
    line.carryingAccount = r.Text("核算科目");
    line.detail = r.Text("明细科目");
    line.debit = core::Money::FromDouble(r.Num("借方金额"));
    line.credit = core::Money::FromDouble(r.Num("贷方金额"));
    line.direction = r.Text("方向");
    lines.push_back(std::move(line));
  });
  return lines;
}

}  // namespace ledgers
