/*
 * Walks a table of posted rows once and passes on the rows a filter accepts, either as views into
 * the current record or as copies that own their text. Both forms go through ScanPostedLines,
 * which finds the field positions, tests each row and builds the view; LineOf turns a view into a
 * copy when rows are to be kept. The functions that take the books run the same scan inside the
 * callback of ReadWholeIfPresent. When a walk fails, the readers that return a list give the
 * refusal and drop the rows gathered so far.
 */
#include "ledgers/posted_lines.h"

#include <cstddef>

#include "core/table_walk.h"
#include "core/whole_number.h"

namespace ledgers {

LinePositions::LinePositions(const platform::Record& r)
    : year(r.FieldPosition("年")),
      month(r.FieldPosition("月")),
      day(r.FieldPosition("日")),
      number(r.FieldPosition("号")),
      line(r.FieldPosition("行次")),
      summary(r.FieldPosition("摘要")),
      account(r.FieldPosition("总账科目")),
      carrying(r.FieldPosition("核算科目")),
      detail(r.FieldPosition("明细科目")),
      debit(r.FieldPosition("借方金额")),
      credit(r.FieldPosition("贷方金额")),
      direction(r.FieldPosition("方向")) {}

namespace {

// Position 0 is answered here with empty text, so Text is not called for a field the table lacks.
std::string TextOf(const platform::Record& r, int position) { return position > 0 ? r.Text(position) : std::string(); }

// Calls `visit` with every row `keep` takes, deciding on the row's year,
// 总账科目 and 核算科目 before the rest of it is read: a ledger of one account
// reads the other fields of its own lines only.
template <class Keep, class Visit>
core::Reading<std::size_t> ScanPostedLines(platform::TableHandle h, const platform::RecordKey& key, const Keep& keep,
                                           const Visit& visit) {
  std::optional<LinePositions> at;  // found once per table (0: the table has no such field)
  const auto view = [&](const platform::Record& r) {
    // The lookup needs a record, so it waits for the first row; a table without rows looks nothing
    // up.
    if (!at) at.emplace(r);
    const int year = core::WholeNumber(r.NumAt(at->year));
    const std::string_view account = r.TextAt(at->account), carrying = r.TextAt(at->carrying);
    // `view` returns nothing, so the walk is not told that a row was turned down and its count
    // cannot leave that row out.
    if (!keep(year, account, carrying)) return;
    // The view borrows the record and `at`, which is local to this scan, so a visitor has to copy
    // whatever it keeps beyond its call.
    visit(PostedLineView{r, *at, year, core::WholeNumber(r.NumAt(at->month)), account, carrying, r.TextAt(at->detail),
                         r.TextAt(at->direction), core::Money::FromDouble(r.NumAt(at->debit)),
                         core::Money::FromDouble(r.NumAt(at->credit))});
  };
  return core::WalkTable(h, view, key);
}

PostedLine LineOf(const PostedLineView& v) {
  PostedLine line;
  line.year = v.year;
  line.month = v.month;
  // Month and number are kept twice: as whole numbers, which Place() orders by, and as text, which
  // the ledger rows show.
  line.number = core::WholeNumber(v.record.NumAt(v.at.number));
  line.lineNo = core::WholeNumber(v.record.NumAt(v.at.line));
  line.monthText = TextOf(v.record, v.at.month);
  line.dayText = TextOf(v.record, v.at.day);
  line.numberText = TextOf(v.record, v.at.number);
  line.summary = TextOf(v.record, v.at.summary);
  line.account = v.account;
  line.carryingAccount = v.carryingAccount;
  line.detail = v.detail;
  line.debit = v.debit;
  line.credit = v.credit;
  line.direction = v.direction;
  return line;
}

// Appends the rows `keep` takes to `lines`.
core::Reading<std::size_t> AppendPostedLines(platform::TableHandle h, const LineFilter& keep,
                                             const platform::RecordKey& key, std::vector<PostedLine>& lines) {
  return ScanPostedLines(
      h, key,
      [&](int year, std::string_view account, std::string_view carrying) {
        // The filter defaults to an empty std::function, and calling one throws, so it is tested
        // first.
        return !keep || keep(year, account, carrying);
      },
      [&](const PostedLineView& v) { lines.push_back(LineOf(v)); });
}

}  // namespace

core::Reading<std::size_t> ForEachPostedLine(platform::TableHandle h,
                                             const std::function<void(const PostedLineView&)>& visit,
                                             const platform::RecordKey& key) {
  return ScanPostedLines(
      h, key, [](int, std::string_view, std::string_view) { return true; }, visit);
}

bool ForEachLineOnChartSide(const core::UnitBooks& books, const core::ChartSides& sides,
                            const std::function<void(const PostedLineView&)>& visit, std::string* error) {
  return books.ReadWholeIfPresent(
      books.VoucherLines(),
      [&](platform::TableHandle h) {
        const core::Reading<std::size_t> walk = ForEachPostedLine(h, [&](const PostedLineView& line) {
          // The scanned view is const, so the side is replaced in a copy. The copy still refers to
          // the same record, whose own 方向 is unchanged: a visitor must take the side from
          // `direction`.
          PostedLineView onSide = line;
          onSide.direction = sides.SideOf(line.account, line.carryingAccount, line.direction);
          visit(onSide);
        });
        return walk;
      },
      error);
}

core::Reading<std::vector<PostedLine>> ReadPostedLines(platform::TableHandle h, const LineFilter& keep,
                                                       const platform::RecordKey& key) {
  std::vector<PostedLine> lines;
  const core::Reading<std::size_t> walk = AppendPostedLines(h, keep, key, lines);
  if (!walk) return core::Reading<std::vector<PostedLine>>::Refused(walk.Refusal());
  return lines;
}

core::Reading<std::vector<PostedLine>> ReadPostedLines(const core::UnitBooks& books, const std::string& path,
                                                       const LineFilter& keep, const platform::RecordKey& key) {
  std::vector<PostedLine> lines;
  std::string error;
  const bool read = books.ReadWholeIfPresent(
      path, [&](platform::TableHandle h) { return AppendPostedLines(h, keep, key, lines); }, &error);
  if (!read) return core::Reading<std::vector<PostedLine>>::Refused(error);
  return lines;
}

platform::RecordKey OpeningLinesKey(int year, std::optional<int> month) {
  // OpeningLinesKey(2024, 3) gives {2024, 3, 0}; without a month the middle part stays unset,
  // which leaves the month open.
  return {year, month ? std::optional<std::int64_t>(*month) : std::nullopt, 0};
}

}  // namespace ledgers
