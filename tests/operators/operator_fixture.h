#pragma once
// Operator records and tables for the operator tests. Hashes use the cheapest
// cost so that the tests stay fast.
#include <string>
#include <vector>

#include "operators/operator_store.h"

namespace fixture {

inline const core::PasswordHashCost kCheap = core::PasswordHashCost::Minimum();
inline constexpr const char* kTablePassword = "table-secret";

// A group record; `operators` is {name, password, unit list} per operator.
struct Operator {
  std::string name;
  std::string password;
  std::string units;
};
operators::OperatorRecord Group(const std::string& group, const std::vector<Operator>& members,
                                const std::string& rightNames = "会计凭证|管理员权",
                                const std::string& rightFlags = "1|0");

// Writes the records into a new operator table under the password.
void WriteOperatorTable(const std::string& path, const std::vector<operators::OperatorRecord>& records,
                        const std::string& password = kTablePassword);

}  // namespace fixture
