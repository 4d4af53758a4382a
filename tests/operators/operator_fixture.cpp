/*
 * Builds group records and writes them into a real operator table, so that tests can state
 * passwords in plain text while the code under test meets only hashes. Group keeps names, hashes
 * and unit lists as parallel vectors; WriteOperatorTable joins each into one "|"-separated field
 * per group.
 */
#include "operator_fixture.h"

#include <gtest/gtest.h>

#include "operators/operator_tables.h"
#include "platform/table/table.h"

namespace fixture {

namespace {

std::string Join(const std::vector<std::string>& items) {
  std::string out;
  // The bar goes before every item but the first: {"a", "b"} becomes "a|b", and an empty list an
  // empty text.
  for (std::size_t i = 0; i < items.size(); ++i) out += (i ? "|" : "") + items[i];
  return out;
}

}  // namespace

operators::OperatorRecord Group(const std::string& group, const std::vector<Operator>& members,
                                const std::string& rightNames, const std::string& rightFlags) {
  operators::OperatorRecord r;
  r.group = group;
  for (const auto& m : members) {
    r.names.push_back(m.name);
    r.passwordHashes.push_back(operators::HashOperatorPassword(m.password, kCheap));
    r.unitLists.push_back(m.units);
  }
  r.rightNames = rightNames;
  r.rightFlags = rightFlags;
  return r;
}

void WriteOperatorTable(const std::string& path, const std::vector<operators::OperatorRecord>& records,
                        const std::string& password) {
  // A failed ASSERT leaves only this helper; the calling test runs on.
  ASSERT_TRUE(platform::TableCreate(path, operators::OperatorTableDef().fields, password))
      << platform::TableLastError();
  platform::TableHandle h = platform::TableOpen(path, password);
  ASSERT_NE(h, 0);
  using platform::Value;
  for (const auto& r : records)
    ASSERT_TRUE(platform::TableAppendRecord(
        h, {Value(r.group), Value(Join(r.names)), Value(Join(r.passwordHashes)), Value(r.rightNames),
            Value(r.rightFlags), Value(std::string()), Value(Join(r.unitLists))}))
        << platform::TableLastError();
  ASSERT_TRUE(platform::TableClose(h));
}

}  // namespace fixture
