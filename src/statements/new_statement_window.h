#pragma once
// The new-statement window (OpenNewStatementWindow in designer_dialogs.h):
// the names of its form and controls and its messages, for the tests.
namespace statements {

inline constexpr const char* kNewStatementWindowName = "新建报表";
inline constexpr const char* kStatementNameBox = "编辑框2";
inline constexpr const char* kCreateStatementButton = "创建";

inline constexpr const char* kDuplicateStatementMessage = "名称存在，请修改";
inline constexpr const char* kUnusableStatementNameMessage =
    "报表名称不能为空、不能是“.”或“..”，也不能含有“/”或“\\”，请修改";
inline constexpr const char* kStatementNotCreatedMessage = "创建失败：";

}  // namespace statements
