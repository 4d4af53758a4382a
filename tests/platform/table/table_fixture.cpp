#include "table_fixture.h"

using namespace platform;

namespace tabletest {

std::vector<FieldDef> LineFields() {
  return {{"年", FieldType::Integer, 0},     {"月", FieldType::Integer, 0},
          {"号", FieldType::Integer, 0},     {"摘要", FieldType::Text, 20},
          {"借方金额", FieldType::Double, 0}, {"方向", FieldType::Logical, 0},
          {"备注", FieldType::Memo, 0}};
}

TableHandle TableDb::OpenLines(const std::string& name, const std::vector<Line>& lines,
                                 const std::string& password) {
  EXPECT_TRUE(TableCreate(Path(name), LineFields(), password)) << TableLastError();
  TableHandle h = TableOpen(Path(name), password);
  EXPECT_NE(h, 0) << TableLastError();
  for (const Line& l : lines) {
    EXPECT_TRUE(TableAppendRecord(h, {Value(l.year), Value(l.month), Value(l.number), Value(l.summary),
                                      Value(l.debit)}))
        << TableLastError();
  }
  return h;
}

std::vector<int> TableDb::Numbers(TableHandle h) {
  std::vector<int> out;
  for (bool on = TableFirst(h); on; on = TableSkip(h)) out.push_back(static_cast<int>(TableReadNumber(h, "号")));
  return out;
}

}  // namespace tabletest
