#pragma once
// A private folder per test with a small voucher-line table in it, and the
// guarantee that no table stays open after a test.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/table/table.h"
#include "platform/table/table_file.h"
#include "support/test_support.h"

namespace tabletest {

// 年, 月, 号 (integer), 摘要 (text 20), 借方金额 (double), 方向 (logical), 备注 (memo)
std::vector<platform::FieldDef> LineFields();

struct Line {
  int year, month, number;
  std::string summary;
  double debit;
};

class TableDb : public ::testing::Test {
 protected:
  void TearDown() override {
    platform::TableCloseAll();
    platform::tabledata::SetSealChunkSize(0);
  }
  std::string Path(const std::string& name) const { return folder_ / name; }
  // Creates `name` with LineFields() and the given lines, and opens it.
  platform::TableHandle OpenLines(const std::string& name, const std::vector<Line>& lines,
                                  const std::string& password = "");
  // 号 of every unmarked record in table order, walking with First/Skip.
  static std::vector<int> Numbers(platform::TableHandle h);

  testsupport::ScopedProgramFolder folder_;
};

}  // namespace tabletest
