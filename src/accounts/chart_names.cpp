/*
 * Tests a name for an account or a column before it becomes part of a file or field name, and
 * answers with the first problem found. Both public checks turn an empty name away first, because
 * the shared check reads the first and last character.
 */
#include "accounts/chart_names.h"

#include "accounts/account_tables.h"
#include "core/field_width.h"
#include "platform/text/gbk.h"

namespace accounts {

namespace {

// A name that is a safe part of a file name and fits its field.
std::string CheckNamePart(const std::string& name, const std::string& what, int width) {
  // Taken as unsigned, the UTF-8 bytes of a Chinese character are all 0x80 or more, so none passes
  // for a control character.
  for (unsigned char c : name) {
    if (c < 0x20 || c == 0x7f || c == '/' || c == '\\' || c == ':' || c == '*' || c == '?' || c == '"' || c == '<' ||
        c == '>' || c == '|')
      return what + "不能含有 / \\ : * ? \" < > | 或控制字符";
  }
  if (name.find("..") != std::string::npos || name.front() == '.') return what + "不能以“.”开头或含有“..”";
  if (name.front() == ' ' || name.back() == ' ') return what + "前后不能有空格";
  std::string gbk;
  if (!platform::Utf8ToGbk(name, gbk)) return what + "含有无法保存的字符";
  return core::WidthRefusal(what, name, width);
}

}  // namespace

std::string CheckAccountName(const std::string& name) {
  if (name.empty()) return "请填写科目名称";
  return CheckNamePart(name, "科目名称", core::TextFieldWidth(AccountTableDef(), "总账科目"));
}

std::string CheckColumnName(const std::string& name) {
  if (name.empty()) return "请填写明细科目名称";
  const int width = core::TextFieldWidth(DetailAccountTableDef(), "明细科目");
  if (std::string problem = CheckNamePart(name, "明细科目名称", width); !problem.empty()) return problem;
  for (const auto& field : MultiColumnLedgerFixedFields())
    if (field.name == name) return "明细科目名称不能与固定栏目“" + name + "”相同";
  return {};
}

}  // namespace accounts
