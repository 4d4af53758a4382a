#pragma once
// A private folder per test with a small voucher-line table in it, and the
// guarantee that no table stays open after a test.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/table/table.h"
#include "support/table_damage.h"
#include "support/test_support.h"

namespace tabletest {

// 年, 月, 号 (integer), 摘要 (text 20), 借方金额 (double), 方向 (logical), 备注 (memo)
std::vector<platform::FieldDef> LineFields();

struct Line {
  int year, month, number;
  std::string summary;
  double debit;
};
// Two lines, 号 1 and 2.
extern const std::vector<Line> kTwoLines;

// A file's bytes (empty when it cannot be read).
std::string FileBytes(const std::string& path);
// Tamper (SQL run on a closed table file) and FlipByte (SQL changing one byte of a blob).
using testsupport::FlipByte;
using testsupport::Tamper;

// Reads every unmarked record of the table: how many were read (fewer than
// the table holds when a damaged block ended the walk) and how many of them
// `pick` picks. A TableCount would read 0 at a damaged later block.
struct WalkTally {
  std::size_t read = 0, picked = 0;
  bool whole = false;  // the walk read every block
};
WalkTally WalkEveryRecord(platform::TableHandle h, const std::function<bool(const platform::Record&)>& pick);

// The aggregates as values: none when the table cannot be read.
std::optional<double> SumOf(platform::TableHandle h, platform::FieldRef field,
                            const platform::Condition& condition = {});
std::optional<double> MaxOf(platform::TableHandle h, platform::FieldRef field,
                            const platform::Condition& condition = {});
std::optional<double> MinOf(platform::TableHandle h, platform::FieldRef field,
                            const platform::Condition& condition = {});
std::optional<std::size_t> CountOf(platform::TableHandle h, const platform::Condition& condition = {});

class TableDb : public ::testing::Test {
 protected:
  void TearDown() override { platform::TableCloseAll(); }
  std::string Path(const std::string& name) const { return folder_ / name; }
  // Creates `name` with LineFields() and the given lines, and opens it.
  platform::TableHandle OpenLines(const std::string& name, const std::vector<Line>& lines,
                                  const std::string& password = "");
  // 号 of every unmarked record in table order, walking with First/Skip.
  static std::vector<int> Numbers(platform::TableHandle h);

  testsupport::ScopedProgramFolder folder_;
};

}  // namespace tabletest
