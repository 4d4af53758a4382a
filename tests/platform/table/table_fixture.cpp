/*
 * Builds voucher-line tables for the tests and turns table calls that return a bool and fill an
 * output parameter into values a test can compare in one expression. The aggregates hand their
 * call to FigureOf as a lambda; a false return becomes nullopt, so a failed read can't pass for a
 * real 0. OpenLines creates, opens and fills a table, and Numbers reads it back by moving the
 * handle's own cursor.
 */
#include "table_fixture.h"

#include "platform/fs/file_io.h"

using namespace platform;

namespace tabletest {

const std::vector<Line> kTwoLines = {{2026, 1, 1, "现金", 10}, {2026, 1, 2, "银行存款", 20}};

std::string FileBytes(const std::string& path) {
  std::string b;
  ReadFileBytes(path, b);
  return b;
}

namespace {

// T appears only in the return type and body, so callers must name it, while the lambda's type is
// deduced.
template <typename T, typename Aggregate>
std::optional<T> FigureOf(Aggregate aggregate) {
  T figure{};
  if (!aggregate(figure)) return std::nullopt;
  return figure;
}

}  // namespace

std::optional<double> SumOf(TableHandle h, FieldRef field, const Condition& condition) {
  return FigureOf<double>([&](double& v) { return TableSum(h, field, v, condition); });
}

std::optional<double> MaxOf(TableHandle h, FieldRef field, const Condition& condition) {
  return FigureOf<double>([&](double& v) { return TableMax(h, field, v, condition); });
}

std::optional<double> MinOf(TableHandle h, FieldRef field, const Condition& condition) {
  return FigureOf<double>([&](double& v) { return TableMin(h, field, v, condition); });
}

std::optional<std::size_t> CountOf(TableHandle h, const Condition& condition) {
  return FigureOf<std::size_t>([&](std::size_t& n) { return TableCount(h, n, condition); });
}

WalkTally WalkEveryRecord(TableHandle h, const std::function<bool(const Record&)>& pick) {
  WalkTally tally;
  tally.whole = TableForEachRecord(h, [&](const Record& r) {
    ++tally.read;
    if (pick(r)) ++tally.picked;
  });
  return tally;
}

// The order matters: OpenLines appends its values in it, and tests address fields by position
// counted from 1, so 号 is 3 and 借方金额 is 5.
std::vector<FieldDef> LineFields() {
  return {{"年", FieldType::Integer, 0}, {"月", FieldType::Integer, 0},      {"号", FieldType::Integer, 0},
          {"摘要", FieldType::Text, 20}, {"借方金额", FieldType::Double, 0}, {"方向", FieldType::Logical, 0},
          {"备注", FieldType::Memo, 0}};
}

// The checks are EXPECT because gtest's ASSERT macros need a function that returns void. A failed
// step is therefore reported, but the remaining steps still run.
TableHandle TableDb::OpenLines(const std::string& name, const std::vector<Line>& lines, const std::string& password) {
  EXPECT_TRUE(TableCreate(Path(name), LineFields(), password)) << TableLastError();
  TableHandle h = TableOpen(Path(name), password);
  EXPECT_NE(h, 0) << TableLastError();
  for (const Line& l : lines) {
    EXPECT_TRUE(
        TableAppendRecord(h, {Value(l.year), Value(l.month), Value(l.number), Value(l.summary), Value(l.debit)}))
        << TableLastError();
  }
  return h;
}

std::vector<int> TableDb::Numbers(TableHandle h) {
  std::vector<int> out;
  // Leaves the cursor past the last record, so a caller must position it again before using the
  // current record.
  for (bool on = TableFirst(h); on; on = TableSkip(h)) out.push_back(static_cast<int>(TableReadNumber(h, "号")));
  return out;
}

}  // namespace tabletest
