#pragma once
// The operator table "pswd.edb": one record per operator group with its
// operators, their password hashes, their units and the group's rights.
#include <functional>
#include <string>
#include <vector>

#include "operators/operator_password.h"
#include "operators/rights.h"

namespace operators {

// The demo unit that the template folder ships under "hsk\1001".
inline constexpr const char* kDemoUnitName = "演示单位";
inline constexpr const char* kDemoUnitCode = "1001";

// One record of the operator table, its "|"-lists split. Entry i of `names`,
// `passwordHashes` and `unitLists` belongs to operator i.
struct OperatorRecord {
  std::string group;                        // 分组: titles joined by "\" from the top
  std::vector<std::string> names;           // 姓名
  std::vector<std::string> passwordHashes;  // 密码
  std::vector<std::string> unitLists;       // 单位: per operator "name!code&name!code"
  std::string rightNames;                   // 名称
  std::string rightFlags;                   // 权限
};

// Every unmarked record in record order. False (with `error`) when the table
// cannot be opened under the password.
bool ReadOperatorRecords(const std::string& tablePath, const std::string& tablePassword,
                         std::vector<OperatorRecord>& records, std::string* error = nullptr);

// The rights of the first record whose 分组 equals `group` exactly; empty lists
// when there is none or the table cannot be read.
RightsList LoadOperatorRights(const std::string& tablePath, const std::string& tablePassword, const std::string& group);

// Rewrites 密码 of the group's record; false (with `error`) when the record is
// missing or the table cannot be written.
bool WriteOperatorPasswords(const std::string& tablePath, const std::string& tablePassword, const std::string& group,
                            const std::vector<std::string>& passwordHashes, std::string* error = nullptr);

struct DefaultOperatorsSetup {
  std::string programFolder;  // holds the system folder "cdk"
  std::string templateRoot;   // the template folder, source of the group tree "spk\flsz.edb"
  std::string tablePassword;
  std::string defaultPassword;  // the default operator's password; only its hash is stored
  PasswordHashCost hashCost = PasswordHashCost::Interactive();
  int editionCode = 21;
  // Shows the table's error text when the default operator's record cannot be
  // appended (edition 21); the set-up goes on after it. May be empty.
  std::function<void(const std::string&)> message;
};

// Lays down the group tree "ztfl.edb" with the group 管理员, fills the (empty)
// operator table with the default administrator "yyy" of 管理员 holding every
// right of the catalogue and the demo unit, protects it with the table password,
// and writes the unit table "hsdw.edb" with the demo unit. Every step runs even
// when one before it failed; false (with the first failure in `error`) when any did.
bool CreateDefaultOperators(const DefaultOperatorsSetup& setup, std::string* error = nullptr);

// The name and password check the default operator is created with.
inline constexpr const char* kDefaultOperatorName = "yyy";
inline constexpr const char* kAdministratorGroup = "管理员";

}  // namespace operators
