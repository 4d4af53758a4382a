#include "ledgers/posted_lines.h"

namespace ledgers {

namespace {

// The positions of the fields read, found once per table (0: the table has none).
struct LinePositions {
  explicit LinePositions(const platform::Record& r)
      : year(r.FieldPosition("年")),
        month(r.FieldPosition("月")),
        day(r.FieldPosition("日")),
        number(r.FieldPosition("号")),
        summary(r.FieldPosition("摘要")),
        account(r.FieldPosition("总账科目")),
        carrying(r.FieldPosition("核算科目")),
        detail(r.FieldPosition("明细科目")),
        debit(r.FieldPosition("借方金额")),
        credit(r.FieldPosition("贷方金额")),
        direction(r.FieldPosition("方向")) {}
  int year, month, day, number, summary, account, carrying, detail, debit, credit, direction;
};

std::string TextOf(const platform::Record& r, int position) { return position > 0 ? r.Text(position) : std::string(); }

}  // namespace

std::vector<PostedLine> ReadPostedLines(platform::TableHandle h, const LineFilter& keep) {
  std::vector<PostedLine> lines;
  std::optional<LinePositions> at;
  ForEachRecord(h, [&](const platform::Record& r) {
    if (!at) at.emplace(r);
    const double year = r.NumAt(at->year);
    if (keep && !keep(year, r.TextAt(at->account), r.TextAt(at->carrying))) return;
    PostedLine line;
    line.year = year;
    line.month = r.NumAt(at->month);
    line.monthText = TextOf(r, at->month);
    line.dayText = TextOf(r, at->day);
    line.numberText = TextOf(r, at->number);
    line.summary = TextOf(r, at->summary);
    line.account = r.TextAt(at->account);
    line.carryingAccount = r.TextAt(at->carrying);
    line.detail = r.TextAt(at->detail);
    line.debit = core::Money::FromDouble(r.NumAt(at->debit));
    line.credit = core::Money::FromDouble(r.NumAt(at->credit));
    line.direction = r.TextAt(at->direction);
    lines.push_back(std::move(line));
  });
  return lines;
}

}  // namespace ledgers
